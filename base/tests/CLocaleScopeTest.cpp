// The C-locale scope over a thread whose locale writes a decimal comma.
#include <Basics/CLocaleScope.h>

#include <TestSupport/RunTool.h>
#include <TestSupport/TempFolder.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

// A German locale handle, compiled by localedef into `folder` when the
// system has none; null when neither works.
locale_t germanLocale(const TestSupport::TempFolder& folder)
{
  locale_t german = newlocale(LC_ALL_MASK, "de_DE.UTF-8", static_cast<locale_t>(nullptr));
  if (german == static_cast<locale_t>(nullptr)) {
    // localedef exits with 1 for warnings about the source files.
    const int status = TestSupport::RunTool({"localedef", "-i", "de_DE", "-f", "UTF-8", folder.file("de_DE.UTF-8")}).status;
    if (status == 0 || status == 1) {
      ::setenv("LOCPATH", folder.path().c_str(), 1);
      german = newlocale(LC_ALL_MASK, "de_DE.UTF-8", static_cast<locale_t>(nullptr));
      ::unsetenv("LOCPATH");
    }
  }
  return german;
}

// 1.5 as this thread's printf writes it, and what its strtod reads in "2.25".
std::string numbers()
{
  char text[32];
  std::snprintf(text, sizeof text, "%.1f %g", 1.5, std::strtod("2.25", nullptr));
  return text;
}

}  // namespace

TEST(CLocaleScope, NumbersUseThePointOnTheScopesThreadOnly)
{
  const TestSupport::TempFolder folder("basics-locale");
  const locale_t german = germanLocale(folder);
  if (german == static_cast<locale_t>(nullptr))
    GTEST_SKIP() << "no German locale and no localedef";
  const locale_t before = uselocale(german);
  ASSERT_EQ(numbers(), "1,5 2") << "the German locale reads up to the point only";
  {
    const QRN::CLocaleScope plain;
    EXPECT_EQ(numbers(), "1.5 2.25");
    std::string otherThread;
    std::thread other([&] {
      uselocale(german);
      otherThread = numbers();
      uselocale(LC_GLOBAL_LOCALE);
    });
    other.join();
    EXPECT_EQ(otherThread, "1,5 2");
    {
      const QRN::CLocaleScope utf8(QRN::CLocaleScope::Utf8);
      EXPECT_EQ(numbers(), "1.5 2.25");
    }
    EXPECT_EQ(numbers(), "1.5 2.25") << "the outer scope's locale is back";
  }
  EXPECT_EQ(numbers(), "1,5 2") << "the thread's own locale is back";
  uselocale(before);
  freelocale(german);
}
