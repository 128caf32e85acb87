#pragma once
// The exception family of ShapeKernel. Every failure of the kernel is one of these
// kinds, thrown by value; the message is a fixed English text. Catch
// GeometricException for the whole family, or QRN::EXCEPTION::Exception for every
// geometric and GIS library.

#include <ShapeKernel/ShapeKernelExport.h>

#include <Basics/Exception.h>

#include <set>
#include <string>

namespace QRN {
namespace EXCEPTION {

// A construction fails without a more specific kind; also the base of the family.
class SHAPEKERNEL_EXPORT GeometricException : public Exception
{
public:
  GeometricException();
  explicit GeometricException(const std::wstring& message);
};

// The fixed messages the kernel throws with.
SHAPEKERNEL_EXPORT extern const wchar_t* const kInvalidGeometryMessage;        // "Invalid geometric object"
SHAPEKERNEL_EXPORT extern const wchar_t* const kIncompatibleGeometryMessage;   // "Incompatible geometry"
SHAPEKERNEL_EXPORT extern const wchar_t* const kDegenerateGeometryMessage;     // "Geometric object is degenerate"
SHAPEKERNEL_EXPORT extern const wchar_t* const kEmptyIntersectionMessage;
SHAPEKERNEL_EXPORT extern const wchar_t* const kInvalidIntersectionMessage;
SHAPEKERNEL_EXPORT extern const wchar_t* const kConvergenceErrorMessage;
SHAPEKERNEL_EXPORT extern const wchar_t* const kSuperpositionMessage;
SHAPEKERNEL_EXPORT extern const wchar_t* const kOutofRangeMessage;             // "Latitude is out of range"
SHAPEKERNEL_EXPORT extern const wchar_t* const kGreaterThanDistMaxMessage;
SHAPEKERNEL_EXPORT extern const wchar_t* const kMinTrackManagerFailMessage;

// An operation on an invalid (null-object) handle, an invalid argument or result,
// or a MetricType a factory does not accept.
class SHAPEKERNEL_EXPORT InvalidGeometry : public GeometricException
{
public:
  explicit InvalidGeometry(const std::wstring& message = kInvalidGeometryMessage);
};

// An object of one metric where the other metric is required.
class SHAPEKERNEL_EXPORT IncompatibleGeometry : public GeometricException
{
public:
  explicit IncompatibleGeometry(const std::wstring& message = kIncompatibleGeometryMessage);
};

// An object that would have no extent (a line through two coincident points).
class SHAPEKERNEL_EXPORT DegenerateGeometry : public GeometricException
{
public:
  explicit DegenerateGeometry(const std::wstring& message = kDegenerateGeometryMessage);
};

class SHAPEKERNEL_EXPORT EmptyIntersection : public GeometricException
{
public:
  explicit EmptyIntersection(const std::wstring& message = kEmptyIntersectionMessage);
};

class SHAPEKERNEL_EXPORT InvalidIntersection : public GeometricException
{
public:
  explicit InvalidIntersection(const std::wstring& message = kInvalidIntersectionMessage);
};

// An iterative solver of the geodesy engine exhausted its rounds.
class SHAPEKERNEL_EXPORT ConvergenceError : public GeometricException
{
public:
  explicit ConvergenceError(const std::wstring& message = kConvergenceErrorMessage);
};

// The intersection of two overlying curves (infinitely many points) was asked for.
class SHAPEKERNEL_EXPORT Superposition : public GeometricException
{
public:
  explicit Superposition(const std::wstring& message = kSuperpositionMessage);
  // The index of the overlying part (a shape's boundary curve).
  Superposition(const std::wstring& message, int value) : GeometricException(message), m_value(value) {}
  // The curve throwers leave it at -1; copies keep it.
  int value() const { return m_value; }

private:
  int m_value = -1;
};

// A latitude above 90 or below -90 degrees.
class SHAPEKERNEL_EXPORT OutofRange : public GeometricException
{
public:
  explicit OutofRange(const std::wstring& message = kOutofRangeMessage);
};

// A geodesic longer than the engine's maximum, or a failed geodesic projection.
class SHAPEKERNEL_EXPORT GreaterThanDistMax : public GeometricException
{
public:
  explicit GreaterThanDistMax(const std::wstring& message = kGreaterThanDistMaxMessage);
};

// An operation without implementation; the message names the class and the
// operation joined by "::".
class SHAPEKERNEL_EXPORT NotImplemented : public GeometricException
{
public:
  explicit NotImplemented(const std::wstring& message);
  // The narrow text is widened byte by byte (ISO 8859-1).
  explicit NotImplemented(std::string message);
};

class SHAPEKERNEL_EXPORT MinTrackManagerFail : public GeometricException
{
public:
  explicit MinTrackManagerFail(const std::wstring& message = kMinTrackManagerFailMessage);
};

// The nearest point of a multi-curve is not unique; holds the indices of the
// equally near curves. Its message is empty.
class SHAPEKERNEL_EXPORT MultiCurveNearestPointException : public GeometricException
{
public:
  MultiCurveNearestPointException();
  MultiCurveNearestPointException(const MultiCurveNearestPointException& other);
  MultiCurveNearestPointException& operator=(const MultiCurveNearestPointException& other);
  ~MultiCurveNearestPointException() override;

  std::set<int> m_indices;
};

}  // namespace EXCEPTION
}  // namespace QRN
