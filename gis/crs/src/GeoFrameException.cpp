/*
 * Carries one 32-bit error code in a thrown exception; copying and destruction are defined here
 * with their default behaviour.
 */
#include <GeoFrame/GeoFrameException.h>

namespace QRN {
namespace EXCEPTION {

GeoFrameException::GeoFrameException(std::int32_t value) : code(value) {}

GeoFrameException::GeoFrameException(const GeoFrameException& other) = default;

GeoFrameException& GeoFrameException::operator=(const GeoFrameException& other) = default;

GeoFrameException::~GeoFrameException() = default;

}  // namespace EXCEPTION
}  // namespace QRN
