/*
 * Drives the logger through real files and compares what ends up on disk, looking into log4cxx's
 * root logger where the appender itself matters. Logger, settings and root appender are
 * process-wide, so each test sets its own temporary folder and settings before it logs. Tests of
 * first-use behaviour run in a child process, because the logger cannot return to its unused
 * state. The cases cover layouts, levels, rollover, file location, exception texts and use from
 * several threads.
 */
#include "TestSupport.h"

#include <Basics/Exception.h>
#include <Basics/FileUtility.h>
#include <Basics/Log.h>
#include <Basics/LogSettings.h>

#include <gtest/gtest.h>

#include <log4cxx/fileappender.h>
#include <log4cxx/htmllayout.h>
#include <log4cxx/helpers/pool.h>
#include <log4cxx/logger.h>
#include <log4cxx/rolling/rollingfileappender.h>

#include <filesystem>
#include <regex>
#include <set>
#include <stdexcept>
#include <thread>

#include <unistd.h>

using QRN::Lumeno::Log;
using QRN::Lumeno::LogSettings;
using basics_test::TempFolder;
using basics_test::linesOf;
using basics_test::readFile;

namespace {

// Configures the logger for `folder` with `settings`, whether or not it was
// configured before in this process.
void configureLogger(const std::string& folder, const LogSettings& settings)
{
  // Folder first, then settings, then access to the logger. The appender has to be in place on
  // return, since some cases inspect it before anything is logged.
  Log::init(folder);
  LogSettings::setSettings(settings);
  Log::getInstance();
}

// A non-empty template selects the pattern layout, but its text does not appear in the output. An
// empty one selects the simple "LEVEL - message" layout.
LogSettings textSettings(bool pattern)
{
  LogSettings s;
  s.setHtmlFormat(false);
  s.setLogTemplate(pattern ? L"any text" : L"");
  return s;
}

// Returns null for no appender and also for two or more, so a leftover from an earlier
// configuration makes the check fail too.
log4cxx::AppenderPtr onlyRootAppender()
{
  const log4cxx::AppenderList appenders = log4cxx::Logger::getRootLogger()->getAllAppenders();
  return appenders.size() == 1 ? appenders.front() : log4cxx::AppenderPtr();
}

// Takes the header from log4cxx itself, so the expected text follows the installed library and is
// not written out here.
std::string htmlHeader()
{
  log4cxx::HTMLLayout layout;
  log4cxx::helpers::Pool pool;
  log4cxx::LogString header;
  layout.appendHeader(header, pool);
  return header;
}

const char* const Utf8Meta = "<meta http-equiv='Content-Type' content='text/html; charset=utf8' />";

}  // namespace

TEST(Log, PatternLayoutWritesTheFixedPatternWithoutLoggerName)
{
  TempFolder folder;
  configureLogger(folder.path(), textSettings(true));
  // Narrow text is passed as UTF-8 and wide text is converted to it; both must arrive as the same
  // kind of bytes in the file.
  Log::getInstance().info("GeoFrame", "h\xC3\xA9llo");
  Log::getInstance().warn("ShapeKernel", std::wstring(L"wide \U0001F600"));

  const std::vector<std::string> lines = linesOf(readFile(folder.file("Lumenolog.txt")));
  ASSERT_EQ(lines.size(), 2u);
  // The location field names Log.cpp, not this test file. Group 1 is the level and group 2 the
  // message.
  const std::regex layout("\\[root\\]\\[[^\\]]*Log\\.cpp\\(\\d+\\)\\]\\[(INFO|WARN)\\]\\[0x[0-9a-f]+\\]: (.*)");
  std::smatch m;
  ASSERT_TRUE(std::regex_match(lines[0], m, layout)) << lines[0];
  EXPECT_EQ(m[1].str(), "INFO");
  EXPECT_EQ(m[2].str(), "h\xC3\xA9llo");
  ASSERT_TRUE(std::regex_match(lines[1], m, layout)) << lines[1];
  EXPECT_EQ(m[2].str(), "wide \xF0\x9F\x98\x80");
  for (const std::string& line : lines) {
    // The first argument of a log call does not show up in the record.
    EXPECT_EQ(line.find("GeoFrame"), std::string::npos);
    EXPECT_EQ(line.find("ShapeKernel"), std::string::npos);
  }
}

TEST(Log, SimpleLayoutWithoutTemplate)
{
  TempFolder folder;
  configureLogger(folder.path(), textSettings(false));
  Log::getInstance().error("Basics", std::string("one"));
  // A null text is logged as an empty message and still produces a complete line.
  Log::getInstance().fatal("Basics", static_cast<const char*>(nullptr));
  EXPECT_EQ(readFile(folder.file("Lumenolog.txt")), "ERROR - one\nFATAL - \n");
}

TEST(Log, HtmlLayoutDeclaresUtf8RightAfterTheHeader)
{
  TempFolder folder;
  // Default settings choose HTML and with it the .htm file name.
  configureLogger(folder.path(), LogSettings());
  Log::getInstance().info("GeoFrame", std::wstring(L"gr\u00fcn"));
  const std::string html = readFile(folder.file("Lumenolog.htm"));
  // The header carries a time stamp; everything after it must match.
  const std::string header = htmlHeader();
  // The time stamp stands before the last "<br>", so the text after it, 4 characters further on,
  // is the same for both headers and can be compared exactly.
  const std::string headerEnd = header.substr(header.rfind("<br>") + 4);
  const std::size_t meta = html.find(Utf8Meta);
  ASSERT_NE(meta, std::string::npos);
  // The charset declaration must follow the header's tail directly, with nothing in between.
  EXPECT_EQ(html.substr(meta - headerEnd.size(), headerEnd.size()), headerEnd);
  EXPECT_EQ(html.compare(0, 15, header, 0, 15), 0);
  // Searching again from one character further on proves that the declaration appears once.
  EXPECT_EQ(html.find(Utf8Meta, meta + 1), std::string::npos);
  EXPECT_NE(html.find("gr\xC3\xBCn"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(folder.file("Lumenolog.txt")));
}

TEST(Log, LevelsFollowTheBackEndOrder)
{
  TempFolder folder;
  LogSettings s = textSettings(false);
  // From here on the expected text is a filter trace: at WARN the first three calls are dropped
  // and w and e are kept, at DEBUG t2 is dropped, and at TRACE both calls pass.
  s.setLevel(Log::LEVEL_WARN);
  configureLogger(folder.path(), s);
  Log& log = Log::getInstance();
  log.debug("x", "d");
  log.trace("x", "t");
  log.info("x", "i");
  log.warn("x", "w");
  log.error("x", "e");
  Log::setLevel(Log::LEVEL_DEBUG);
  log.trace("x", "t2");  // trace lies below debug in log4cxx
  log.debug("x", "d2");
  Log::setLevel(Log::LEVEL_TRACE);
  log.trace("x", "t3");
  log.debug("x", "d3");
  EXPECT_EQ(readFile(folder.file("Lumenolog.txt")),
            "WARN - w\nERROR - e\nDEBUG - d2\nTRACE - t3\nDEBUG - d3\n");

  // isLevelEnabled compares the numbers, where debug (1) is below trace (2).
  EXPECT_FALSE(Log::isLevelEnabled(Log::LEVEL_DEBUG));
  // The current level is TRACE at this point. The check passes for levels whose number is at least
  // the current one, so OFF passes as well.
  EXPECT_TRUE(Log::isLevelEnabled(Log::LEVEL_TRACE));
  EXPECT_TRUE(Log::isLevelEnabled(Log::LEVEL_OFF));
  Log::setLevel(Log::LEVEL_OFF);
  // With the level at OFF, OFF is the one level tried here that still counts as enabled; even
  // FATAL does not.
  EXPECT_TRUE(Log::isLevelEnabled(Log::LEVEL_OFF));
  EXPECT_FALSE(Log::isLevelEnabled(Log::LEVEL_FATAL));
}

TEST(Log, OffRemovesTheAppenderAndOnReopensTheFile)
{
  TempFolder folder;
  configureLogger(folder.path(), textSettings(false));
  Log::getInstance().info("x", "before");
  // Switching off removes the appender as well as raising the root level, so the next record is
  // lost and not kept for later.
  Log::setLevel(Log::LEVEL_OFF);
  EXPECT_TRUE(log4cxx::Logger::getRootLogger()->getAllAppenders().empty());
  EXPECT_EQ(log4cxx::Logger::getRootLogger()->getLevel(), log4cxx::Level::getOff());
  Log::getInstance().fatal("x", "while off");
  Log::setLevel(Log::LEVEL_INFO);
  Log::getInstance().info("x", "after");
  // The file is reopened for appending: "before" is still there and "while off" is missing.
  EXPECT_EQ(readFile(folder.file("Lumenolog.txt")), "INFO - before\nINFO - after\n");
  Log::setLevel(Log::LEVEL_WARN);  // a plain change keeps the appender
  EXPECT_TRUE(onlyRootAppender());
  EXPECT_EQ(log4cxx::Logger::getRootLogger()->getLevel(), log4cxx::Level::getWarn());
}

TEST(Log, AppenderKindFollowsSizeAndBackups)
{
  struct Case
  {
    // Without a size limit, 1 or 2 backups give a plain file appender. From 3 on it rolls, with a
    // highest index of backups minus one: 3 gives 2 and 5 gives 4. A size limit makes it roll even
    // with 1 backup.
    const wchar_t* maxSize;
    std::uint32_t backups;
    bool rolling;
    int backupIndex;
  } cases[] = {
    {L"", 1, false, 0}, {L"", 2, false, 0}, {L"", 3, true, 2}, {L"", 5, true, 4}, {L"20KB", 1, true, 1},
  };
  TempFolder folder;
  for (const Case& c : cases) {
    LogSettings s = textSettings(false);
    s.setFileMaxSize(c.maxSize);
    s.setFileMaxBackups(c.backups);
    configureLogger(folder.path(), s);
    // Each row configures the same folder again, so finding exactly one appender also shows that
    // the previous row's appender is gone.
    const log4cxx::AppenderPtr appender = onlyRootAppender();
    ASSERT_TRUE(appender);
    const auto rolling = log4cxx::cast<log4cxx::rolling::RollingFileAppender>(appender);
    EXPECT_EQ(static_cast<bool>(rolling), c.rolling) << "backups " << c.backups;
    // The index is compared above 1 only, so the "20KB" row checks just the kind of appender.
    if (rolling && c.backupIndex > 1) {
      EXPECT_EQ(rolling->getMaxBackupIndex(), c.backupIndex);
    }
    // A rolling appender is a file appender too, so this cast must succeed for both kinds.
    const auto file = log4cxx::cast<log4cxx::FileAppender>(appender);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->getFile(), folder.file("Lumenolog.txt"));
  }
}

TEST(Log, RollsOverBySize)
{
  TempFolder folder;
  LogSettings s = textSettings(false);
  s.setFileMaxSize(L"1KB");
  s.setFileMaxBackups(3);  // highest backup index 2
  configureLogger(folder.path(), s);
  // One line such as "INFO - record 1000" takes 19 bytes with its line end, so 300 records make
  // 5700 bytes. That is more than three files of about 1 KB can hold, and the oldest records must
  // drop out.
  for (int i = 0; i < 300; ++i)
    Log::getInstance().info("x", "record " + std::to_string(1000 + i));

  const std::string main = readFile(folder.file("Lumenolog.txt"));
  const std::string one = readFile(folder.file("Lumenolog.txt.1"));
  const std::string two = readFile(folder.file("Lumenolog.txt.2"));
  // With 3 backups set the highest index is 2, so a third backup file must not appear.
  EXPECT_FALSE(std::filesystem::exists(folder.file("Lumenolog.txt.3")));
  for (const std::string* file : {&one, &two}) {
    EXPECT_GE(file->size(), 1024u);
    EXPECT_LE(file->size(), 1024u + 20u);  // rolled before the record that passes the size
  }
  // The kept files hold the newest records, oldest backup first, without gaps.
  const std::vector<std::string> lines = linesOf(two + one + main);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "INFO - record 1299");
  // Which record is the oldest one kept is read from the file, not assumed. From there the numbers
  // must rise by one, so a record lost or repeated at a rollover shows up.
  const int first = std::stoi(lines.front().substr(std::string("INFO - record ").size()));
  for (std::size_t i = 0; i < lines.size(); ++i)
    EXPECT_EQ(lines[i], "INFO - record " + std::to_string(first + static_cast<int>(i)));
}

TEST(Log, ConfiguredFilePathAndItsFallback)
{
  TempFolder folder;
  const std::string configured = folder.file("own \xC3\xA9.log");
  // Existing content must survive, because the settings append by default.
  basics_test::writeFile(configured, "kept\n");
  LogSettings s = textSettings(false);
  s.setFilePath(configured);  // UTF-8
  configureLogger(folder.path(), s);
  Log::getInstance().info("x", "appended");
  EXPECT_EQ(readFile(configured), "kept\nINFO - appended\n");

  // The folder of this path does not exist. The logger falls back to the default file in the init
  // folder and does not create the missing folders.
  s.setFilePath(QRN::FileUtility::utf8_decode(folder.file("missing/dir/x.log")));
  configureLogger(folder.path(), s);
  Log::getInstance().info("x", "fallback");
  EXPECT_EQ(readFile(folder.file("Lumenolog.txt")), "INFO - fallback\n");
  EXPECT_FALSE(std::filesystem::exists(folder.file("missing")));

  // An empty path selects the default file again. With append off, the "fallback" line written
  // above must be gone.
  s.setFilePath(L"");
  s.setAppend(false);
  configureLogger(folder.path(), s);
  Log::getInstance().info("x", "truncated");
  EXPECT_EQ(readFile(folder.file("Lumenolog.txt")), "INFO - truncated\n");
}

TEST(Log, ExceptionsOutsideTheFamilyCarryTheLoggingStack)
{
  TempFolder folder;
  configureLogger(folder.path(), textSettings(false));
  // runtime_error does not derive from the library's Exception, so the stack at the point of
  // logging is added to the text.
  Log::getInstance().error("x", std::runtime_error("abc"));
  const std::string text = readFile(folder.file("Lumenolog.txt"));
  // "ERROR - abc" has 11 characters and the escaped break 6, which gives 17. The stack frames
  // start there.
  ASSERT_EQ(text.compare(0, 17, "ERROR - abc\\<br\\>"), 0) << text;
  ASSERT_EQ(text.back(), '\n');
  // Takes off the 17 leading characters and the final line end.
  const std::string frames = text.substr(17, text.size() - 18);
  std::vector<std::string> names;
  // Matches one frame up to its escaped break; group 1 is the function name after " at ".
  const std::regex frame("[^\\\\]*\\(\\d+\\) : [^ ]+ at ([^\\\\]*)\\\\<br\\\\>");
  for (auto it = std::sregex_iterator(frames.begin(), frames.end(), frame); it != std::sregex_iterator(); ++it)
    names.push_back((*it)[1].str());
  // Just the three innermost frames are checked. Those further out belong to the test framework.
  ASSERT_GE(names.size(), 3u) << frames;
  EXPECT_NE(names[0].find("formatException()"), std::string::npos) << names[0];
  EXPECT_EQ(names[1], "QRN::Lumeno::Log::error()");
  // googletest builds this class name from the two TEST arguments, so renaming the test means
  // changing this line.
  EXPECT_EQ(names[2], "Log_ExceptionsOutsideTheFamilyCarryTheLoggingStack_Test::TestBody()");
}

TEST(Log, ExceptionsOfTheFamilyCarryOnlyTheirMessage)
{
  TempFolder folder;
  configureLogger(folder.path(), textSettings(false));
  // The library's own exceptions get the message and the break but no frames.
  Log::getInstance().warn("x", QRN::EXCEPTION::Exception(std::wstring(L"Invalid geometric object \u00e9")));
  EXPECT_EQ(readFile(folder.file("Lumenolog.txt")), "WARN - Invalid geometric object \xC3\xA9\\<br\\>\n");
}

TEST(Log, RecordsFromSeveralThreadsStayWhole)
{
  TempFolder folder;
  configureLogger(folder.path(), textSettings(true));
  std::thread writers[4];
  // t is captured by value because the loop goes on changing it while the threads run.
  for (int t = 0; t < 4; ++t)
    writers[t] = std::thread([t] {
      for (int i = 0; i < 250; ++i)
        Log::getInstance().info("x", "t" + std::to_string(t) + " n" + std::to_string(i));
    });
  for (auto& w : writers)
    w.join();
  const std::vector<std::string> lines = linesOf(readFile(folder.file("Lumenolog.txt")));
  // 4 * 250 = 1000 lines. The full match on each line rules out mixed records, and the set below
  // shows that none was written twice in place of another.
  ASSERT_EQ(lines.size(), 1000u);
  std::set<std::string> seen;
  const std::regex layout("\\[root\\]\\[[^\\]]*\\]\\[INFO\\]\\[0x[0-9a-f]+\\]: (t\\d n\\d+)");
  for (const std::string& line : lines) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, layout)) << line;
    seen.insert(m[1].str());
  }
  EXPECT_EQ(seen.size(), 1000u);
}

// The next cases need a process in which the logger was never used.
TEST(LogDeathTest, DefaultsWriteHtmlToTheStateFolder)
{
  // The threadsafe style starts the test program anew for the child, so the logger there is
  // unused; a plain fork would inherit one configured by earlier tests. The code ahead of
  // EXPECT_EXIT runs in the child as well.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Without a folder the default file goes to $XDG_STATE_HOME/QRN, else to
  // ~/.local/state/QRN (made on first use), never to the current folder.
  struct Case
  {
    const char* name;
    bool xdg;
  };
  for (const Case c : {Case{"XDG_STATE_HOME", true}, Case{"HOME", false}}) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const std::string here = folder.file("here");
    // Without XDG_STATE_HOME the path is built from HOME. Neither state folder is created here, so
    // the logger has to make it.
    const std::string state = c.xdg ? folder.file("state") : folder.file("home") + "/.local/state";
    std::filesystem::create_directories(here);
    // The child collects its checks in ok and reports them through the exit code, since an
    // expectation failing in the child would not count in the parent. It changes the environment
    // and working folder of its own process, so the parent keeps its own. _Exit ends it without
    // running static destructors.
    EXPECT_EXIT(
      {
        if (c.xdg) {
          ::setenv("XDG_STATE_HOME", folder.file("state").c_str(), 1);
        } else {
          ::unsetenv("XDG_STATE_HOME");
          ::setenv("HOME", folder.file("home").c_str(), 1);
        }
        bool ok = ::chdir(here.c_str()) == 0;
        Log::getInstance().debug("GeoFrame", "first");
        const std::string html = readFile(state + "/QRN/Lumenolog.htm");
        ok = ok && html.find(Utf8Meta) != std::string::npos && html.find("first") != std::string::npos;
        ok = ok && basics_test::entriesOf(here).empty();
        const auto appender = onlyRootAppender();
        ok = ok && appender && !log4cxx::cast<log4cxx::rolling::RollingFileAppender>(appender);
        // A flag given after the first configuration changes nothing.
        Log::getInstance(false);
        ok = ok && LogSettings::getSettings().isHtmlFormat();
        // init with a flag does.
        Log::init(folder.path(), false);
        Log::getInstance().info("x", "text now");
        ok = ok && readFile(folder.file("Lumenolog.txt")) == "INFO - text now\n";
        std::_Exit(ok ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
  }
}

TEST(LogDeathTest, OneFileForRunInAFreshFolderLeavesOneFile)
{
  // One file per run moves an existing log aside at the start. Here there is none to move, which
  // is why a fresh process and a fresh folder are needed.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The default file and a configured one: after one run the folder holds
  // the log alone, no empty backup beside it.
  for (const bool configured : {false, true}) {
    SCOPED_TRACE(configured ? "configured file" : "default file");
    TempFolder folder;
    const std::string file = configured ? "run.txt" : "Lumenolog.txt";
    // The folder listing is compared as a whole, so any extra file fails the case, whatever its
    // name.
    EXPECT_EXIT(
      {
        LogSettings s = textSettings(false);
        s.setOneFileForRun(true);
        if (configured)
          s.setFilePath(folder.file(file));
        Log::init(folder.path());
        LogSettings::setSettings(s);
        Log::getInstance().info("x", "run 1");
        bool ok = basics_test::entriesOf(folder.path()) == std::vector<std::string>{file};
        ok = ok && readFile(folder.file(file)) == "INFO - run 1\n";
        std::_Exit(ok ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
  }
}

TEST(LogDeathTest, OneFileForRunRollsOverOncePerProcess)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TempFolder folder;
  // Stands in for the log of an earlier process; its content must turn up in the .1 file.
  basics_test::writeFile(folder.file("Lumenolog.txt"), "previous run\n");
  // The first configuration moves the old log to .1 and starts a new file, even though append is
  // off. The second one in the same process must neither roll again nor truncate: both records
  // stay in the main file and no .2 appears.
  EXPECT_EXIT(
    {
      LogSettings s = textSettings(false);
      s.setOneFileForRun(true);
      s.setAppend(false);  // no effect with one file per run
      Log::init(folder.path());
      LogSettings::setSettings(s);
      Log::getInstance().info("x", "run 1");
      bool ok = readFile(folder.file("Lumenolog.txt.1")) == "previous run\n";
      ok = ok && readFile(folder.file("Lumenolog.txt")) == "INFO - run 1\n";
      LogSettings::setSettings(s);  // a second configuration keeps the file
      Log::getInstance().info("x", "still run 1");
      ok = ok && readFile(folder.file("Lumenolog.txt")) == "INFO - run 1\nINFO - still run 1\n";
      ok = ok && !std::filesystem::exists(folder.file("Lumenolog.txt.2"));
      std::_Exit(ok ? 0 : 1);
    },
    testing::ExitedWithCode(0), "");
}
