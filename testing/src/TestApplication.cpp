#include <TestSupport/TestApplication.h>

#include <QApplication>

#include <clocale>

namespace TestSupport {

namespace {

ApplicationFactory& registeredFactory()
{
    static ApplicationFactory factory;
    return factory;
}

}  // namespace

ApplicationFactoryRegistration::ApplicationFactoryRegistration(ApplicationFactory factory)
{
    registeredFactory() = std::move(factory);
}

ApplicationFactory applicationFactory()
{
    if (registeredFactory())
        return registeredFactory();
    return [](int& argc, char** argv, const std::string& name) -> std::shared_ptr<void> {
        auto application = std::make_shared<QApplication>(argc, argv);
        QCoreApplication::setApplicationName(QString::fromStdString(name));
        // QApplication takes the numeric locale of the environment; texts of
        // numbers in the tests are the C locale's.
        std::setlocale(LC_NUMERIC, "C");
        return application;
    };
}

}  // namespace TestSupport
