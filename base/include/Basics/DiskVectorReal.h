#pragma once
// The storage behind a DiskVectorInternal handle: it owns the temporary file.

#include <Basics/BasicsExport.h>
#include <Basics/DiskVectorInternal.h>

namespace QRN {
namespace Lumeno {

class BASICS_EXPORT DiskVectorReal : public DiskVectorInternal
{
public:
  // Creates the file; throws when no file can be created.
  explicit DiskVectorReal(int elementSize);
  // Closes and deletes the file.
  ~DiskVectorReal();

  // Creates an empty file exclusively, trying attempt numbers 0 to 99; throws
  // "Error creating temporary file in DiskVectorInternal" when all fail.
  void openTemporaryFile();
  // Closes and deletes the file; later reads and writes fail.
  void closeTemporaryFile();
};

}  // namespace Lumeno
}  // namespace QRN
