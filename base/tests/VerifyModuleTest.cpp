/*
 * Tests VerifyModule against small shared libraries with known dependency tables. The fixture
 * loads them once for the suite, and before each test it installs a question handler that records
 * caption and text and returns a preset answer. The tests then check the result, where true means
 * go on and false means exit, and mostly the exact message too.
 */
#include "TestSupport.h"

#include <Basics/FileUtility.h>
#include <Basics/Log.h>
#include <Basics/LogSettings.h>
#include <Basics/VerifyModule.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include <dlfcn.h>

using namespace QRN::Version;

namespace {

// The messages are compared with this path character by character, so realpath resolves links and
// relative parts first. It allocates the result, which is why it is freed here. A file that does
// not exist gives an empty path.
std::string modulePath(const std::string& name)
{
  char* real = ::realpath((std::string(VM_MODULE_DIR) + "/lib" + name + ".so").c_str(), nullptr);
  std::string path = real != nullptr ? real : "";
  std::free(real);
  return path;
}

std::wstring wide(const std::string& utf8)
{
  return QRN::FileUtility::utf8_decode(utf8);
}

class VerifyModuleCheck : public testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    // The handles are not kept, so the modules stay loaded for all tests. RTLD_LOCAL matters
    // because the tables share one symbol name.
    for (const char* name :
         {"basics_vm_empty", "basics_vm_notable", "basics_vm_conflict_a", "basics_vm_conflict_b", "basics_vm_runtime",
          "basics_vm_chain", "basics_vm_cycle", "basics_vm_shared", "basics_vm_missing_dep"})
      ASSERT_NE(::dlopen(modulePath(name).c_str(), RTLD_NOW | RTLD_LOCAL), nullptr) << ::dlerror();
  }

  void SetUp() override
  {
    setQuestionHandler([this](const std::wstring& c, const std::wstring& t) {
      ++asked;
      caption = c;
      text = t;
      return answer;
    });
  }
  // The handler captures this, so it must not outlive the fixture object of its test.
  void TearDown() override { setQuestionHandler(QuestionHandler()); }

  int asked = 0;
  std::wstring caption;
  std::wstring text;
  QuestionAnswer answer = QuestionAnswer::No;
};

}  // namespace

TEST_F(VerifyModuleCheck, CompatibleTablesAskNothing)
{
  // Found by absolute path and by file name, with or without "lib", ".so", ".dll".
  const std::string chain = modulePath("basics_vm_chain");
  for (const std::wstring& name :
       {wide(modulePath("basics_vm_empty")), std::wstring(L"libbasics_vm_empty.so"), wide(chain),
        std::wstring(L"basics_vm_chain"), std::wstring(L"basics_vm_chain.dll")}) {
    EXPECT_TRUE(VerifyModule(name.c_str())) << QRN::FileUtility::utf8_encode(name);
    EXPECT_EQ(asked, 0) << QRN::FileUtility::utf8_encode(text);
  }
  // The overload for narrow strings must give the same result.
  EXPECT_TRUE(VerifyModule(chain.c_str()));
  EXPECT_EQ(asked, 0);
}

TEST_F(VerifyModuleCheck, ModuleThatIsNotLoaded)
{
  EXPECT_TRUE(VerifyModule(L"libnot_loaded_anywhere.so"));  // answer No: go on
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(caption, L"Library Error");
  // The name appears twice because the module asked for is itself the one that is missing.
  EXPECT_EQ(text, L"Invalid dependency table in module \"libnot_loaded_anywhere.so\": required module "
                  L"\"libnot_loaded_anywhere.so\" was not loaded.\n\nExit now?");
  // RTLD_NOLOAD finds only what is already loaded, so null shows that the check did not load the
  // module itself.
  EXPECT_EQ(::dlopen("libnot_loaded_anywhere.so", RTLD_LAZY | RTLD_NOLOAD), nullptr);
}

TEST_F(VerifyModuleCheck, RequiredModuleThatIsNotLoaded)
{
  answer = QuestionAnswer::Yes;
  EXPECT_FALSE(VerifyModule(L"basics_vm_missing_dep"));
  // The module that holds the table is given by its full path, the missing one as the table spells
  // it.
  EXPECT_EQ(text, L"Invalid dependency table in module \"" + wide(modulePath("basics_vm_missing_dep")) +
                    L"\": required module \"libbasics_vm_not_there.so\" was not loaded.\n\nExit now?");
}

// dlsym on a library handle also searches the libraries it depends on, so the lookup can find the
// table of basics_vm_empty. That table must not pass for this module's own.
TEST_F(VerifyModuleCheck, TableOfADependencyDoesNotCount)
{
  answer = QuestionAnswer::Yes;
  EXPECT_FALSE(VerifyModule(L"libbasics_vm_notable.so"));
  EXPECT_EQ(caption, L"Library Error");
  EXPECT_EQ(text, L"Missing dependency table from module \"" + wide(modulePath("basics_vm_notable")) +
                    L"\".\n\nExit now?");
}

TEST_F(VerifyModuleCheck, TheProgramItselfIsAModule)
{
  char exe[4096] = {};
  // readlink writes no terminator; the zeroed buffer and the byte held back supply it.
  ASSERT_GT(::readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
  EXPECT_TRUE(VerifyModule(L"BasicsTests"));
  EXPECT_EQ(text, L"Missing dependency table from module \"" + wide(exe) + L"\".\n\nExit now?");
}

TEST_F(VerifyModuleCheck, OneLibraryInTwoVersions)
{
  const std::wstring a = wide(modulePath("basics_vm_conflict_a"));
  const std::wstring b = wide(modulePath("basics_vm_conflict_b"));
  // Only the two X entries are listed. LibB leads from the first module to the second but is in no
  // conflict itself.
  const std::wstring expected = L"The following modules use incompatible libraries:\n\n"
                                L"Module \"" + a + L"\":\n\tLibrary: X 1.0\n\tRuntime: libstdc++.so.6\n"
                                L"\n"
                                L"Module \"" + b + L"\":\n\tLibrary: X 1.1\n\tRuntime: libstdc++.so.6\n"
                                L"\nExit now?";
  answer = QuestionAnswer::Yes;
  EXPECT_FALSE(VerifyModule(L"basics_vm_conflict_a"));
  EXPECT_EQ(caption, L"Version Error");
  EXPECT_EQ(text, expected);
  answer = QuestionAnswer::No;
  EXPECT_TRUE(VerifyModule(L"basics_vm_conflict_a"));
  // A question that could not be shown counts as exit, just like Yes.
  answer = QuestionAnswer::NotShown;
  EXPECT_FALSE(VerifyModule(L"basics_vm_conflict_a"));
}

TEST_F(VerifyModuleCheck, DifferentLibrariesMustShareTheRuntime)
{
  EXPECT_TRUE(VerifyModule(L"basics_vm_runtime"));
  const std::wstring path = wide(modulePath("basics_vm_runtime"));
  // Both entries stand in one table, so the same path is listed twice.
  EXPECT_EQ(text, L"The following modules use incompatible libraries:\n\n"
                  L"Module \"" + path + L"\":\n\tLibrary: X 1\n\tRuntime: libc++.so.1\n\n"
                  L"Module \"" + path + L"\":\n\tLibrary: Y 7\n\tRuntime: libstdc++.so.6\n\nExit now?");
}

TEST_F(VerifyModuleCheck, WithoutAHandlerTheAnswerIsExitAndTheTextIsLogged)
{
  basics_test::TempFolder folder;
  QRN::Lumeno::LogSettings s;
  s.setHtmlFormat(false);
  QRN::Lumeno::Log::init(folder.path());
  QRN::Lumeno::LogSettings::setSettings(s);
  QRN::Lumeno::Log::getInstance();

  // SetUp has installed a handler, so it has to be removed first.
  setQuestionHandler(QuestionHandler());
  EXPECT_FALSE(VerifyModule(L"libnot_loaded_anywhere.so"));
  // The 30 characters end right after "Invalid", so the rest of the logged text is left open.
  EXPECT_EQ(basics_test::readFile(folder.file("Lumenolog.txt")).substr(0, 30), "ERROR - Library Error: Invalid");
}
