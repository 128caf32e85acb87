/*
 * Stores a vector of fixed-size elements in a file that several handles may share, with element i
 * starting at byte i * elementSize. Reading uses the shared storage directly, while resize and
 * write first pass through make_unique, which moves a shared handle to a copy of the file so that
 * the other holders keep their contents. Requests are checked against count, and count and file
 * are used under the storage's section.
 */
#include <Basics/DiskVectorInternal.h>
#include <Basics/DiskVectorReal.h>
#include <Basics/Exception.h>
#include <Basics/Lock.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <vector>

#include <unistd.h>

namespace QRN {
namespace Lumeno {

namespace {

using EXCEPTION::Exception;

// pread may deliver fewer bytes than asked, so the loop advances pointer, remainder and offset
// together until the range is full. A call interrupted by a signal is repeated. After false, part
// of the destination may already be overwritten.
bool readAt(int file, void* destination, std::int64_t bytes, std::int64_t offset)
{
  char* out = static_cast<char*>(destination);
  while (bytes > 0) {
    const ssize_t got = ::pread(file, out, static_cast<std::size_t>(bytes), static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0)
      return false;  // error, or the file ends before the range
    out += got;
    bytes -= got;
    offset += got;
  }
  return true;
}

bool writeAt(int file, const void* source, std::int64_t bytes, std::int64_t offset)
{
  const char* in = static_cast<const char*>(source);
  while (bytes > 0) {
    const ssize_t put = ::pwrite(file, in, static_cast<std::size_t>(bytes), static_cast<off_t>(offset));
    if (put < 0 && errno == EINTR)
      continue;
    if (put <= 0)
      return false;
    in += put;
    bytes -= put;
    offset += put;
  }
  return true;
}

// The sum is formed in 64 bits because first + number could overflow an int. With count 5, first 3
// and number 2 pass (5 <= 5), while first 4 and number 2 fail.
bool inRange(int first, int number, int count)
{
  return first >= 0 && number >= 0 &&
         static_cast<std::int64_t>(first) + number <= static_cast<std::int64_t>(count);
}

}  // namespace

DiskVectorInternal::DiskVectorInternal() : elementSize(0), count(0), file(-1) {}

DiskVectorInternal::~DiskVectorInternal() = default;

std::shared_ptr<DiskVectorInternal> DiskVectorInternal::create(int elementSize)
{
  return std::shared_ptr<DiskVectorInternal>(new DiskVectorReal(elementSize));
}

int DiskVectorInternal::size()
{
  Threads::Lock lock(section);
  return count;
}

void DiskVectorInternal::read(void* destination, int first, int number)
{
  Threads::Lock lock(section);
  // An empty request returns before the range check, so it succeeds with any first.
  if (number == 0)
    return;
  if (!inRange(first, number, count))
    throw Exception(std::string("Invalid index in DiskVectorInternal::read"));
  const std::int64_t offset = static_cast<std::int64_t>(first) * elementSize;
  const std::int64_t bytes = static_cast<std::int64_t>(number) * elementSize;
  if (!readAt(file, destination, bytes, offset))
    throw Exception(std::string("Error reading from the disk in DiskVectorInternal"));
}

void DiskVectorInternal::resize(std::shared_ptr<DiskVectorInternal>& handle, int newCount)
{
  make_unique(handle);
  if (newCount < 0)
    throw Exception(std::string("Negative size in DiskVectorInternal::resize"));
  // The lock comes after make_unique because the handle may by now point to another storage, with
  // another section.
  Threads::Lock lock(handle->section);
  handle->count = newCount;
}

void DiskVectorInternal::write(std::shared_ptr<DiskVectorInternal>& handle, const void* source,
                               int first, int number)
{
  make_unique(handle);
  if (number == 0)
    return;
  DiskVectorInternal& storage = *handle;
  Threads::Lock lock(storage.section);
  if (!inRange(first, number, storage.count))
    throw Exception(std::string("Invalid index in DiskVectorInternal::write"));
  const std::int64_t offset = static_cast<std::int64_t>(first) * storage.elementSize;
  const std::int64_t bytes = static_cast<std::int64_t>(number) * storage.elementSize;
  if (!writeAt(storage.file, source, bytes, offset))
    throw Exception(std::string("Error writing to the disk in DiskVectorInternal"));
}

// Leaves the handle as the sole owner of its storage. A sole owner returns at once; otherwise the
// file is copied and the handle replaced last, so a failed copy leaves the handle as it was and
// the unique_ptr disposes of the partial copy.
void DiskVectorInternal::make_unique(std::shared_ptr<DiskVectorInternal>& handle)
{
  DiskVectorInternal& old = *handle;
  Threads::Lock lock(old.section);
  if (handle.use_count() == 1)
    return;
  std::unique_ptr<DiskVectorReal> copy(new DiskVectorReal(old.elementSize));
  const std::int64_t total = static_cast<std::int64_t>(old.count) * old.elementSize;
  // The buffer is at most 1048576 bytes: a total of 2500000 is copied in chunks of 1048576,
  // 1048576 and 402848. A total of 0 gives an empty buffer and skips the loop.
  std::vector<char> buffer(static_cast<std::size_t>(std::min<std::int64_t>(total, 1 << 20)));
  for (std::int64_t done = 0; done < total;) {
    const std::int64_t chunk = std::min<std::int64_t>(total - done, static_cast<std::int64_t>(buffer.size()));
    if (!readAt(old.file, buffer.data(), chunk, done) || !writeAt(copy->file, buffer.data(), chunk, done))
      throw Exception(std::string("Error copying temporary file in DiskVectorInternal"));
    done += chunk;
  }
  copy->count = old.count;
  handle = std::shared_ptr<DiskVectorInternal>(copy.release());
}

}  // namespace Lumeno
}  // namespace QRN
