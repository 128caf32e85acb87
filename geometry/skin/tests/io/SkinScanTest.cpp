// The skin model file's scanner beside the C library's fscanf on the same
// bytes (the reference it replaces): every format the loaders use, over
// seeded texts of numbers well and badly formed, separators and stray
// bytes, scanned one format after another to the end; each call stores the
// same values, returns the same count and stops at the same place.

#include "SkinScan.h"

#include <SurfKit/AttributeImpl.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Each entry must fit Slots: at most 20 conversions, at most 8 of them %s, each %s with a width
// below the 1100 bytes of a word, and no conversion besides d, lf, c and s.
const char* const kFormats[] = {
    "%c%d%c", "%c", "\t%c%d%c", "\n", "%d", "%c%c%d", "%63s%c%c%c%lf\n", "%lf", "%d%c\t%d%c%c%d%c\n", "%d %63s\n",
    "%d %63s %63s\n", "\t%d", "\t%c%d%c%c", "%d%c\t%63s\n", "%d%c\t", "%d%c%c%d%c", "%d%c%c%c%d", "%d%c",
    "%c%lf%c%lf%c%lf%c", "%c%c\t%c%d%c\t", "%1023s%c", "%1023s", "\t%d\n", "\t%d%c%d\n", "\t%c%lf%c%lf%c\n",
    "\t%c%d", "\t%c", "%lf %lf", "%lf %lf %lf %lf\n", "%d\t%d", "%d%c\t%c\t%d%c\t%d%c\t%lf\t%lf", "%d%c\n",
    "%d%c%c%d%c\t", "%d%c%c%c%lf%c%lf%c%lf%c\n", "%d%c%c", "%d%c ", "%d%63s\n", "%d %d", "%d %d %63s %63s %63s\n",
    "%d ", "%c\t%63s", "%c%lf%c%lf%c", "%c%d\n", "%c%d%c\t", "%c%d ", "%c%c%lf%c%lf%c%lf%c%c%c%lf%c%lf%c%lf%c\n",
    "%c%c%d\n", "%c%c%d%c%c", "%c%c", "%63s %63s %d\n", "%1023s%1023s%1023s%1023s%1023s%1023s\t",
    "\t%c%lf%c%lf%c%lf%c", "\t%c%lf%c%lf%c%lf%c\n", " %c%lf%c%lf%c%lf%c", "\t\t%c%lf%c%lf%c%lf%c\n", "%3s", "%1s",
};

// What one call may store: as many slots of each kind as a format names.
struct Slots
{
  // The three arrays are indexed by the conversion's position in the format, not by a count per
  // kind, hence 20 of each. For "%d%c" the int goes to ints[0] and the character to chars[1]. Only
  // words has a counter of its own.
  int ints[20];
  double doubles[20];
  char chars[20];
  char words[8][1100];
  void* pointers[20];

  explicit Slots(const char* format)
  {
    // Must come before the pointers are set, as it overwrites them too. The equal fill makes slots
    // that a failed conversion leaves alone compare equal, while a store made by only one side
    // shows up.
    std::memset(this, 0x5a, sizeof *this);
    int n = 0, w = 0;
    for (const char* f = format; *f; ++f) {
      if (*f != '%')
        continue;
      ++f;
      // A width and the l modifier do not change which slot is used, so both are skipped to reach
      // the conversion letter.
      while (*f >= '0' && *f <= '9')
        ++f;
      if (*f == 'l')
        ++f;
      switch (*f) {
        case 'd': pointers[n] = &ints[n]; break;
        case 'f': pointers[n] = &doubles[n]; break;
        case 'c': pointers[n] = &chars[n]; break;
        default: pointers[n] = words[w++]; break;
      }
      ++n;
    }
  }
  bool operator==(const Slots& other) const
  {
    // Compares bytes, not values: a NaN equals the same NaN, 0 differs from -0, and bytes behind a
    // word's terminator count as well. The pointers are left out because they hold each object's
    // own addresses.
    return std::memcmp(ints, other.ints, sizeof ints) == 0 && std::memcmp(doubles, other.doubles, sizeof doubles) == 0 &&
           std::memcmp(chars, other.chars, sizeof chars) == 0 && std::memcmp(words, other.words, sizeof words) == 0;
  }
};

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
// Passes all twenty pointers whatever the format names. Those past its last conversion are still
// the fill pattern and are never followed, since a scan ignores surplus arguments.
template <typename Scan>
int callWith(Scan scan, const char* format, void** p)
{
  return scan(format, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9], p[10], p[11], p[12], p[13], p[14],
              p[15], p[16], p[17], p[18], p[19]);
}
#pragma GCC diagnostic pop

// Texts made of what the records hold and what a damaged file may hold.
std::string seededText(std::mt19937& random)
{
  static const char* const pieces[] = {
      "0", "7", "12", "-3", "+4", "2147483648", "-2147483649", "99999999999999999999", "0.5", "-.25", "1.", ".",
      "1e5", "1E-5", "1e", "1e+", "2.5e-3", "0x1p3", "0X1A", "0x", "-0x", "0xg", "nan", "NaN(", "na", "inf",
      "-Infinity", "infin", "infx", "1e999", "-1e-999", "4.9e-324", "0.0100000000000000002081668171172",
      "123456789012345678901234567890", " ", "  ", "\t", "\n", "\r\n", ":", ",", "(", ")", "-", "+", "V", "N", "E",
      "T", "S", "P", "A:", "x", "e", "\v", "\f", "<NUL>", "\xff", "ab", "word", "g1:", "/", "\xb9",
  };
  std::string text;
  // At least one piece, so the text is never empty; fmemopen may refuse a size of zero.
  const int n = 1 + static_cast<int>(random() % 40);
  for (int i = 0; i < n; ++i) {
    const std::string piece = pieces[random() % (sizeof pieces / sizeof *pieces)];
    // The pieces are C strings and cannot carry a zero byte, so a marker stands for it. Pieces are
    // joined without separators: "-" followed by "12" reads as -12.
    text += piece == "<NUL>" ? std::string(1, '\0') : piece;
  }
  return text;
}

}  // namespace

TEST(SkinScan, FormatsStoreReturnAndStopAsFscanfDoes)
{
  // A fixed seed and plain remainders give the same texts and formats on each run, so a failure
  // can be repeated.
  std::mt19937 random(157);
  const int formats = sizeof kFormats / sizeof *kFormats;
  for (int round = 0; round < 6000; ++round) {
    // The stream reads straight from this buffer, so the text has to stay alive and unchanged
    // until fclose.
    std::string text = seededText(random);
    std::FILE* file = fmemopen(text.data(), text.size(), "r");
    ASSERT_NE(file, nullptr);
    SkinScan scan(text);
    // The calls of a round share one stream and one scanner, so whatever a failed match leaves
    // behind is the start of the next call.
    for (int call = 0; call < 12; ++call) {
      const char* format = kFormats[random() % formats];
      Slots expected(format), got(format);
      const int want = callWith([&](auto... a) { return std::fscanf(file, a...); }, format, expected.pointers);
      const int have = callWith([&](auto... a) { return scan.scan(a...); }, format, got.pointers);
      ASSERT_EQ(want, have) << "format \"" << format << "\" on \"" << text << "\" call " << call;
      ASSERT_TRUE(expected == got) << "format \"" << format << "\" on \"" << text << "\" call " << call;
      ASSERT_EQ(std::ftell(file), scan.offset()) << "format \"" << format << "\" on \"" << text << "\"";
      ASSERT_EQ(std::feof(file) != 0, scan.ended()) << "format \"" << format << "\" on \"" << text << "\"";
      // The other reads of the loaders, now and then.
      if (random() % 5 == 0) {
        // Also holds at the end of the text, where both must give EOF.
        ASSERT_EQ(std::fgetc(file), scan.get());
      } else if (random() % 7 == 0) {
        std::string line;
        int c;
        while ((c = std::fgetc(file)) != EOF && c != '\n')
          line += static_cast<char>(c);
        // Only the first 8 characters are compared, but the loop above has consumed the line with
        // its newline. A scanner that stopped after 8 would fail the offset check of the next
        // call.
        ASSERT_EQ(line.substr(0, 8), scan.boundedLine(8));
      }
    }
    std::fclose(file);
  }
}

TEST(SkinScan, AttributeLinesAndStreamsGoOnWhereTheyStop)
{
  // The first line has an A: with no attributes. In the second the file holds a backslash before
  // the inner quote and a backslash with an n, which come back as the name b" and a value with a
  // real line break.
  const std::string text = " A:\n A:\"a\"=\"1\" A:\"b\\\"\"=\"x\\ny\"\nrest 12\n";
  SkinScan scan(text);
  AttributeImpl first, second;
  scan.readAttributes(first);
  scan.readAttributes(second);
  EXPECT_TRUE(first.empty());
  EXPECT_EQ(AttributeImpl::getString(second.find("a")->second), "1");
  EXPECT_EQ(AttributeImpl::getString(second.find("b\"")->second), "x\ny");
  char word[64] = {};
  // The C stream reads "rest" and the scanner must then go on behind it, so that the %d below
  // finds 12.
  EXPECT_EQ(scan.viaStream([&](std::FILE* f) { return std::fscanf(f, "%63s", word); }), 1);
  EXPECT_STREQ(word, "rest");
  int n = 0;
  EXPECT_EQ(scan.scan("%d", &n), 1);
  EXPECT_EQ(n, 12);
  // Reading 12 stops at the newline without touching the end. The end counts as reached only once
  // a read has returned EOF, as with feof.
  EXPECT_FALSE(scan.ended());
  EXPECT_EQ(scan.get(), '\n');
  EXPECT_EQ(scan.get(), EOF);
  EXPECT_TRUE(scan.ended());
}
