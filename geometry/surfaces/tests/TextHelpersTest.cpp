// Text and file-name helpers: the listed cases, and number fields under a comma locale.
#include <SurfKit/TextHelpers.h>

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <locale>
#include <sstream>

// Checks number, token and file-name helpers against fixed expected results, then repeats the
// number checks while the decimal sign of the process is a comma. One checker serves both runs, so
// a conversion that follows either the C or the C++ locale passes the first and fails the second.
// The comma run changes process-wide state and puts the locales back before it ends or skips,
// because other tests share them. Where no comma locale is installed, it has one compiled into a
// temporary folder by a spawned tool, which receives this environment.
extern char** environ;

namespace {

using Tokens = std::vector<std::string>;

TEST(TextHelpersTest, NumbersPointsAndTexts)
{
  EXPECT_EQ(defaultSeparators, std::string(" ,:\t\r\n"));
  EXPECT_EQ(quoteCharacters, std::string("'|\""));
  // Leading blanks are skipped and the number ends at the first character that cannot continue it;
  // a text without a number gives 0.
  EXPECT_EQ(textToDouble("  2.5e3xyz"), 2500.0);
  EXPECT_EQ(textToInt("42abc"), 42);
  EXPECT_EQ(textToDouble("abc"), 0.0);
  // Six significant digits, as with %g, so a value does not always survive the way to text and
  // back: 1234567 becomes 1.23457e+06.
  EXPECT_EQ(doubleToText(0.0123456789), "0.0123457");
  EXPECT_EQ(doubleToText(1234567.0), "1.23457e+06");
  EXPECT_EQ(intToText(-17), "-17");
  EXPECT_EQ(textToPoint("1 2"), QRNReal3D(1, 2, 0));
  EXPECT_EQ(textToPoint(""), QRNReal3D());
  // Reading stops at the first bad field: the 3 after the x is not used, and missing coordinates
  // stay 0.
  EXPECT_EQ(textToPoint("1 x 3"), QRNReal3D(1, 0, 0));
  EXPECT_EQ(pointToText(QRNReal3D(1.5, -2, 1e-7)), "1.5 -2 1e-07");
  EXPECT_EQ(doublesToText({1.5, 2}), "1.5 2");
  EXPECT_EQ(doublesToText({}), "");
  EXPECT_EQ(textToDoubles("1.5 2"), (std::vector<double>{1.5, 2}));
  EXPECT_EQ(textToDoubles("1.5  2"), (std::vector<double>{1.5, 2}));
  for (const char* text : {"FALSE", "False", "0"})
    EXPECT_FALSE(textToBool(text)) << text;
  // Whatever is not a spelling of false or "0" counts as true, even "no" and the empty text.
  for (const char* text : {"no", "1", "", "true"})
    EXPECT_TRUE(textToBool(text)) << text;
}

TEST(TextHelpersTest, TokensTrimAndReplace)
{
  std::string t = " \t ";
  trim(t, " \t");
  EXPECT_EQ(t, "");
  t = "\t a b  ";
  trim(t, " \t");
  EXPECT_EQ(t, "a b");
  EXPECT_EQ(toLower("AbC1"), "abc1");
  EXPECT_EQ(toUpper("AbC1"), "ABC1");

  // The old entry shows that split clears its output first. Empty fields are dropped, so "a,,b"
  // gives two tokens and not three.
  Tokens tokens{"stale"};
  split("a,,b", ",", tokens);
  EXPECT_EQ(tokens, (Tokens{"a", "b"}));
  split("", ",", tokens);
  EXPECT_TRUE(tokens.empty());

  // Edge cases of quoting: an empty pair yields no token, and a quote left open runs to the end of
  // the text.
  const struct
  {
    const char* text;
    Tokens tokens;
  } quoted[] = {
      {"'a b' c", {"a b", "c"}},
      {"''", {}},
      {"x 'y z", {"x", "y z"}},
      {"ab'cd' e", {"ab", "cd", "e"}},  // the quote ending an unquoted token is dropped
      {"plain words", {"plain", "words"}},
      {"   ", {}},
  };
  for (const auto& c : quoted) {
    splitQuoted(c.text, " ", "'", tokens);
    EXPECT_EQ(tokens, c.tokens) << c.text;
  }
  splitQuoted("a|b c|\"d\"", " ", quoteCharacters, tokens);
  EXPECT_EQ(tokens, (Tokens{"a", "b", "c", "d"}));  // "|" after a closes nothing: dropped

  // The search must go on behind the inserted text; looking at it again would find a new "a" each
  // time and never end.
  std::string r = "aa";
  replaceAll(r, std::string("a"), std::string("aa"));
  EXPECT_EQ(r, "aaaa");
  r = "x.y.z";
  replaceAll(r, ".", "::");
  EXPECT_EQ(r, "x::y::z");
  r = "abc";
  // An empty pattern would match at every position, so it has to leave the text alone, in both
  // overloads.
  replaceAll(r, std::string(), std::string());
  replaceAll(r, "", "x");
  EXPECT_EQ(r, "abc");

  // position is the cursor between calls: it becomes npos with the last token, and a further call
  // then returns an empty one.
  std::string::size_type position = 0;
  const std::string text = "a, b";
  EXPECT_EQ(nextToken(text, position), "a");
  EXPECT_EQ(nextToken(text, position), "b");
  EXPECT_EQ(position, std::string::npos);
  EXPECT_EQ(nextToken(text, position), "");
  position = 0;
  EXPECT_EQ(nextQuotedToken("  'quoted text' rest", position), "quoted text");
  // The cursor rests on the closing quote: two blanks, the opening quote at 2, eleven characters
  // from 3 to 13, then 14.
  EXPECT_EQ(position, 14u);

  EXPECT_EQ(afterLastOf("dir/sub\\file.txt", "/\\"), "file.txt");
  EXPECT_EQ(afterLastOf("file.txt", "/\\"), "file.txt");
  // Without the separator, afterLast gives nothing and beforeLast the whole text, while
  // afterLastOf above returns the whole text.
  EXPECT_EQ(afterLast("name", '.'), "");
  EXPECT_EQ(beforeLast("name", '.'), "name");
  EXPECT_EQ(afterLast("a.b.c", '.'), "c");
  EXPECT_EQ(beforeLast("a.b.c", '.'), "a.b");
}

TEST(TextHelpersTest, FilesAndFields)
{
  EXPECT_EQ(withExtension("model", "stl"), "model.stl");
  EXPECT_EQ(withExtension("MODEL.STL", "stl"), "MODEL.STL");
  // The extension counts only behind a dot and in either case, so the bare name "stl" still
  // receives one.
  EXPECT_EQ(withExtension("stl", "stl"), "stl.stl");
  EXPECT_EQ(withExtension("mesh.txt", "sgm"), "mesh.txt.sgm");

  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("surfkit-lines-" + std::to_string(getpid()));
  {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs((std::string(250, 'x') + "\nlast").c_str(), f);
    std::fclose(f);
  }
  std::FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  // The newline stays in the result, a last line without one is still returned, and the end of the
  // file reads as empty.
  EXPECT_EQ(readLine(f), std::string(250, 'x') + "\n");
  EXPECT_EQ(readLine(f), "last");
  EXPECT_EQ(readLine(f), "");
  std::fclose(f);
  std::filesystem::remove(path);

  char field[32];
  formatNastranInt(42, field, 8, ' ');
  EXPECT_STREQ(field, "42      ");
  // A number too long for its field is cut on the right, which changes its value. The terminator
  // goes behind the width, so a field of 8 needs 9 characters.
  formatNastranInt(123456789, field, 8, ' ');
  EXPECT_STREQ(field, "12345678");
  formatNastranReal(std::numeric_limits<double>::infinity(), field, 3, ' ');
  EXPECT_STREQ(field, "0  ");
  formatNastranReal(std::nan(""), field, 4, '*');
  EXPECT_STREQ(field, "0***");
  // A null buffer or a negative width must write nothing; the 'q' would show a stray write.
  formatNastranInt(5, nullptr, 4, ' ');
  field[0] = 'q';
  formatNastranInt(5, field, -1, ' ');
  EXPECT_EQ(field[0], 'q');
}

// The locale that receives this facet owns and deletes it, so it is created with new and never
// freed here.
struct CommaDecimal : std::numpunct<char>
{
  char do_decimal_point() const override { return ','; }
};

bool runTool(const std::vector<std::string>& args)
{
  std::vector<char*> argv;
  for (const std::string& a : args)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
    return false;
  int status = 0;
  // Exit status 1 is accepted because localedef returns it for warnings after it has still written
  // its output. A tool killed by a signal counts as failed.
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) <= 1;
}

// '%.*g' % (p, v) for p = w ... 1, the first that fits, cut to w: Python's answers.
const struct
{
  double value;
  int width;
  const char* field;
} kNastranReals[] = {
#include "NastranReals.inc"
};

void checkNastranReals()
{
  for (const auto& c : kNastranReals) {
    char field[32];
    formatNastranReal(c.value, field, c.width, ' ');
    std::string expected(c.field);
    // resize pads a short answer with blanks and cuts a long one, the same two things the
    // formatter does.
    expected.resize(c.width, ' ');
    EXPECT_EQ(std::string(field), expected) << c.value << " width " << c.width;
  }
  char field[16];
  formatNastranReal(3.14159265, field, 8, ' ');
  // Eight digits would take nine characters with the point; seven give 3.141593, which just fills
  // the field.
  EXPECT_STREQ(field, "3.141593");
  EXPECT_EQ(textToDouble("2.5"), 2.5);
  EXPECT_EQ(doubleToText(2.5), "2.5");
  EXPECT_EQ(textToPoint("1.5 2.5 3.5"), QRNReal3D(1.5, 2.5, 3.5));
}

TEST(TextHelpersTest, NastranRealsMatchPrintfInTheCLocale)
{
  checkNastranReals();
}

TEST(TextHelpersTest, NumbersStayCUnderACommaLocale)
{
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("surfkit-locale-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  // Copied into a string, since a later setlocale call may overwrite the text the pointer refers
  // to.
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  bool comma = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
  if (!comma && runTool({"localedef", "-i", "de_DE", "-f", "UTF-8", (dir / "de_DE.UTF-8").string()})) {
    ::setenv("LOCPATH", dir.string().c_str(), 1);
    comma = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
  }
  if (comma) {
    // A locale can be accepted by name and still print a point, so the comma is proved by printing
    // before the checks rely on it.
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 1.5);
    comma = std::string(text) == "1,5";
  }
  if (comma) {
    // The C++ side with a comma as well: new streams would print 1,5.
    const std::locale previousGlobal = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    std::ostringstream probe;
    probe << 1.5;
    EXPECT_EQ(probe.str(), "1,5");
    checkNastranReals();
    // Making a named locale global also sets the C locale, so the setlocale that restores the
    // earlier one has to follow this line.
    std::locale::global(previousGlobal);
  }
  std::setlocale(LC_ALL, previous.c_str());
  ::unsetenv("LOCPATH");
  std::filesystem::remove_all(dir);
  // Skipping returns from the test, so it comes after the clean-up.
  if (!comma)
    GTEST_SKIP() << "no comma-decimal locale could be made";
}

}  // namespace
