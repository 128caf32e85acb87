#pragma once
// A vector of fixed-size elements kept in a temporary file instead of memory.
//
// Element i occupies the bytes [i * elementSize, (i + 1) * elementSize) of the
// file, exactly as supplied; the file has no header. The file is
// <temporary path>LumenoDiskVector_<ms since start>_<attempt 0..99>.dat, created
// exclusively (never through an existing name or link) with mode 0600, and
// deleted when the storage ends.
//
// Handles are shared pointers; copies of a handle share one file until one of them
// writes or resizes, which gives that handle a file of its own (copy on write).
// read and size may be called from several threads; one handle object is used by
// one thread at a time. Every failure throws QRN::EXCEPTION::Exception.

#include <Basics/BasicsExport.h>
#include <Basics/CriticalSection.h>

#include <memory>
#include <string>

namespace QRN {
namespace Lumeno {

class BASICS_EXPORT DiskVectorInternal
{
public:
  // A new, empty storage with its own file; the only handle to it. A negative
  // element size is refused.
  static std::shared_ptr<DiskVectorInternal> create(int elementSize);

  int size();
  // Copies `number` elements from index `first` into `destination`. Nothing
  // happens for number 0; the range must lie within the count, and elements in
  // it must have been written.
  void read(void* destination, int first, int number);

  // Sets the count (not negative). The file keeps its length: elements past what
  // was written have no bytes until they are written.
  static void resize(std::shared_ptr<DiskVectorInternal>& handle, int newCount);
  // Stores `number` elements at index `first`; the range must lie within the
  // count (raise it with resize to append).
  static void write(std::shared_ptr<DiskVectorInternal>& handle, const void* source, int first,
                    int number);

  DiskVectorInternal(const DiskVectorInternal&) = delete;
  DiskVectorInternal& operator=(const DiskVectorInternal&) = delete;

protected:
  DiskVectorInternal();
  ~DiskVectorInternal();

  int elementSize;
  int count;
  std::wstring fileName;  // empty when no file belongs to the storage
  int file;               // descriptor, -1 when closed
  Threads::CriticalSection section;  // count, file access and the copy

private:
  // Gives the handle a storage of its own, copying the elements when it shares.
  static void make_unique(std::shared_ptr<DiskVectorInternal>& handle);
};

}  // namespace Lumeno
}  // namespace QRN
