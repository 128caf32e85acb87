#pragma once
// The program's start and end, kept apart from main() so that the tests can
// run the program in their own process.
//
// In this order: the identity (product name and version of the executable,
// the version cut before its last "."), crash reports, the one
// CoreRT::Application, the five flags ("console", "ipaddr", "qrn", "test",
// "gui" with the build's edition, activated first), a check of the command
// line that reports what no flag takes, the parse, the processing module
// "Realtime", Pellmar's default units (feet and inches), the settings, the
// single-instance check (a second instance shows "<name> is already
// running" and ends without saving), the main window, the event loop, the
// settings saved. Always returns 0.

namespace Scandor {

int programMain(int argc, char** argv);

}  // namespace Scandor
