// Fuzz target of the project description file reader: any bytes as the
// ".svy" file of a copy of the hand-written survey folder (its radar
// configuration beside it). A project that reads is written, read again and
// written again: the two written files must be the same.
#include "ScandorProjectReader.h"
#include "ScandorProjectWriter.h"

#include <CoreRT/Application.h>
#include <CoreRT/Project.h>
#include <CoreRT/TargetManager.h>

#include <TestSupport/FuzzCheck.h>
#include <TestSupport/TempFolder.h>

#include <QSettings>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

TestSupport::TempFolder& folder()
{
    static TestSupport::TempFolder folder("svy-fuzz");
    return folder;
}

std::unique_ptr<CoreRT::Project> read(const std::string& path)
{
    Scandor::ScandorProjectReader reader;
    return std::unique_ptr<CoreRT::Project>(reader.read(std::wstring(path.begin(), path.end())));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // A home, settings and temporary folder of its own, offscreen.
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "TMPDIR"}) {
        const std::string path = folder().file(std::string("env/") + variable);
        std::filesystem::create_directories(path);
        ::setenv(variable, path.c_str(), 1);
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const std::filesystem::path fixture = std::filesystem::path(GPR_TEST_SOURCE_DIR) / "fixtures/Survey";
    std::filesystem::copy(fixture, folder().dir() / "Survey", std::filesystem::copy_options::recursive);
    static CoreRT::Application application("7310FX", "1.4.0", "QRN", "qrn.example");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(folder().file("env/XDG_CONFIG_HOME")));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string svy = folder().file("Survey/Survey.svy");
    folder().write("Survey/Survey.svy", std::string(reinterpret_cast<const char*>(data), size));
    CoreRT::TargetManager::reset();
    const std::unique_ptr<CoreRT::Project> project = read(svy);
    if (project) {
        const std::string first = folder().file("Survey/First.svy");
        Scandor::ScandorProjectWriter writer;
        if (writer.write(project.get(), std::wstring(first.begin(), first.end()))) {
            CoreRT::TargetManager::reset();
            const std::unique_ptr<CoreRT::Project> again = read(first);
            GPR_FUZZ_CHECK(again);
            const std::string second = folder().file("Survey/Second.svy");
            Scandor::ScandorProjectWriter rewriter;
            GPR_FUZZ_CHECK(rewriter.write(again.get(), std::wstring(second.begin(), second.end())));
            GPR_FUZZ_CHECK(TestSupport::readAll(first) == TestSupport::readAll(second));
        }
    }
    CoreRT::TargetManager::reset();
    return 0;
}
