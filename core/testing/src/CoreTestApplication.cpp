// The core library's test programs run inside the application object (and
// with it the Qt application) that TestSupport's main keeps around the run.
#include <CoreRT/Application.h>

#include <TestSupport/TestApplication.h>

#include <memory>
#include <string>

namespace {

const TestSupport::ApplicationFactoryRegistration coreApplication(
    [](int&, char**, const std::string& name) -> std::shared_ptr<void> {
        return std::make_shared<CoreRT::Application>(name, "1.0.0", "QRN", "qrn.example");
    });

}  // namespace
