// Runs the application services in a process of its own.
//   CoreAppProbe instance <name>  one program instance: prints "<name> is
//                                 already running" and ends with 3 when
//                                 another runs; otherwise prints "ready" and
//                                 runs until its standard input closes
//   CoreAppProbe segv | abort     enables crash reports, then crashes

#include <CoreRT/Application.h>
#include <CoreRT/Win32.h>

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cstdlib>
#include <iostream>
#include <string>

#include <unistd.h>

namespace {

// An aligned address in the never-mapped first page: a real fault that no
// sanitizer check intercepts first.
int* volatile nowhere = reinterpret_cast<int*>(64);

[[gnu::noinline]] void probeCrashSite() { *nowhere = 1; }

[[gnu::noinline]] void probeCallsCrashSite()
{
    probeCrashSite();
    std::cout << "not reached" << std::endl;
}

int runInstance(const std::string& name)
{
    CoreRT::Application application(name, "1.0", "QRN", "qrn.example");
    if (application.isAlreadyRunning()) {
        std::cout << name << " is already running" << std::endl;
        return 3;
    }
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&input]() {
        char buffer[256];
        if (::read(STDIN_FILENO, buffer, sizeof(buffer)) <= 0) {
            input.setEnabled(false);
            QCoreApplication::quit();
        }
    });
    std::cout << "ready" << std::endl;
    return application.run(nullptr);
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "instance" && argc > 2)
        return runInstance(argv[2]);
    if (mode == "segv" || mode == "abort") {
        Win32::enableCrashReport();
        if (mode == "segv")
            probeCallsCrashSite();
        std::abort();
    }
    std::cerr << "usage: CoreAppProbe instance <name> | segv | abort" << std::endl;
    return 2;
}
