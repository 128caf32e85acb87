/*
 * Tests how crash reports are named, what the program reads about its own build, how one instance
 * notices another, and what a crash leaves on disk. The naming and version tests call the library
 * inside this process. The other two start the helper CORE_APP_PROBE as child processes, because a
 * second instance or a fatal signal has to be watched from outside. The first argument selects the
 * helper's behaviour, and the tests follow it through its standard output, its exit code and the
 * files it writes. Every wait is bounded in milliseconds and asserted, so a helper that hangs
 * fails the test.
 */
#include "DumpFileName.h"

#include <CoreRT/Win32.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

namespace {

TEST(CrashDumpName, TableOfExecutablesAndTimes)
{
    const std::string longFolder = "/" + std::string(300, 'd');
    struct Row {
        const char* what;
        std::string executable;
        std::int64_t time;
        std::string expected;
    };
    // Times are seconds since 1970 in UTC, so the expected text does not depend on the machine's
    // time zone. 1461935107 is 16920 days, which reach 29 April 2016, plus 47107 seconds, which
    // make 13:05:07.
    const Row rows[] = {
        {"ending .exe replaced", "/opt/gpr/prog.exe", 1461935107, "/opt/gpr/prog_20160429_130507.dmp"},
        {"ending .EXE replaced in any case", "C:/GPR/SCANDOR.EXE", 1461935107, "C:/GPR/SCANDOR_20160429_130507.dmp"},
        {"mixed-case ending", "/opt/gpr/prog.Exe", 1461935107, "/opt/gpr/prog_20160429_130507.dmp"},
        {"a name that is only the ending", ".EXE", 0, "_19700101_000000.dmp"},
        {"exe without the dot kept", "/opt/gpr/progexe", 0, "/opt/gpr/progexe_19700101_000000.dmp"},
        {"no ending", "/opt/gpr/7310FX", 1461935107, "/opt/gpr/7310FX_20160429_130507.dmp"},
        {"dots inside the name stay", "/opt/gpr.v2/prog.x", 1461935107, "/opt/gpr.v2/prog.x_20160429_130507.dmp"},
        {"epoch", "/p", 0, "/p_19700101_000000.dmp"},
        {"leap day, last second", "/p", 1709251199, "/p_20240229_235959.dmp"},
        {"end of a century year", "/p", 946684799, "/p_19991231_235959.dmp"},
        {"1 March 2100 (no leap year)", "/p", 4107542400, "/p_21000301_000000.dmp"},
        {"path longer than the old limit kept whole", longFolder + "/prog.exe", 1461935107,
         longFolder + "/prog_20160429_130507.dmp"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(CoreRT::CrashDump::fileName(row.executable, row.time), row.expected);
    }
}

TEST(VersionInformation, BuildValuesForThisProgramOnly)
{
    const std::string self = Win32::executableFileName();
    EXPECT_EQ(self, std::filesystem::canonical("/proc/self/exe").string());
    EXPECT_EQ(Win32::productName(self), CORE_EXPECTED_PRODUCT);
    EXPECT_EQ(Win32::fileVersion(self), CORE_EXPECTED_VERSION);
    EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d+\\.\\d+\\.\\d+$").match(QString::fromStdString(Win32::fileVersion(self))).hasMatch());

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string other = folder.filePath("other.bin").toStdString();
    // The temporary QFile creates an empty file and closes it at the end of the statement. The
    // loop then meets a file without version data, a path that does not exist and an empty path.
    QFile(QString::fromStdString(other)).open(QIODevice::WriteOnly);
    for (const std::string& file : {other, std::string("/nonexistent/prog"), std::string()}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(Win32::productName(file), "");
        EXPECT_EQ(Win32::fileVersion(file), "");
    }

    const std::string system = Win32::systemName();
    // The length test must come first: on a shorter string size() - 7 would wrap round and substr
    // would throw. It also demands at least one character before the seven of the suffix.
    EXPECT_TRUE(system.size() > 7 && (system.substr(system.size() - 7) == " 64-bit" ||
                                      system.substr(system.size() - 7) == " 32-bit"))
        << system;
}

// Two processes of one program: the second finds the first, also with
// another temporary folder (the user and the executable make the program).
TEST(SingleInstance, SecondInstanceSeesTheFirst)
{
    const QString name = "CoreProbe-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QTemporaryDir home, otherTemp;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home.path());
    QProcess first;
    first.setProcessEnvironment(environment);
    first.start(CORE_APP_PROBE, {"instance", name});
    ASSERT_TRUE(first.waitForStarted(10000));
    // Only after this output does the first process count as the running instance; starting the
    // second one earlier would leave open which of them wins.
    ASSERT_TRUE(first.waitForReadyRead(20000)) << first.readAllStandardError().toStdString();
    ASSERT_EQ(first.readLine().trimmed(), "ready");

    for (const bool otherTmpdir : {false, true}) {
        SCOPED_TRACE(otherTmpdir ? "another TMPDIR" : "the same TMPDIR");
        QProcessEnvironment secondEnvironment = environment;
        if (otherTmpdir)
            secondEnvironment.insert("TMPDIR", otherTemp.path());
        QProcess second;
        second.setProcessEnvironment(secondEnvironment);
        second.start(CORE_APP_PROBE, {"instance", name});
        ASSERT_TRUE(second.waitForFinished(20000));
        EXPECT_EQ(second.exitCode(), 3);
        EXPECT_EQ(second.readAllStandardOutput().trimmed().toStdString(), (name + " is already running").toStdString());
    }

    // Another program name is another program.
    QProcess stranger;
    stranger.setProcessEnvironment(environment);
    stranger.start(CORE_APP_PROBE, {"instance", name + "-other"});
    ASSERT_TRUE(stranger.waitForReadyRead(20000));
    EXPECT_EQ(stranger.readLine().trimmed(), "ready");
    // Closing its standard input is what lets a running helper finish. It must then leave with 0,
    // unlike the 3 of a refused instance.
    stranger.closeWriteChannel();
    ASSERT_TRUE(stranger.waitForFinished(20000));
    EXPECT_EQ(stranger.exitCode(), 0);

    // A first instance that dies leaves nothing that blocks the next start.
    first.kill();
    // kill() sends SIGKILL, so no cleanup code runs in the first process. Waiting for its end
    // matters, because a start made while it still lives would be refused.
    ASSERT_TRUE(first.waitForFinished(20000));
    QProcess next;
    next.setProcessEnvironment(environment);
    next.start(CORE_APP_PROBE, {"instance", name});
    ASSERT_TRUE(next.waitForReadyRead(20000)) << next.readAllStandardError().toStdString();
    EXPECT_EQ(next.readLine().trimmed(), "ready");
    // ... and the new first instance is found like the old one.
    QProcess later;
    later.setProcessEnvironment(environment);
    later.start(CORE_APP_PROBE, {"instance", name});
    ASSERT_TRUE(later.waitForFinished(20000));
    EXPECT_EQ(later.exitCode(), 3);
    next.closeWriteChannel();
    ASSERT_TRUE(next.waitForFinished(20000));
    EXPECT_EQ(next.exitCode(), 0);
}

// A crashing program writes a readable report beside its executable.
TEST(CrashReport, CrashWritesAReadableStackTrace)
{
    struct Row {
        const char* mode;
        int signal;
        const char* signalText;
        const char* frame;  // a function that must show on the stack
    };
    const Row rows[] = {
        {"segv", SIGSEGV, "Signal: 11 SIGSEGV", "probeCrashSite"},
        {"abort", SIGABRT, "Signal: 6 SIGABRT", "main"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mode);
        // A copy of the program in a folder of its own, so the report lands there.
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString program = folder.filePath("CoreAppProbe");
        ASSERT_TRUE(QFile::copy(CORE_APP_PROBE, program));

        // This reading and the one after the crash are whole seconds, like the stamp in the file
        // name. A crash within the same second gives equal values, so the comparisons below
        // include both bounds.
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        QProcess probe;
        probe.start(program, {row.mode});
        ASSERT_TRUE(probe.waitForFinished(60000));
        const qint64 after = QDateTime::currentSecsSinceEpoch();
        EXPECT_EQ(probe.exitStatus(), QProcess::CrashExit);
        // For a child killed by a signal Qt on Unix gives the signal number here, so the program
        // must still die of the original signal after writing its report.
        EXPECT_EQ(probe.exitCode(), row.signal);

        const QStringList reports = QDir(folder.path()).entryList({"CoreAppProbe_*.dmp"}, QDir::Files);
        ASSERT_EQ(reports.size(), 1) << reports.join(",").toStdString();
        const QRegularExpressionMatch match =
            QRegularExpression("^CoreAppProbe_(\\d{8}_\\d{6})\\.dmp$").match(reports.front());
        ASSERT_TRUE(match.hasMatch()) << reports.front().toStdString();
        QDateTime stamp = QDateTime::fromString(match.captured(1), "yyyyMMdd_HHmmss");
        // fromString takes the digits as local time, but the file name holds UTC. setTimeSpec
        // keeps the digits and changes only their meaning; without it a stamp of 130507 on a
        // machine two hours ahead of UTC would count as 11:05:07 UTC and miss the bounds.
        stamp.setTimeSpec(Qt::UTC);
        EXPECT_GE(stamp.toSecsSinceEpoch(), before);
        EXPECT_LE(stamp.toSecsSinceEpoch(), after);

        QFile report(folder.filePath(reports.front()));
        ASSERT_TRUE(report.open(QIODevice::ReadOnly));
        const std::string text = report.readAll().toStdString();
        EXPECT_NE(text.find(row.signalText), std::string::npos) << text;
        EXPECT_NE(text.find("Stack trace of the crashing thread:\n 0# "), std::string::npos) << text;
        EXPECT_NE(text.find(row.frame), std::string::npos) << text;
        EXPECT_EQ(text.find("could not be resolved"), std::string::npos) << text;
    }
}

}  // namespace
