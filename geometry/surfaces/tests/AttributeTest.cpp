// Attribute sets: typed reads, deep copies, the text line and the binary block.
#include <SurfKit/AttributeImpl.h>
#include <SurfKit/QRNBinaryStream.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>

namespace {

// A C file holding `text`, rewound for reading.
struct TextFile
{
  // The text goes through fputs, so it ends at its first zero byte. With the default empty text
  // the file starts empty and serves as a target for writing.
  explicit TextFile(const std::string& text = std::string()) : file(std::tmpfile())
  {
    std::fputs(text.c_str(), file);
    std::rewind(file);
  }
  ~TextFile() { std::fclose(file); }
  std::string contents()
  {
    // The rewind makes the read start at the first byte. C also demands a positioning call between
    // writing to and reading from the same stream.
    std::rewind(file);
    std::string all;
    // An int holds EOF apart from a byte of value 0xFF; a char could confuse the two.
    for (int c; (c = std::fgetc(file)) != EOF;)
      all.push_back(static_cast<char>(c));
    return all;
  }
  // Owned by the struct: opened in the constructor, closed in the destructor, which also deletes
  // the temporary file.
  std::FILE* file;
};

// Returns everything writeAttributes put in the file, line break included, so the tests compare
// whole lines and notice extra output.
std::string lineOf(const AttributeImpl& set)
{
  TextFile f;
  writeAttributes(f.file, set);
  return f.contents();
}

// The set starts empty, so whatever the result holds came from the line.
AttributeImpl readLineInto(const std::string& line)
{
  TextFile f(line);
  AttributeImpl set;
  readAttributes(f.file, set);
  return set;
}

TEST(AttributeTest, TypedReadsAndStores)
{
  AttributeImpl set;
  EXPECT_TRUE(set.empty());
  EXPECT_EQ(set.size(), 0u);
  EXPECT_TRUE(set.begin() == set.end());
  EXPECT_TRUE(AttributeImpl().begin() == set.begin());  // the shared empty map
  EXPECT_FALSE(set.hasAttribute("x"));
  double d = 7;
  int i = 7;
  unsigned u = 7;
  char buffer[4] = {'q', 'q', 'q', 'q'};
  // A missing name gives false and leaves the output argument alone; the 7 and the 'q' set above
  // make a stray write visible.
  EXPECT_FALSE(set.getAttribute("x", d));
  EXPECT_FALSE(set.getAttribute("x", i));
  EXPECT_FALSE(set.getAttribute("x", u));
  EXPECT_FALSE(set.getAttribute("x", buffer, 4));
  EXPECT_EQ(d, 7.0);
  EXPECT_EQ(buffer[0], 'q');
  // Both ways of removing must accept a name that is not there, even on a set that never held an
  // entry.
  set.removeAttribute("x");
  set.remove("x");

  set.setAttribute("n", 5);
  // The result says whether the name exists, not whether the type fits. Read as a double, the int
  // 5 gives true and 0.0, with no conversion.
  EXPECT_TRUE(set.getAttribute("n", d));
  EXPECT_EQ(d, 0.0);
  // The same rule for a text read of an int: true, and all four bytes become zero.
  EXPECT_TRUE(set.getAttribute("n", buffer, 4));
  EXPECT_EQ(std::string(buffer, 4), std::string(4, '\0'));
  EXPECT_TRUE(set.getAttribute("n", i));
  EXPECT_EQ(i, 5);
  set.setAttribute("u", 9u);
  EXPECT_TRUE(set.getAttribute("u", u));
  EXPECT_EQ(u, 9u);
  set.setAttribute("v", 2.5);
  // A second store under one name replaces both value and type. The set then holds n, u and v, and
  // the 2.5 is gone.
  set.setAttribute("v", "text");
  EXPECT_EQ(set.size(), 3u);
  EXPECT_TRUE(set.getAttribute("v", d));
  EXPECT_EQ(d, 0.0);

  set.setAttribute("s", "abcdef");
  EXPECT_TRUE(set.getAttribute("s", buffer, 4));
  EXPECT_EQ(std::string(buffer, 4), "abcd");  // full: no terminator
  // A shorter text is padded with zeros up to the given length, so the "cd" of the earlier read
  // must not survive.
  set.setAttribute("s", "ab");
  EXPECT_TRUE(set.getAttribute("s", buffer, 4));
  EXPECT_EQ(std::string(buffer, 4), std::string("ab\0\0", 4));
  buffer[0] = 'q';
  EXPECT_TRUE(set.getAttribute("s", buffer, 0));  // no room: nothing written
  EXPECT_TRUE(set.getAttribute("s", buffer, -5));
  EXPECT_EQ(buffer[0], 'q');

  EXPECT_EQ(set.find("s")->first, "s");
  EXPECT_TRUE(set.find("zz") == set.end());
  set.erase(set.find("s"));
  EXPECT_FALSE(set.hasAttribute("s"));
  set.clear();
  EXPECT_TRUE(set.empty());
  // As with std::map, indexing a missing name creates it. The new value has no type yet and reads
  // as an empty text or as 0.
  set["fresh"];
  EXPECT_EQ(set.size(), 1u);
  EXPECT_EQ(AttributeImpl::getString(set.find("fresh")->second), "");
  EXPECT_EQ(AttributeImpl::getUnsigned(set.find("fresh")->second), 0u);
}

TEST(AttributeTest, DeepCopies)
{
  AttributeImpl none;
  AttributeImpl copy(none);
  EXPECT_TRUE(copy.begin() == none.begin());  // still without a map
  AttributeImpl set;
  set.setAttribute("a", "1");
  AttributeImpl other(set);
  // A write to the copy must not reach the source: "a" stays "1" in set and becomes "2" in other.
  other.setAttribute("a", "2");
  int length = 2;
  char buffer[2];
  set.getAttribute("a", buffer, length);
  EXPECT_EQ(buffer[0], '1');
  // Self-assignment must not free the entries before copying them; "a" still reads "2" afterwards.
  other = other;
  EXPECT_TRUE(other.getAttribute("a", buffer, length));
  EXPECT_EQ(buffer[0], '2');
  other = none;
  EXPECT_TRUE(other.empty());
  other = set;
  EXPECT_TRUE(other.hasAttribute("a"));
  // The assigned set has to own its entries, so removing "a" from the source leaves it in place
  // here.
  set.removeAttribute("a");
  EXPECT_TRUE(other.hasAttribute("a"));
}

TEST(AttributeTest, TextLines)
{
  AttributeImpl set;
  set.setAttribute("TUBE_JUNCTION_NUMBER", 3);
  set.setAttribute("label", "a \"b\"");
  // Attributes come out sorted by name, not in the order stored: 'T' precedes 'l' in ASCII, and
  // below "m" precedes "n" although "n" was stored first. Quotes inside a value get a backslash.
  EXPECT_EQ(lineOf(set), " A:\"TUBE_JUNCTION_NUMBER\"=\"3\" A:\"label\"=\"a \\\"b\\\"\"\n");

  const struct
  {
    const char* name;
    AttributeImpl set;
    const char* line;
  } empties[] = {{"empty", AttributeImpl(), " A:\n"}};
  for (const auto& c : empties)
    EXPECT_EQ(lineOf(c.set), c.line) << c.name;
  AttributeImpl onlyUnsigned;
  // Unsigned values are left out of the text line, so this set writes the same bare marker as an
  // empty one.
  onlyUnsigned.setAttribute("u", 4u);
  EXPECT_EQ(lineOf(onlyUnsigned), " A:\n");
  AttributeImpl onlyEmptyText;
  onlyEmptyText.setAttribute("t", "");
  EXPECT_EQ(lineOf(onlyEmptyText), " A:\n");

  AttributeImpl escapes;
  // The value is three characters, x, backslash, y. The writer doubles the backslash and turns a
  // real line break into backslash and n, so a value can never end the line early.
  escapes.setAttribute("n", "x\\y");
  escapes.setAttribute("m", "two\nlines");
  const std::string line = lineOf(escapes);
  EXPECT_EQ(line, " A:\"m\"=\"two\\nlines\" A:\"n\"=\"x\\\\y\"\n");
  const AttributeImpl back = readLineInto(line);
  char buffer[16];
  ASSERT_TRUE(back.getAttribute("n", buffer, 16));
  EXPECT_STREQ(buffer, "x\\y");
  ASSERT_TRUE(back.getAttribute("m", buffer, 16));
  EXPECT_STREQ(buffer, "two\nlines");

  AttributeImpl thick;
  // Doubles are written with six significant digits, so the trip through text gives back 0.0123457
  // and not the stored number.
  thick.setAttribute("THICKNESS", 0.0123456789);
  EXPECT_EQ(lineOf(thick), " A:\"THICKNESS\"=\"0.0123457\"\n");
  double d = 0;
  ASSERT_TRUE(readLineInto(lineOf(thick)).getAttribute("THICKNESS", d));
  EXPECT_EQ(d, 0.0123457);

  // The reader picks the type by name: THICKNESS comes back as a double and TUBE_JUNCTION_NUMBER
  // as an int, while "k" becomes a text. A text read as a double would give 0.0 here.
  const AttributeImpl two = readLineInto(" A:\"k\"=\"v\" A:\"THICKNESS\"=\"2.5\"\n");
  ASSERT_TRUE(two.getAttribute("k", buffer, 16));
  EXPECT_STREQ(buffer, "v");
  ASSERT_TRUE(two.getAttribute("THICKNESS", d));
  EXPECT_EQ(d, 2.5);
  int junction = 0;
  // There is no line break in this input; the end of the file closes the line just as well.
  ASSERT_TRUE(readLineInto(" A:\"TUBE_JUNCTION_NUMBER\"=\"12\"").getAttribute("TUBE_JUNCTION_NUMBER", junction));
  EXPECT_EQ(junction, 12);

  EXPECT_TRUE(readLineInto(" A:\"k\" =\"v\"\n").empty());     // a space before "="
  EXPECT_TRUE(readLineInto(" AA:\"k\"=\"v\"\n").empty());     // "AA:" hides the marker
  EXPECT_TRUE(readLineInto(" A:\n").empty());
  EXPECT_TRUE(readLineInto(" A:\"k\nnext").empty());           // the line ends inside the name
  // An unclosed value is kept up to the end of the line, without the line break, whereas an
  // unclosed name is dropped.
  const AttributeImpl open = readLineInto(" A:\"k\"=\"runs on\n");
  ASSERT_TRUE(open.getAttribute("k", buffer, 16));
  EXPECT_STREQ(buffer, "runs on");
  // Only the first line is read; earlier attributes stay.
  TextFile f(" A:\"a\"=\"1\"\n A:\"b\"=\"2\"\n");
  AttributeImpl kept;
  kept.setAttribute("z", 1);
  readAttributes(f.file, kept);
  EXPECT_TRUE(kept.hasAttribute("a"));
  EXPECT_FALSE(kept.hasAttribute("b"));
  EXPECT_TRUE(kept.hasAttribute("z"));
}

TEST(AttributeTest, BinaryBlocks)
{
  // The process id keeps test runs at the same time from sharing a file. The stream adds the
  // ".bin" itself.
  const std::string base =
      (std::filesystem::temp_directory_path() / ("surfkit-attr-" + std::to_string(getpid()))).string();
  AttributeImpl set;
  set.setAttribute("THICKNESS", 2.5);
  set.setAttribute("name", "value");
  set.setAttribute("count", 4);
  {
    QRNBinaryStream out(base.c_str(), "bin", false, true);
    writeAttributesBin(out, set);
    // An empty set still writes a block. The second read below consumes it, and only the third
    // runs out of data and throws.
    writeAttributesBin(out, AttributeImpl());
  }
  QRNBinaryStream in(base.c_str(), "bin", true, false);
  AttributeImpl back;
  readAttributesBin(in, back);
  EXPECT_EQ(back.size(), 3u);
  char buffer[8];
  ASSERT_TRUE(back.getAttribute("name", buffer, 8));
  EXPECT_STREQ(buffer, "value");
  double d = 1;
  ASSERT_TRUE(back.getAttribute("THICKNESS", d));  // now a text: reads as 0.0
  EXPECT_EQ(d, 0.0);
  // A number has an empty text, and the text is what comes back, so THICKNESS is present but holds
  // no characters.
  ASSERT_TRUE(back.getAttribute("THICKNESS", buffer, 8));
  EXPECT_STREQ(buffer, "");
  AttributeImpl none;
  readAttributesBin(in, none);
  EXPECT_TRUE(none.empty());
  EXPECT_THROW(readAttributesBin(in, none), QRNIOException);
  in.close();
  std::filesystem::remove(base + ".bin");
}

}  // namespace
