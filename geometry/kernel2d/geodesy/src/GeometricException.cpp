/*
 * Defines the message texts and the constructors of the kernel's geometric exceptions. A message
 * given to one of the specific types passes unchanged through GeometricException to Exception,
 * which receives it as a wide string. Narrow text is accepted by NotImplemented alone and is
 * widened on the way.
 */
#include <ShapeKernel/GeometricException.h>

#include <Basics/Utility.h>

namespace QRN {
namespace EXCEPTION {

// The constructors below do not read these texts themselves; they use the message they are given.
// Pointers to literals are set before any dynamic initialisation, so code run by another file's
// static initialisers can already use them.
const wchar_t* const kInvalidGeometryMessage = L"Invalid geometric object";
const wchar_t* const kIncompatibleGeometryMessage = L"Incompatible geometry";
const wchar_t* const kDegenerateGeometryMessage = L"Geometric object is degenerate";
const wchar_t* const kEmptyIntersectionMessage =
  L"Geometric objects are expected to intersect but their intersection is empty";
const wchar_t* const kInvalidIntersectionMessage = L"Geometric algorithm can't find an intersection";
const wchar_t* const kConvergenceErrorMessage = L"Geometric algorithm can't converge to a solution";
const wchar_t* const kSuperpositionMessage = L"Intersection between overlying objects requested";
const wchar_t* const kOutofRangeMessage = L"Latitude is out of range";
const wchar_t* const kGreaterThanDistMaxMessage =
  L"Segment longer than the maximum allowed by the geodesic model";
const wchar_t* const kMinTrackManagerFailMessage = L"Error in minimum track computation";

GeometricException::GeometricException() = default;
GeometricException::GeometricException(const std::wstring& message) : Exception(message) {}

InvalidGeometry::InvalidGeometry(const std::wstring& message) : GeometricException(message) {}
IncompatibleGeometry::IncompatibleGeometry(const std::wstring& message) : GeometricException(message) {}
DegenerateGeometry::DegenerateGeometry(const std::wstring& message) : GeometricException(message) {}
EmptyIntersection::EmptyIntersection(const std::wstring& message) : GeometricException(message) {}
InvalidIntersection::InvalidIntersection(const std::wstring& message) : GeometricException(message) {}
ConvergenceError::ConvergenceError(const std::wstring& message) : GeometricException(message) {}
Superposition::Superposition(const std::wstring& message) : GeometricException(message) {}
OutofRange::OutofRange(const std::wstring& message) : GeometricException(message) {}
GreaterThanDistMax::GreaterThanDistMax(const std::wstring& message) : GeometricException(message) {}
NotImplemented::NotImplemented(const std::wstring& message) : GeometricException(message) {}
// Delegates to the wide constructor, so the base is still set up in one place and the conversion
// happens before it runs.
NotImplemented::NotImplemented(std::string message)
  : NotImplemented(QRN::Utility::stringToWString(message))
{
}
MinTrackManagerFail::MinTrackManagerFail(const std::wstring& message) : GeometricException(message) {}

// No constructor defined here takes a message. The copy operations go member by member, so a new
// member is carried along without a change here.
MultiCurveNearestPointException::MultiCurveNearestPointException() = default;
MultiCurveNearestPointException::MultiCurveNearestPointException(const MultiCurveNearestPointException& other)
  = default;
MultiCurveNearestPointException& MultiCurveNearestPointException::operator=(
  const MultiCurveNearestPointException& other) = default;
MultiCurveNearestPointException::~MultiCurveNearestPointException() = default;

}  // namespace EXCEPTION
}  // namespace QRN
