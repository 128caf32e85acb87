/*
 * Checks the temporary path lookup and the file-backed vector storage built on it. The fixture
 * points the temporary path at a fresh folder, so each storage test can count, read and plant
 * files there and compare them with what the handles report. Storage is reached through shared
 * handles: write and resize take the handle itself, because changing a shared storage first gives
 * that handle its own file. The path is process-wide state and is reset after each test.
 */
#include "TestSupport.h"

#include <Basics/DiskVectorInternal.h>
#include <Basics/DiskVectorReal.h>
#include <Basics/Exception.h>
#include <Basics/FileUtility.h>
#include <Basics/TemporaryPath.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <regex>
#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

using QRN::Lumeno::DiskVectorInternal;
using Handle = std::shared_ptr<DiskVectorInternal>;
using basics_test::TempFolder;
namespace fs = std::filesystem;

namespace {

// Points the temporary path at a fresh folder for one test.
class DiskVector : public testing::Test
{
protected:
  void SetUp() override { QRN::Lumeno::setTemporaryPath(folder.path()); }
  // An empty path switches the configured folder off again, so the lookup returns to the
  // environment for tests that follow.
  void TearDown() override { QRN::Lumeno::setTemporaryPath(std::wstring()); }

  // Keeps names that start with the 17 characters of the storage prefix, so other files such as a
  // planted target are not counted. Sorting makes the result independent of directory order.
  std::vector<std::string> vectorFiles() const
  {
    std::vector<std::string> files;
    for (const std::string& name : basics_test::entriesOf(folder.path()))
      if (name.compare(0, 17, "LumenoDiskVector_") == 0)
        files.push_back(name);
    std::sort(files.begin(), files.end());
    return files;
  }

  TempFolder folder;
};

// Turns the outcome into text so that a table can compare messages. An exception of another type
// is not caught here and fails the test; a missing exception yields a text that matches no
// expected message.
std::string failureOf(const std::function<void()>& operation)
{
  try {
    operation();
  } catch (const QRN::EXCEPTION::Exception& e) {
    return e.what();
  }
  return "<no exception>";
}

// Restores an environment variable when the test ends.
class EnvironmentVariable
{
public:
  // Keeps the name pointer without copying the text, so pass a literal or something that outlives
  // this object. The value is copied, because a later setenv may invalidate what getenv returned.
  explicit EnvironmentVariable(const char* name) : name(name)
  {
    const char* value = std::getenv(name);
    // Tells an unset variable from one set to the empty string; the destructor has to restore the
    // two differently.
    had = value != nullptr;
    if (had)
      old = value;
  }
  ~EnvironmentVariable()
  {
    if (had)
      ::setenv(name, old.c_str(), 1);
    else
      ::unsetenv(name);
  }
  // Null removes the variable, while "" sets it to an empty value. The path table needs both
  // cases.
  void set(const char* value) { value ? ::setenv(name, value, 1) : ::unsetenv(name); }

private:
  const char* name;
  bool had;
  std::string old;
};

}  // namespace

TEST(TemporaryPath, ConfiguredFolderThenEnvironmentThenCurrentFolder)
{
  // Both guards are created before the loop, so the original values come back even though each row
  // overwrites them.
  EnvironmentVariable temp("TEMP");
  EnvironmentVariable tmpdir("TMPDIR");
  struct Case
  {
    // A configured folder wins over TEMP, and TEMP over TMPDIR. An empty TEMP counts as unset:
    // with "" and "/run/user/tmp" the result is "/run/user/tmp/". A slash is added unless the path
    // already ends in a slash or a backslash.
    const wchar_t* configured;
    const char* temp;
    const char* tmpdir;
    const wchar_t* expected;
  } cases[] = {
    {L"/data/cache", "/t", nullptr, L"/data/cache/"},
    {L"/data/cache/", nullptr, nullptr, L"/data/cache/"},
    {L"C:\\cache\\", nullptr, nullptr, L"C:\\cache\\"},
    {L"", "/var/tmp", "/x", L"/var/tmp/"},
    {L"", "/var/tmp/", nullptr, L"/var/tmp/"},
    {L"", "", "/run/user/tmp", L"/run/user/tmp/"},
    {L"", nullptr, nullptr, L"./"},
  };
  for (const Case& c : cases) {
    temp.set(c.temp);
    tmpdir.set(c.tmpdir);
    QRN::Lumeno::setTemporaryPath(std::wstring(c.configured));
    EXPECT_EQ(QRN::Lumeno::getTemporaryPathW(), c.expected) << QRN::FileUtility::utf8_encode(c.configured);
  }
  // The two bytes C3 A9 are one character, U+00E9, so the wide getter must return one wide
  // character and the narrow getter the same two bytes.
  QRN::Lumeno::setTemporaryPath(std::string("/tmp/caf\xC3\xA9"));  // UTF-8 both ways
  EXPECT_EQ(QRN::Lumeno::getTemporaryPathW(), L"/tmp/caf\u00e9/");
  EXPECT_EQ(QRN::Lumeno::getTemporaryPath(), "/tmp/caf\xC3\xA9/");
  QRN::Lumeno::setTemporaryPath(std::wstring());
}

TEST_F(DiskVector, FileHoldsTheElementsExactlyAndNothingElse)
{
  Handle v = DiskVectorInternal::create(4);
  ASSERT_EQ(vectorFiles().size(), 1u);
  const std::string name = vectorFiles()[0];
  EXPECT_TRUE(std::regex_match(name, std::regex("LumenoDiskVector_\\d+_0\\.dat"))) << name;
  const std::string path = folder.file(name);
  // lstat does not follow links, so this proves that the entry itself is a regular file. Mode 0600
  // lets nobody but the owner read or write it.
  struct stat info;
  ASSERT_EQ(::lstat(path.c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(basics_test::readFile(path), "");

  DiskVectorInternal::resize(v, 3);
  EXPECT_EQ(basics_test::readFile(path), "");  // the count does not extend the file
  const std::uint32_t values[3] = {0x11223344u, 0xA0B0C0D0u, 0x00000001u};
  DiskVectorInternal::write(v, values, 0, 3);
  // Three elements of 4 bytes make 12 bytes with no header. memcpy takes the host's byte order, so
  // the comparison does not depend on endianness.
  std::string expected(12, '\0');
  std::memcpy(&expected[0], values, 12);
  EXPECT_EQ(basics_test::readFile(path), expected);

  const std::uint32_t replacement = 0xCAFEF00Du;
  // Element 1 covers bytes 4 to 7; the neighbours on both sides must stay as they were.
  DiskVectorInternal::write(v, &replacement, 1, 1);
  std::memcpy(&expected[4], &replacement, 4);
  EXPECT_EQ(basics_test::readFile(path), expected);

  std::uint32_t back[2] = {};
  // The arguments are buffer, first element and count. 1 + 2 equals the size of 3, the furthest a
  // read may reach.
  v->read(back, 1, 2);
  EXPECT_EQ(back[0], replacement);
  EXPECT_EQ(back[1], values[2]);
  EXPECT_EQ(v->size(), 3);

  v.reset();  // the last handle deletes the file
  EXPECT_TRUE(vectorFiles().empty());
}

TEST_F(DiskVector, Failures)
{
  // A new storage has size 0, so even a write at index 0 is refused; writing does not grow the
  // vector.
  Handle v = DiskVectorInternal::create(8);
  char buffer[64] = {};
  EXPECT_EQ(failureOf([&] { DiskVectorInternal::write(v, buffer, 0, 1); }),
            "Invalid index in DiskVectorInternal::write");
  DiskVectorInternal::resize(v, 3);
  // Element 2 lies within the count but beyond the end of the file. Reading it passes the index
  // check and fails at the disk, hence the different message in the table.
  DiskVectorInternal::write(v, buffer, 0, 2);  // element 2 is never written
  struct Case
  {
    // The operations capture v and buffer by reference and run in table order on one storage, so
    // each row also shows that the rows before it left the storage usable. With size 3, index 2
    // and count 2 reach 4 and are refused. Index 0x7fffffff plus 1 does not fit a 32-bit int, and
    // that row must be refused too.
    std::function<void()> operation;
    const char* message;
  } cases[] = {
    {[&] { v->read(buffer, 2, 2); }, "Invalid index in DiskVectorInternal::read"},
    {[&] { v->read(buffer, -1, 1); }, "Invalid index in DiskVectorInternal::read"},
    {[&] { v->read(buffer, 0, -1); }, "Invalid index in DiskVectorInternal::read"},
    {[&] { DiskVectorInternal::write(v, buffer, 2, 2); }, "Invalid index in DiskVectorInternal::write"},
    {[&] { DiskVectorInternal::write(v, buffer, 0x7fffffff, 1); }, "Invalid index in DiskVectorInternal::write"},
    {[&] { DiskVectorInternal::resize(v, -1); }, "Negative size in DiskVectorInternal::resize"},
    {[&] { v->read(buffer, 2, 1); }, "Error reading from the disk in DiskVectorInternal"},
    {[&] { DiskVectorInternal::create(-1); }, "Invalid element size in DiskVectorInternal"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(failureOf(c.operation), c.message);
  // Nothing above broke the storage.
  v->read(buffer, 0, 0);
  // A count of zero is accepted even at index 9, past the size of 3.
  v->read(buffer, 9, 0);
  v->read(buffer, 0, 2);
  EXPECT_EQ(v->size(), 3);
  DiskVectorInternal::write(v, buffer, 0, 0);
}

TEST_F(DiskVector, CopiesShareOneFileUntilOneChanges)
{
  Handle a = DiskVectorInternal::create(sizeof(double));
  DiskVectorInternal::resize(a, 2);
  const double first[2] = {1.5, -2.25};
  DiskVectorInternal::write(a, first, 0, 2);
  Handle b = a;
  EXPECT_EQ(vectorFiles().size(), 1u);

  const double changed = 9.0;
  // The write gives b a file of its own that starts as a copy: element 0 becomes 9.0, element 1 is
  // still -2.25, and a sees no change.
  DiskVectorInternal::write(b, &changed, 0, 1);
  EXPECT_EQ(vectorFiles().size(), 2u);
  double fromA[2], fromB[2];
  a->read(fromA, 0, 2);
  b->read(fromB, 0, 2);
  EXPECT_EQ(fromA[0], 1.5);
  EXPECT_EQ(fromA[1], -2.25);
  EXPECT_EQ(fromB[0], 9.0);
  EXPECT_EQ(fromB[1], -2.25);

  // Resizing a shared handle copies too.
  Handle c = a;
  DiskVectorInternal::resize(c, 1);
  EXPECT_EQ(a->size(), 2);
  EXPECT_EQ(c->size(), 1);
  EXPECT_EQ(vectorFiles().size(), 3u);

  a.reset();
  b.reset();
  c.reset();
  EXPECT_TRUE(vectorFiles().empty());
}

TEST_F(DiskVector, SharedStorageWithUnwrittenElementsCannotBeCopied)
{
  Handle a = DiskVectorInternal::create(4);
  DiskVectorInternal::resize(a, 2);
  const int one = 1;
  DiskVectorInternal::write(a, &one, 0, 1);
  Handle b = a;
  // Detaching b would need 2 * 4 = 8 bytes, but the file holds just the 4 bytes of element 0. The
  // copy fails, the handle is left as it was and no half-made file remains.
  EXPECT_EQ(failureOf([&] { DiskVectorInternal::write(b, &one, 1, 1); }),
            "Error copying temporary file in DiskVectorInternal");
  EXPECT_EQ(b, a);  // the handle still shares the old storage
  EXPECT_EQ(vectorFiles().size(), 1u);
}

// Storages created within one millisecond get the next attempt numbers, and a
// name taken by someone else, a planted link included, is never opened.
TEST_F(DiskVector, CreatesItsFilesExclusively)
{
  // The probe reveals the number used in file names at this moment, and by staying alive it keeps
  // its own name occupied.
  Handle probe = DiskVectorInternal::create(1);
  std::smatch m;
  const std::string probeName = vectorFiles()[0];
  ASSERT_TRUE(std::regex_match(probeName, m, std::regex("LumenoDiskVector_(\\d+)_0\\.dat")));
  const long long now = std::stoll(m[1].str());

  const std::string victim = folder.file("victim");
  basics_test::writeFile(victim, "precious");
  // Occupies the next 3000 clock values with links to the victim. The first symlink must fail with
  // -1 because the probe's file already has that name. The storage below has to be created while
  // the clock is still within this range, or its _0 name would be free and the check for _1 would
  // fail.
  for (long long clock = now; clock < now + 3000; ++clock)
    ASSERT_EQ(::symlink(victim.c_str(), folder.file("LumenoDiskVector_" + std::to_string(clock) + "_0.dat").c_str()),
              clock == now ? -1 : 0);

  Handle v = DiskVectorInternal::create(8);
  DiskVectorInternal::resize(v, 1);
  const double value = 42.0;
  DiskVectorInternal::write(v, &value, 0, 1);
  EXPECT_EQ(basics_test::readFile(victim), "precious");

  std::vector<std::string> regular;
  for (const std::string& name : vectorFiles()) {
    struct stat info;
    ASSERT_EQ(::lstat(folder.file(name).c_str(), &info), 0);
    if (S_ISREG(info.st_mode))
      regular.push_back(name);
  }
  // The planted links are filtered out by lstat, which leaves the probe's file and the new one.
  ASSERT_EQ(regular.size(), 2u);
  const std::string created = regular[0] == probeName ? regular[1] : regular[0];
  // Attempt number 1 shows that creation moved on after it found the _0 name taken.
  EXPECT_TRUE(std::regex_match(created, std::regex("LumenoDiskVector_\\d+_1\\.dat"))) << created;
  EXPECT_EQ(basics_test::readFile(folder.file(created)).size(), sizeof(double));
}

TEST_F(DiskVector, ClosedStorageFailsAndNoFolderMeansNoStorage)
{
  QRN::Lumeno::DiskVectorReal storage(4);
  ASSERT_EQ(vectorFiles().size(), 1u);
  // Closing deletes the file at once, while the storage object still exists.
  storage.closeTemporaryFile();
  EXPECT_TRUE(vectorFiles().empty());

  // The folder is not created on demand; creating a storage in it fails instead.
  QRN::Lumeno::setTemporaryPath(folder.file("does/not/exist"));
  EXPECT_EQ(failureOf([] { DiskVectorInternal::create(4); }),
            "Error creating temporary file in DiskVectorInternal");
}
