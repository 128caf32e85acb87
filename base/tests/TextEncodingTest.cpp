/*
 * Checks conversion between bytes, UTF-16 and wide strings, reading and writing of wide text
 * files, and the code-list and number helpers. The UTF-8 and UTF-16 comparison tests write each
 * case as one line of hex, hand all lines to a Python script in a single run, and match its
 * answers by index with hex dumps of the library's results. Fixed seeds make the random inputs the
 * same in every run. The remaining tests compare with literal values, and those that touch files
 * work in a TempFolder of their own.
 */
#include "TestSupport.h"

#include <Basics/Domain.h>
#include <Basics/FileUtility.h>
#include <Basics/LocalDictionary.h>
#include <Basics/Utility.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iomanip>
#include <limits>
#include <random>
#include <sstream>
#include <stdexcept>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

// POSIX leaves this declaration to the program. It is passed to the child so that python3 runs
// with the environment of the test.
extern char** environ;

using QRN::FileUtility;
using QRN::Utility;
using basics_test::TempFolder;

namespace {

// Two lower-case digits per byte without separators: the bytes C3 A9 give "c3a9".
std::string toHex(const std::string& bytes)
{
  std::ostringstream out;
  // The unsigned loop variable matters: a negative char such as 0xE9 would widen to ffffffe9. The
  // width holds for one output only, so it is set again for each byte.
  for (unsigned char b : bytes)
    out << std::hex << std::setw(2) << std::setfill('0') << static_cast<int>(b);
  return out.str();
}

// Reverses toHex, two digits at a time. Writing the bound as i + 1 < size avoids an unsigned
// underflow for the empty string, which gives no bytes.
std::string fromHex(const std::string& hex)
{
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return bytes;
}

std::string codePointsHex(const std::wstring& text)
{
  std::ostringstream out;
  for (std::size_t i = 0; i < text.size(); ++i)
    out << (i ? " " : "") << std::hex << static_cast<std::uint32_t>(text[i]);
  return out.str();
}

// Writes the low byte of each unit first, whatever the byte order of the machine. U+1F600 is the
// pair D83D DE00 and gives "3dd800de".
std::string utf16LeHex(const std::u16string& units)
{
  std::string bytes;
  for (char16_t u : units) {
    bytes += static_cast<char>(u & 0xFF);
    bytes += static_cast<char>(u >> 8);
  }
  return toHex(bytes);
}

// Runs the reference script over the cases and returns one answer per case.
std::vector<std::string> pythonAnswers(const std::vector<std::string>& cases)
{
  TempFolder folder;
  const std::string in = folder.file("cases.txt");
  const std::string out = folder.file("answers.txt");
  std::string text;
  for (const std::string& c : cases)
    text += c + "\n";
  basics_test::writeFile(in, text);
  const std::string script = std::string(GPR_TEST_SOURCE_DIR) + "/fixtures/codec_reference.py";
  const char* argv[] = {"python3", script.c_str(), in.c_str(), out.c_str(), nullptr};
  pid_t pid;
  // posix_spawnp looks python3 up in PATH. Every failure from here on returns an empty list, which
  // the callers detect by comparing the number of answers with the number of cases.
  if (posix_spawnp(&pid, "python3", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
    return {};
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return {};
  std::vector<std::string> answers;
  std::istringstream lines(basics_test::readFile(out));
  // An empty answer line is kept as an empty string. Dropping it would shift all later answers
  // against their cases.
  for (std::string line; std::getline(lines, line);)
    answers.push_back(line);
  return answers;
}

// Builds well-formed text only: the ranges leave out the surrogates D800 to DFFF, so encoding and
// decoding must give the same text back.
std::wstring randomText(std::mt19937& random, std::size_t length)
{
  // Choosing a range first and a value in it second keeps short codes frequent. A uniform choice
  // over all code points would almost never give ASCII, since 0x10000 to 0x10FFFF holds most of
  // them.
  static const std::pair<std::uint32_t, std::uint32_t> ranges[] = {
    {0x0, 0x7F}, {0x80, 0x7FF}, {0x800, 0xD7FF}, {0xE000, 0xFFFF}, {0x10000, 0x10FFFF}};
  std::wstring text;
  for (std::size_t i = 0; i < length; ++i) {
    const auto& r = ranges[random() % 5];
    // The + 1 makes the upper end reachable: for 0x0 to 0x7F the remainder is taken by 0x80 and
    // runs from 0 to 0x7F.
    text += static_cast<wchar_t>(r.first + random() % (r.second - r.first + 1));
  }
  return text;
}

}  // namespace

// Decoding must follow the Unicode practice of one U+FFFD per maximal ill-formed
// subsequence, exactly as Python does.
TEST(Utf8Decode, MatchesPythonOnValidInvalidAndRandomBytes)
{
  // Covers the edges of the valid ranges (ed9fbf is U+D7FF, ee8080 is U+E000, f48fbfbf is
  // U+10FFFF), stray continuation bytes, overlong forms such as c0af, encoded surrogates such as
  // eda080, and sequences cut short. In 41e2ff42 both e2 and ff are ill-formed on their own, so
  // the result is 41 fffd fffd 42.
  std::vector<std::string> inputs = {
    "", "41", "c3a9", "e282ac", "f09f9880", "f48fbfbf", "ed9fbf", "ee8080",
    "ff", "fe", "80", "bf", "c0af", "c1bf", "e080af", "eda080", "edbfbf",
    "f0808080", "f4908080", "f5808080", "e282", "f09f98", "c3", "c3c3a9",
    "e0a0", "41e2ff42", "f09f41", "e28241", "00", "410042"};
  std::mt19937 random(20240611);
  for (int i = 0; i < 400; ++i) {
    std::string bytes;
    const std::size_t length = random() % 13;
    for (std::size_t k = 0; k < length; ++k) {
      const unsigned pick = random() % 4;
      // A quarter of the bytes are ASCII, a quarter are continuation bytes and half lie in 0xC0 to
      // 0xFF. Evenly spread bytes would form multi-byte sequences, whole or broken, less often.
      const unsigned b = pick == 0 ? random() % 0x80 : pick == 1 ? 0x80 + random() % 0x40 : 0xC0 + random() % 0x40;
      bytes += static_cast<char>(b);
    }
    inputs.push_back(toHex(bytes));
  }
  std::vector<std::string> cases;
  for (const std::string& hex : inputs)
    cases.push_back("D " + hex);
  const std::vector<std::string> expected = pythonAnswers(cases);
  // Must stop the test here: the loop below indexes expected by the position of the input.
  ASSERT_EQ(expected.size(), inputs.size()) << "python3 reference did not run";
  for (std::size_t i = 0; i < inputs.size(); ++i)
    EXPECT_EQ(codePointsHex(FileUtility::utf8_decode(fromHex(inputs[i]))), expected[i])
      << "bytes " << inputs[i];
}

TEST(Utf8Encode, MatchesPythonAndRoundTripsAboveBmp)
{
  std::mt19937 random(7);
  std::vector<std::wstring> texts = {L"", std::wstring(1, L'\0'), L"a\0b", L"\u00e9", L"\u20ac",
                                     L"\U0001F600", L"\U0010FFFF", L"Stra\u00dfe \u6771\u4eac \U00020BB7"};
  // The list entry above was built from a pointer and ends at the NUL, leaving only L"a". The
  // explicit length of 3 puts the NUL and the b back.
  texts[2] = std::wstring(L"a\0b", 3);  // embedded NUL counts
  for (int i = 0; i < 200; ++i)
    texts.push_back(randomText(random, random() % 10));
  std::vector<std::string> cases;
  for (const std::wstring& t : texts) {
    std::ostringstream line;
    for (wchar_t c : t)
      line << ' ' << std::hex << static_cast<std::uint32_t>(c);
    cases.push_back("E" + (t.empty() ? std::string(" ") : line.str()));
    // Each text adds two cases, first UTF-8 and then UTF-16. Text i therefore has its answers at 2
    // * i and 2 * i + 1, and the order of these two lines must match the indexes used below.
    cases.push_back("U" + (t.empty() ? std::string(" ") : line.str()));
  }
  const std::vector<std::string> expected = pythonAnswers(cases);
  ASSERT_EQ(expected.size(), cases.size()) << "python3 reference did not run";
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::string utf8 = FileUtility::utf8_encode(texts[i]);
    EXPECT_EQ(toHex(utf8), expected[2 * i]) << codePointsHex(texts[i]);
    // Compares whole strings, so embedded NULs and characters above U+FFFF have to survive the way
    // there and back.
    EXPECT_EQ(FileUtility::utf8_decode(utf8), texts[i]);
    const std::u16string utf16 = FileUtility::utf16_encode(texts[i]);
    EXPECT_EQ(utf16LeHex(utf16), expected[2 * i + 1]) << codePointsHex(texts[i]);
    EXPECT_EQ(FileUtility::utf16_decode(utf16), texts[i]);
  }
}

// Wide text holds code points: surrogates and values past U+10FFFF are ill-formed.
TEST(WideText, IllFormedCodePointsBecomeReplacementCharacter)
{
  const std::string replacement = "\xEF\xBF\xBD";
  EXPECT_EQ(FileUtility::utf8_encode(std::wstring(1, static_cast<wchar_t>(0xD800))), replacement);
  EXPECT_EQ(FileUtility::utf8_encode(std::wstring(1, static_cast<wchar_t>(0x110000))), replacement);
  // Where wchar_t is signed, this value is negative, and a test against the upper limit alone
  // would let it through.
  EXPECT_EQ(FileUtility::utf8_encode(std::wstring(1, static_cast<wchar_t>(-1))), replacement);
  // A UTF-16 pair smuggled into wide text is two ill-formed values, not one character.
  EXPECT_EQ(FileUtility::utf8_encode(std::wstring{static_cast<wchar_t>(0xD83D), static_cast<wchar_t>(0xDE00)}),
            replacement + replacement);

  EXPECT_EQ(FileUtility::utf16_encode(std::wstring(1, static_cast<wchar_t>(0xDC00))), std::u16string(1, 0xFFFD));
  // An unpaired high surrogate is replaced alone; the character after it must not be swallowed
  // with it.
  EXPECT_EQ(FileUtility::utf16_decode(std::u16string{0xD83D, u'a'}), L"\uFFFDa");
  EXPECT_EQ(FileUtility::utf16_decode(std::u16string{0xDE00}), L"\uFFFD");
  EXPECT_EQ(FileUtility::utf16_decode(std::u16string{0xD83D, 0xDE00}), L"\U0001F600");
}

// Latin-1 gives byte b the code point b, so all 256 bytes must survive both directions. Anything
// above 255 has no byte and must raise an exception instead of being replaced.
TEST(Latin1, BytesAndCodePointsUpTo255MapOneToOne)
{
  // Includes byte 0, so the conversion must go by the length of the string and not stop at a NUL.
  std::string allBytes;
  for (int b = 0; b < 256; ++b)
    allBytes += static_cast<char>(b);
  const std::wstring wide = Utility::stringToWString(allBytes);
  ASSERT_EQ(wide.size(), 256u);
  EXPECT_EQ(wide[0xE9], L'\u00e9');
  EXPECT_EQ(wide[0xFF], L'\u00ff');
  EXPECT_EQ(Utility::wstringToString(wide), allBytes);

  EXPECT_EQ(Utility::stringToWString(std::vector<std::string>{"a", "", "\xE9"}),
            (std::vector<std::wstring>{L"a", L"", L"\u00e9"}));
  EXPECT_EQ(Utility::wstringToString(std::vector<std::wstring>{L"x", L"\u00fc"}),
            (std::vector<std::string>{"x", "\xFC"}));
  EXPECT_EQ(QRN::Lumeno::LocalDictionary::uomToStdWString("\xB5m"), L"\u00b5m");

  // The second text begins with two valid characters, so a bad one must also be found further on.
  // U+0100 is the first value past the range.
  for (const std::wstring& bad : {std::wstring(L"\u20ac"), std::wstring(L"ab\u0100"),
                                  std::wstring(1, static_cast<wchar_t>(-1))}) {
    try {
      Utility::wstringToString(bad);
      // Reached only if the call returned normally; without it a missing exception would pass
      // unnoticed.
      ADD_FAILURE() << "no exception for " << codePointsHex(bad);
    } catch (const std::range_error& e) {
      EXPECT_STREQ(e.what(), "bad conversion");
    }
  }
  // One bad element makes the conversion of the whole list throw, even after a good one.
  EXPECT_THROW(Utility::wstringToString(std::vector<std::wstring>{L"ok", L"\u0394"}), std::range_error);
  EXPECT_THROW(QRN::Lumeno::LocalDictionary::uomToStdString(L"\u2103"), std::range_error);
}

TEST(StringEndsWith, FoldsOnlyAsciiLetters)
{
  // The pairs '@' and '`', '[' and '{' differ by 0x20 just as 'A' and 'a' do, so they expose
  // folding that merely sets that bit. The accented pair shows that letters outside ASCII are
  // compared exactly. An empty suffix matches every text, and a suffix longer than the text never
  // does.
  struct Case
  {
    const wchar_t* text;
    const wchar_t* suffix;
    bool expected;
  } cases[] = {
    {L"Data.PRJ", L".prj", true},  {L"prj", L".prj", false},        {L"a.prj", L"", true},
    {L"", L"", true},              {L"file.Pr1", L".PR1", true},     {L"x.\u00c9", L".\u00e9", false},
    {L"x@", L"`", false},          {L"ab[", L"{", false},            {L"ab", L"xab", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FileUtility::stringEndsWith(c.text, c.suffix), c.expected)
      << FileUtility::utf8_encode(c.text) << " / " << FileUtility::utf8_encode(c.suffix);
}

TEST(File2WString, JoinsLinesAndDecodesPerEncoding)
{
  TempFolder folder;
  const std::string path = folder.file("lines.txt");
  // Mixes CR LF, LF and a lone CR, and holds a two-byte UTF-8 character that Latin-1 reads as two
  // characters.
  basics_test::writeFile(path, "ab\r\ncd\n\xC3\xA9\rz\n");
  const std::wstring wpath = FileUtility::utf8_decode(path);

  // Filled beforehand to tell replacing from appending: the Utf8 and Latin1 modes drop the old
  // text, WideText keeps it in front.
  std::wstring text = L"old";
  ASSERT_EQ(FileUtility::file2WString(wpath.c_str(), text, FileUtility::Utf8), 0);
  EXPECT_EQ(text, L"abcd\u00e9\rz");  // a lone CR is no line end

  text = L"old";
  ASSERT_EQ(FileUtility::file2WString(wpath.c_str(), text, FileUtility::Latin1), 0);
  EXPECT_EQ(text, L"abcd\u00c3\u00a9\rz");

  text = L"x";
  ASSERT_EQ(FileUtility::file2WString(wpath.c_str(), text, FileUtility::WideText), 0);
  EXPECT_EQ(text, L"xabcd\u00c3\u00a9\rz");  // appended

  text = L"old";
  ASSERT_EQ(FileUtility::file2WString(wpath.c_str(), text, static_cast<FileUtility::Encoding>(9)), 0);
  EXPECT_EQ(text, L"abcd\u00c3\u00a9\rz");  // unknown codings read as Latin-1

  // A byte-order mark is not removed.
  basics_test::writeFile(path, "\xEF\xBB\xBFok");
  ASSERT_EQ(FileUtility::file2WString(wpath.c_str(), text, FileUtility::Utf8), 0);
  EXPECT_EQ(text, L"\uFEFFok");
}

TEST(File2WString, UnreadablePathLeavesResultUntouched)
{
  TempFolder folder;
  // A folder is tried as well as a missing file, because opening a folder for reading can succeed
  // on Linux and fail only at the first read.
  for (const std::string& path : {folder.file("missing.txt"), folder.path()}) {
    std::wstring text = L"keep";
    EXPECT_EQ(FileUtility::file2WString(FileUtility::utf8_decode(path).c_str(), text, FileUtility::Utf8), -1)
      << path;
    EXPECT_EQ(text, L"keep");
  }
}

TEST(WString2File, WritesBytesPerEncodingWithoutBom)
{
  TempFolder folder;
  const std::wstring path = FileUtility::utf8_decode(folder.file("out \u00e9.txt"));
  // The same name in narrow form. Reading through it proves that the wide path was turned into
  // UTF-8 for the file system.
  const std::string narrowPath = folder.file("out \u00e9.txt");

  ASSERT_EQ(FileUtility::wstring2File(L"a\u00e9\U0001F600\n", path.c_str(), FileUtility::Utf8), 0);
  EXPECT_EQ(basics_test::readFile(narrowPath), "a\xC3\xA9\xF0\x9F\x98\x80\n");

  // Overwrites a longer file: the 8 bytes written before must give way to these 3, with no old
  // bytes left at the end.
  ASSERT_EQ(FileUtility::wstring2File(L"a\u00e9\n", path.c_str(), FileUtility::Latin1), 0);
  EXPECT_EQ(basics_test::readFile(narrowPath), "a\xE9\n");

  ASSERT_EQ(FileUtility::wstring2File(L"\u00ff", path.c_str(), FileUtility::WideText), 0);
  EXPECT_EQ(basics_test::readFile(narrowPath), "\xFF");

  // Read back through the matching mode gives the text without its line ends.
  std::wstring back;
  ASSERT_EQ(FileUtility::wstring2File(L"l1\nl\u00e92\n", path.c_str(), FileUtility::Utf8), 0);
  ASSERT_EQ(FileUtility::file2WString(path.c_str(), back, FileUtility::Utf8), 0);
  EXPECT_EQ(back, L"l1l\u00e92");
}

// The first character could be encoded and the second could not. The old content survives only if
// the whole text is converted before the file is opened for writing.
TEST(WString2File, TextThatCannotBeCodedLeavesTheFileAlone)
{
  TempFolder folder;
  const std::string existing = folder.file("keep.txt");
  basics_test::writeFile(existing, "previous");
  const std::wstring wpath = FileUtility::utf8_decode(existing);
  for (FileUtility::Encoding e : {FileUtility::Latin1, FileUtility::WideText}) {
    EXPECT_THROW(FileUtility::wstring2File(L"x\u20ac", wpath.c_str(), e), std::range_error);
    EXPECT_EQ(basics_test::readFile(existing), "previous");
  }
}

TEST(WString2File, UnopenableFileGivesMinusOneAndAMessage)
{
  TempFolder folder;
  const std::wstring path = FileUtility::utf8_decode(folder.file("no/such/folder.txt"));
  // The message goes to standard output, so it is captured there; the capture has to begin before
  // the call.
  testing::internal::CaptureStdout();
  EXPECT_EQ(FileUtility::wstring2File(L"x", path.c_str(), FileUtility::Utf8), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Cannot open output file.\n");
}

TEST(CodeList, OtherValueValidation)
{
  // The longest accepted value. The limit applies to the part after "OTHER:" and equally to a
  // value without that prefix, so 58 letters pass and 59 fail in both forms.
  const std::wstring letters58(58, L'a');
  struct Case
  {
    std::wstring text;
    bool valid;
  } cases[] = {
    {L"OTHER", true},
    {L"OTHER:abc_1", true},
    {L"OTHER:" + letters58, true},
    {L"OTHER:" + letters58 + L"a", false},
    {L"OTHER:", false},
    {L"OTHER:a b", false},
    {L"abc", true},
    {L"a b", false},
    {L"#", false},
    {L"", false},
    {letters58, true},
    {letters58 + L"a", false},
    {L"ab-c", false},
    {L"\u00e9t\u00e9", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utility::isValidCodeListOtherValue(c.text), c.valid) << FileUtility::utf8_encode(c.text);
    // Every case is Latin-1, so the narrow form must agree.
    EXPECT_EQ(Utility::isValidCodeListOtherValue(Utility::wstringToString(c.text)), c.valid);
  }
}

TEST(CodeList, YesNoCodes)
{
  using namespace QRN::Lumeno::Domain;
  // Matching is case-sensitive: "yes" is not Yes but a valid free value and hence Other. "no way"
  // contains a blank, is no valid value and becomes Unknown, like "#" and the empty text.
  struct Case
  {
    const wchar_t* text;
    CodeYesNoType code;
  } cases[] = {
    {L"YES", Yes}, {L"NO", No}, {L"OTHER", Other}, {L"yes", Other}, {L"OTHER:x", Other},
    {L"", Unknown}, {L"#", Unknown}, {L"no way", Unknown},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(codeYesNoTypeFromWString(c.text), c.code) << FileUtility::utf8_encode(c.text);
    EXPECT_EQ(codeYesNoTypeFromString(FileUtility::utf8_encode(c.text)), c.code);
  }
  EXPECT_EQ(codeYesNoTypeAsWString(Yes), L"YES");
  EXPECT_EQ(codeYesNoTypeAsWString(No), L"NO");
  EXPECT_EQ(codeYesNoTypeAsWString(Other), L"OTHER");
  EXPECT_EQ(codeYesNoTypeAsWString(Unknown), L"#");
  // A number outside the enumeration falls back to the text for Unknown.
  EXPECT_EQ(codeYesNoTypeAsWString(static_cast<CodeYesNoType>(7)), L"#");
  EXPECT_EQ(codeYesNoTypeAsString(No), "NO");
  EXPECT_EQ(Utility::UnknownValueString, "#");
  EXPECT_EQ(Utility::UnknownYesNoTypeValueString, "#");
}

TEST(CodeList, ComparisonOrdersByValueOnly)
{
  using QRN::Lumeno::Domain::comparisonFunction;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // With equal values the result is false in both directions whatever the second members are,
  // which a sort needs in order to treat the two as equivalent.
  EXPECT_FALSE(comparisonFunction({1.0, 5}, {1.0, 2}));
  EXPECT_FALSE(comparisonFunction({1.0, 2}, {1.0, 5}));
  EXPECT_TRUE(comparisonFunction({0.5, 9}, {1.0, 0}));
  EXPECT_FALSE(comparisonFunction({1.0, 0}, {0.5, 9}));
  // Each comparison with NaN is false, so neither order reports "less".
  EXPECT_FALSE(comparisonFunction({nan, 0}, {1.0, 0}));
  EXPECT_FALSE(comparisonFunction({1.0, 0}, {nan, 0}));
}

TEST(DoubleToStr, DefaultFormattingInClassicLocale)
{
  EXPECT_EQ(Utility::doubleToStr(0.1), "0.1");
  // Six significant digits are kept. 1234567 needs seven before the point, so it is rounded and
  // switches to the exponent form 1.23457e+06.
  EXPECT_EQ(Utility::doubleToStr(3.14159265), "3.14159");
  EXPECT_EQ(Utility::doubleToStr(1e21), "1e+21");
  EXPECT_EQ(Utility::doubleToStr(-0.0), "-0");
  EXPECT_EQ(Utility::doubleToStr(1234567.0), "1.23457e+06");
  EXPECT_EQ(Utility::doubleToStr(std::numeric_limits<double>::infinity()), "inf");
}
