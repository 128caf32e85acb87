// CAD import through a stand-in converter written by the test: how the
// program is found and started, what it is given, and which outcomes load
// the result.

#include "DxfTestSupport.h"

#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinReader.h>
#include <TestSupport/TempFolder.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>

using namespace DxfTest;

namespace {


// Sets (or, with nullopt, unsets) variables while alive.
class Environment
{
public:
  // The old value is copied before anything is set, since setenv may invalidate the text that
  // getenv points to.
  explicit Environment(const std::map<std::string, std::optional<std::string>>& values)
  {
    for (const auto& [name, value] : values) {
      const char* old = std::getenv(name.c_str());
      saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
  }
  // A variable that was not set before is removed again rather than left empty, as the reader
  // tells the two apart.
  ~Environment()
  {
    for (const auto& [name, value] : saved)
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
  }

private:
  std::map<std::string, std::optional<std::string>> saved;
};

// A converter script doing `action` (shell lines; "$1" is the CAD path).
void writeConverter(const std::string& folder, const std::string& action)
{
  // The reader looks for the program under this name in the folder that TESSARO_MS_EXE gives. The
  // mode set below is needed for it to be started at all.
  const std::string program = folder + "/QRNAcisReader.exe";
  writeAll(program, "#!/bin/sh\n" + action + "\n");
  ::chmod(program.c_str(), 0755);
}

}  // namespace

TEST(CadConverter, Outcomes)
{
  TestSupport::TempFolder folder("cad");
  const std::string tools = folder.path() + "/tools";
  std::filesystem::create_directories(tools);
  // A result the converter can leave: a skin of one segment.
  const std::string made = folder.path() + "/made.skin";
  {
    QRNSkin skin;
    skin.insSegment({0, 0, 0}, {1, 0, 0}, 1);
    skin.insertNewEntitiesWithoutComputation();
    ASSERT_TRUE(QRNSkinReader(&skin).saveSkinModel(made.c_str()));
  }
  // Blanks and quotes would break an unquoted command line, and the dot in the folder name would
  // mislead a search for the extension that does not look at the last dot.
  const std::string models = folder.path() + "/my \"rev 1.2\" models";
  std::filesystem::create_directories(models);
  const std::string cad = models + "/wing.CATPart";
  const std::string result = models + "/wing.skin";
  writeAll(cad, "cad");
  // The shell cuts the shortest ending that starts with a dot, so ".../wing.CATPart" becomes
  // ".../wing.skin" and the dot in "rev 1.2" is left alone.
  const std::string copy = "/bin/cp '" + made + "' \"${1%.*}.skin\"";

  struct Case
  {
    const char* name;
    // With nullopt the variable is unset, which has its own message; an empty or relative folder
    // is set but must not lead to a load either.
    std::optional<std::string> folderVariable;
    const char* action;  // null: no program
    bool stale;          // an older result lies beside the input
    bool loaded;
    // Null means that no particular text is expected; a case that does not load must still report
    // something.
    const char* message;
  };
  const std::vector<Case> cases = {
      {"exit 0 with a result", tools, "COPY", false, true, nullptr},
      {"folder with a trailing slash", tools + "/", "COPY", false, true, nullptr},
      {"exit 3", tools, "COPY; exit 3", false, false, "4:The converter program has exited with exit code 3"},
      {"missing library", tools, "exit 127", false, false,
       "4:Error loading converter: DLL not found.\nPlease check your SPATIAL installation and the environment "
       "variable SPATIAL_PATH."},
      {"no result written", tools, "exit 0", false, false, nullptr},
      {"stale result", tools, "exit 0", true, false, nullptr},
      {"program missing", tools, nullptr, false, false,
       "4:Error executing CAD converter: No such file or directory"},
      {"folder empty", std::string(), "COPY", false, false, nullptr},
      {"folder relative", std::string("tools"), "COPY", false, false, nullptr},
      {"variable unset", std::nullopt, "COPY", false, false, "2:Environment variable TESSARO_MS_EXE not defined."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the case before left behind, or a result or program from there would decide this
    // one. Removing a file that is not there is no error.
    std::filesystem::remove(result);
    std::filesystem::remove(tools + "/QRNAcisReader.exe");
    if (c.action) {
      std::string action = c.action;
      // "COPY; exit 3" becomes the copy command followed by the exit, so a good result is there
      // and must still not be loaded. "exit 127" mimics the status with which a Linux program ends
      // when a shared library is not found.
      const auto at = action.find("COPY");
      if (at != std::string::npos)
        action.replace(at, 4, copy);
      writeConverter(tools, action);
    }
    if (c.stale)
      std::filesystem::copy_file(made, result);
    const std::string staleText = c.stale ? readAll(result) : std::string();
    Environment env({{"TESSARO_MS_EXE", c.folderVariable}});
    Messages messages;
    QRNSkin skin;
    EXPECT_EQ(QRNSkinReader(&skin).loadCATIAModel(cad.c_str()), c.loaded) << messages.all();
    // The made skin has one segment, so one edge proves that the result was really read, and none
    // that a failure left the skin empty.
    int edges = 0;
    skin.getEdgeList().forEach([&](QRNEdge* e) { edges += e ? 1 : 0; });
    EXPECT_EQ(edges, c.loaded ? 1 : 0);
    if (c.message) {
      // The added line break pins the end of the message: exit code 3 is not matched by 31.
      EXPECT_NE(messages.all().find(std::string(c.message) + "\n"), std::string::npos) << messages.all();
    } else if (!c.loaded) {
      EXPECT_FALSE(messages.all().empty());
    }
    if (c.stale) {
      // An older result must be neither loaded nor changed by the failed import.
      EXPECT_EQ(readAll(result), staleText);
    }
  }
}

// The CAD path arrives as one argument, blanks and quotes untouched, and
// the environment is exactly the converter's list, in its order.
TEST(CadConverter, ArgumentsAndEnvironment)
{
  TestSupport::TempFolder folder("cad");
  std::filesystem::create_symlink(SKIN_CONVERTER_STAND_IN, folder.path() + "/QRNAcisReader.exe");
  // A shell on the way would expand $HOME, split at the semicolon and drop the quotes.
  const std::string cad = folder.path() + "/a b \"c\" $HOME;d.igs";
  writeAll(cad, "cad");
  struct Case
  {
    std::map<std::string, std::optional<std::string>> variables;
    std::vector<std::string> environment;
  };
  // SPATIAL_PATH is passed on twice, as PATH and as LD_LIBRARY_PATH. X3DT is left out in the first
  // case although it is set, and passed in the second, where the other two are missing.
  const std::vector<Case> cases = {
      {{{"SPATIAL_PATH", "/opt/spatial/bin:/opt/lib"}, {"SPATIAL_DIR", "/opt/spatial"}, {"X3DT", "/opt/x3dt"}},
       {"PATH=/opt/spatial/bin:/opt/lib", "LD_LIBRARY_PATH=/opt/spatial/bin:/opt/lib", "SPATIAL_DIR=/opt/spatial"}},
      {{{"SPATIAL_PATH", std::nullopt}, {"SPATIAL_DIR", std::nullopt}, {"X3DT", "/opt/x3dt"}}, {"X3DT=/opt/x3dt"}},
      {{{"SPATIAL_PATH", std::nullopt}, {"SPATIAL_DIR", std::nullopt}, {"X3DT", std::nullopt}}, {}},
  };
  for (const Case& c : cases) {
    auto variables = c.variables;
    // Needed to find the program, but not on the converter's list, so it must not show up in the
    // environment below.
    variables["TESSARO_MS_EXE"] = folder.path();
    Environment env(variables);
    Messages messages;
    QRNSkin skin;
    EXPECT_FALSE(QRNSkinReader(&skin).loadCATIAModel(cad.c_str()));
    const auto got = lines(readAll(cad + ".argv"));
    // Has to stop the test here, as begin() + 2 below is valid only with two lines or more.
    ASSERT_GE(got.size(), 2u);
    EXPECT_EQ(got[0], folder.path() + "/QRNAcisReader.exe");
    EXPECT_EQ(got[1], cad);
    EXPECT_EQ(std::vector<std::string>(got.begin() + 2, got.end()), c.environment);
  }
}
