#pragma once
// The one exception of the vector layer library. It carries no text: the
// library prints a short line on standard output before raising it (see the
// codes), and callers read the code.
//   1  a feature to save has no geometry or OGR refuses it; points of
//      different (or unsupported) coordinate dimension compared; a field type
//      outside FieldType declared for saving
//   2  an operation that is not available (exportToWKB, exportToESRIShapefile,
//      a surface from a loop of 3D curves)
//   3  no OGR driver opens the file
//   4  the output driver is not registered, or the output file or one of its
//      layers cannot be created
//   5  the points of a curve that must lie at one height differ in height by
//      more than the tolerance

#include <LayerStore/LayerStoreExport.h>

#include <Basics/Exception.h>

#include <cstdint>

namespace QRN {
namespace EXCEPTION {

class LAYERSTORE_EXPORT LayerStoreException : public Exception
{
public:
  enum Code : std::int32_t
  {
    SaveRefused = 1,
    NotAvailable = 2,
    CannotOpen = 3,
    CannotCreate = 4,
    HeightsDiffer = 5
  };

  explicit LayerStoreException(std::int32_t code = 0);
  LayerStoreException(const LayerStoreException& other);
  LayerStoreException& operator=(const LayerStoreException& other);
  ~LayerStoreException() override;

  std::int32_t code;
};

}  // namespace EXCEPTION
}  // namespace QRN
