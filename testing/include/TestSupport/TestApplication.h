#pragma once
// The application object that TestSupport's test main keeps around the whole
// run. By default a QApplication; a test program that needs its own (the
// core library's CoreRT::Application) registers a factory from a static
// object's constructor:
//
//   static const TestSupport::ApplicationFactoryRegistration registration(
//       [](int& argc, char** argv, const std::string& name) { ... });
//
// Before the factory runs, the main gives the program its settings in a
// temporary folder and, when the xcb platform is asked for without an X
// display, falls back to the offscreen one (drawing tests then skip).

#include <TestSupport/TestSupportExport.h>

#include <functional>
#include <memory>
#include <string>

namespace TestSupport {

// Makes the application object; `name` is unique to this run (the program's
// name and a random part), so that test programs running at once never meet
// as instances of one program. The object lives until the cases have run.
using ApplicationFactory = std::function<std::shared_ptr<void>(int& argc, char** argv, const std::string& name)>;

class TESTSUPPORT_EXPORT ApplicationFactoryRegistration {
public:
    explicit ApplicationFactoryRegistration(ApplicationFactory factory);
};

// The registered factory, or one that makes a QApplication.
TESTSUPPORT_EXPORT ApplicationFactory applicationFactory();

}  // namespace TestSupport
