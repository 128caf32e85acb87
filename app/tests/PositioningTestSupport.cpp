/*
 * Registers a factory that makes a CoreRT::Application with a switched-off test flag, and finds
 * that flag again as flag 2 of the current application.
 */
#include "PositioningTestSupport.h"

#include <TestSupport/TestApplication.h>

namespace ScandorTest {

namespace {

const TestSupport::ApplicationFactoryRegistration positioningApplication(
    [](int&, char**, const std::string& name) -> std::shared_ptr<void> {
        auto application = std::make_shared<CoreRT::Application>(name, "1.4.0", "QRN", "qrn.example");
        application->activateFlag(new SwitchableTestFlag);
        testFlag().setActive(false);
        return application;
    });

}  // namespace

SwitchableTestFlag& testFlag()
{
    // The reference cast throws std::bad_cast when flag 2 is of another type.
    return dynamic_cast<SwitchableTestFlag&>(*CoreRT::Application::_sharedThis->flag(2));
}

}  // namespace ScandorTest
