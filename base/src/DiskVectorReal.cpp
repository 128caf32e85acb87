/*
 * Owns the temporary file behind a disk vector: the constructor creates it and the destructor
 * closes and deletes it. The file descriptor and fileName are set together on success and cleared
 * together on closing.
 */
#include <Basics/DiskVectorReal.h>
#include <Basics/Exception.h>
#include <Basics/FileUtility.h>
#include <Basics/Lock.h>
#include <Basics/TemporaryPath.h>

#include <chrono>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace QRN {
namespace Lumeno {

namespace {

// The clock of the file names: milliseconds since the library was loaded.
const std::chrono::steady_clock::time_point loadTime = std::chrono::steady_clock::now();

long long millisecondsSinceLoad()
{
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - loadTime)
    .count();
}

}  // namespace

DiskVectorReal::DiskVectorReal(int size)
{
  // Checked before anything is opened, since the destructor does not run for an object whose
  // constructor throws.
  if (size < 0)
    throw EXCEPTION::Exception(std::string("Invalid element size in DiskVectorInternal"));
  elementSize = size;
  openTemporaryFile();
}

DiskVectorReal::~DiskVectorReal()
{
  closeTemporaryFile();
}

void DiskVectorReal::openTemporaryFile()
{
  Threads::Lock lock(section);
  closeTemporaryFile();
  const std::wstring folder = getTemporaryPathW();
  const long long clock = millisecondsSinceLoad();
  // Names from one millisecond differ in the attempt number: at clock 1234 the first is
  // LumenoDiskVector_1234_0.dat, the next LumenoDiskVector_1234_1.dat. A failed open, whatever its
  // cause, uses up one of the 100 attempts.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::wstring name = folder + L"LumenoDiskVector_" + std::to_wstring(clock) + L"_" +
                              std::to_wstring(attempt) + L".dat";
    // O_EXCL: never through an existing file or a planted link.
    const int fd = ::open(FileUtility::utf8_encode(name).c_str(),
                          O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) {
      fileName = name;
      file = fd;
      return;
    }
  }
  fileName.clear();
  throw EXCEPTION::Exception(std::string("Error creating temporary file in DiskVectorInternal"));
}

void DiskVectorReal::closeTemporaryFile()
{
  // openTemporaryFile calls this with the section already held, so the section must admit the same
  // thread twice. Calling it with nothing open does nothing.
  Threads::Lock lock(section);
  if (file >= 0) {
    ::close(file);
    file = -1;
  }
  if (!fileName.empty()) {
    ::unlink(FileUtility::utf8_encode(fileName).c_str());
    fileName.clear();
  }
}

}  // namespace Lumeno
}  // namespace QRN
