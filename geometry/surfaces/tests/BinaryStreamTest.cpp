// The binary stream: its encoding, its failure codes and untrusted string lengths.
#include <SurfKit/QRNBinaryStream.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

class BinaryStreamTest : public ::testing::Test
{
protected:
  // The directory name depends only on the process id, so tests of one process reuse it. TearDown
  // deletes it with its contents, and the next test starts without files.
  void SetUp() override
  {
    dir = std::filesystem::temp_directory_path() / ("surfkit-binary-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    base = (dir / "mesh").string();
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // Binary mode and the stream buffer iterator keep every byte, including zeros and white space,
  // so files can be compared exactly.
  std::string bytesOf(const std::string& file) const
  {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Bypasses the writer to build malformed files. The name is the one a stream opened with base
  // and "sgm" looks for, and each call replaces the earlier contents.
  void writeBytes(const std::string& bytes) const
  {
    std::ofstream out(base + ".sgm", std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  // Turns the outcome of a call into a number: the code of the QRNIOException, or 0 when nothing
  // is thrown. Other exception types pass through and fail the test.
  static int codeOf(const std::function<void()>& f)
  {
    try {
      f();
    } catch (const QRNIOException& e) {
      EXPECT_TRUE(e.message.empty());
      return e.code;
    }
    return 0;
  }
  // Copies the int in the byte order of the machine, which agrees with the file's little-endian
  // order only where the machine is little-endian too.
  static std::string intBytes(int v)
  {
    return std::string(reinterpret_cast<const char*>(&v), 4);
  }

  std::filesystem::path dir;
  std::string base;
};

TEST_F(BinaryStreamTest, ValuesRoundTripInTheDocumentedBytes)
{
  {
    QRNBinaryStream out(base.c_str(), "sgm", false, true);
    ASSERT_TRUE(out.is_open());
    out.writeInt(1);
    out.writeDouble(0.5);
    out.writePoint(QRNReal3D(1, 2, 3));
  }
  // Python: struct.pack('<i4d', 1, 0.5, 1, 2, 3).hex()
  const char* hex = "01000000000000000000e03f000000000000f03f00000000000000400000000000000840";
  std::string expected;
  // Two hex digits make one byte, so "e0" becomes 224. The 72 digits give 36 bytes: one int of 4
  // and four doubles of 8.
  for (std::size_t i = 0; i < std::strlen(hex); i += 2)
    expected.push_back(static_cast<char>(std::stoi(std::string(hex + i, 2), nullptr, 16)));
  EXPECT_EQ(bytesOf(base + ".sgm"), expected);

  QRNBinaryStream in(base.c_str(), "sgm", true, false);
  EXPECT_EQ(in.readInt(), 1);
  EXPECT_EQ(in.readDouble(), 0.5);
  EXPECT_EQ(in.readPoint(), QRNReal3D(1, 2, 3));
  // The first read that meets the end reports 2. The stream has then failed, and the next read
  // reports 1.
  EXPECT_EQ(codeOf([&] { in.readChar(); }), 2);
  EXPECT_EQ(codeOf([&] { in.readChar(); }), 1);
}

TEST_F(BinaryStreamTest, Strings)
{
  {
    QRNBinaryStream out(base.c_str(), "sgm", false, true);
    out.writeString("");
    // The length field says 5, but the text itself is written only up to its inner zero byte, so
    // the file holds 5, 'a', 'b', 0.
    out.writeString(std::string("ab\0cd", 5));
    out.writeInt(77);
    out.writeChar('z');
    out.writeCString("tail");
    out.writeBytes("\x01\x02", 2);
  }
  EXPECT_EQ(bytesOf(base + ".sgm"),
            intBytes(0) + std::string(1, '\0') + intBytes(5) + std::string("ab\0", 3) + intBytes(77) + "z" +
                std::string("tail\0", 5) + "\x01\x02");
  QRNBinaryStream in(base.c_str(), "sgm", true, false);
  EXPECT_EQ(in.readString(), "");
  EXPECT_EQ(in.readString(), "ab");  // up to the inner zero byte, still aligned
  // Gets 77 only if readString stopped at the zero byte; skipping five characters by the stored
  // length would land inside this int.
  EXPECT_EQ(in.readInt(), 77);
  EXPECT_EQ(in.readChar(), 'z');
  char buffer[16];
  in.readCString(buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "tail");
  char bytes[2];
  in.readBytes(bytes, 2);
  EXPECT_EQ(bytes[1], '\x02');
  // At the end of the data readCString reports 1 at once, unlike a character or number read, whose
  // first failure is 2.
  EXPECT_EQ(codeOf([&] { in.readCString(buffer, sizeof buffer); }), 1);
}

TEST_F(BinaryStreamTest, FailureCodes)
{
  // The stored length is an upper limit, not a count to trust. Length 2 before "abcd" gives 2,
  // length 10 before an unterminated "abc" gives 1, and 0x7ffffff0 before a terminated "ab"
  // succeeds. A reader must therefore not reserve memory by this number.
  const struct
  {
    const char* name;
    std::string bytes;
    int code;
  } cases[] = {
      {"stored length shorter than the text", intBytes(2) + std::string("abcd\0", 5), 2},
      {"negative length", intBytes(-5) + "abc", 2},
      {"huge length, no zero byte", intBytes(0x7fffffff) + "abc", 1},
      {"huge length before a short text", intBytes(0x7ffffff0) + std::string("ab\0", 3), 0},
      {"length past the end", intBytes(10) + "abc", 1},
      {"no bytes for the length", std::string("\x01\x02", 2), 2},
      {"nothing at all", std::string(), 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeBytes(c.bytes);
    QRNBinaryStream in(base.c_str(), "sgm", true, false);
    ASSERT_TRUE(in.is_open());
    EXPECT_EQ(codeOf([&] { in.readString(); }), c.code);
  }
  // Two bytes cannot fill a four-byte int: the short read gives 2, and the read after it 1.
  writeBytes(std::string("\x01\x02", 2));
  QRNBinaryStream in(base.c_str(), "sgm", true, false);
  EXPECT_EQ(codeOf([&] { in.readInt(); }), 2);
  EXPECT_EQ(codeOf([&] { in.readInt(); }), 1);
  in.close();
  EXPECT_FALSE(in.is_open());

  // The last two arguments ask for reading and writing. A write on a stream opened for reading
  // only fails with 4.
  QRNBinaryStream readOnly(base.c_str(), "sgm", true, false);
  EXPECT_EQ(codeOf([&] { readOnly.writeInt(1); }), 4);
}

TEST_F(BinaryStreamTest, OpeningNamesAndModes)
{
  QRNBinaryStream stream;
  EXPECT_FALSE(stream.is_open());
  ASSERT_TRUE(stream.open(base.c_str(), "sgm", false, true));
  EXPECT_TRUE(std::filesystem::exists(base + ".sgm"));
  // With neither reading nor writing asked for, open refuses, and the file opened before does not
  // stay open.
  EXPECT_FALSE(stream.open(base.c_str(), "sgm", false, false));
  EXPECT_FALSE(stream.is_open());
  // The extension is compared without regard to case, so MESH.SGM is used as it stands. A
  // different extension is not replaced: mesh.txt becomes mesh.txt.sgm.
  const std::string upper = (dir / "MESH.SGM").string();
  ASSERT_TRUE(stream.open(upper.c_str(), "sgm", false, true));
  EXPECT_TRUE(std::filesystem::exists(upper));
  const std::string txt = (dir / "mesh.txt").string();
  ASSERT_TRUE(stream.open(txt.c_str(), "sgm", false, true));
  EXPECT_TRUE(std::filesystem::exists(txt + ".sgm"));
  // Reading and writing needs an existing file and keeps its contents.
  const std::string missing = (dir / "none").string();
  EXPECT_FALSE(stream.open(missing.c_str(), "sgm", true, true));
  stream.close();
  {
    QRNBinaryStream out(base.c_str(), "sgm", false, true);
    out.writeInt(5);
  }
  ASSERT_TRUE(stream.open(base.c_str(), "sgm", true, true));
  EXPECT_EQ(stream.readInt(), 5);
}

}  // namespace
