#pragma once
// The exception of the coordinate-system library: the exception base plus a
// signed 32-bit code. GeoFrame throws it with an empty message; callers read the
// code.
//   1  a coordinate outside a conversion's domain, or a failed transformation
//   2  a projection cannot be set up, applied or inverted
//   4  no geoid undulation or grid value at a position
//   5  a definition cannot be built (code, WKT, URN, projection text, data file)
//   6  initialisation failed
//   7  a direction or bearing cannot be computed
//   10 an outside geoid component failed

#include <Basics/Exception.h>
#include <GeoFrame/GeoFrameExport.h>

#include <cstdint>

namespace QRN {
namespace EXCEPTION {

class GEOFRAME_EXPORT GeoFrameException : public Exception
{
public:
  enum Code : std::int32_t
  {
    ConversionFailed = 1,
    ProjectionFailed = 2,
    NoUndulation = 4,
    BadDefinition = 5,
    InitialisationFailed = 6,
    DirectionFailed = 7,
    GeoidComponentFailed = 10
  };

  explicit GeoFrameException(std::int32_t code = 0);
  GeoFrameException(const GeoFrameException& other);
  GeoFrameException& operator=(const GeoFrameException& other);
  ~GeoFrameException() override;

  std::int32_t getCode() const { return code; }

private:
  std::int32_t code;
};

}  // namespace EXCEPTION
}  // namespace QRN
