#pragma once
// The kernel's exchange text format: a header line "ShapeKernel 1.0.0", then per
// object a kind line, its body lines and a "#" line. Fields are TAB-separated
// (runs of TABs count as one), numbers have 17 significant digits in the C
// locale, the metric word is "euc" or "ell" and "undef" stands for a body
// without valid geometry. Curves are written as the curve text lines of Shape2D.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/Line2D.h>
#include <ShapeKernel/MultiShape2D.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/Shape2D.h>

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace QRN {
namespace ShapeKernel {

// What a text along a line carries besides its text; the kernel only keeps it.
struct SHAPEKERNEL_EXPORT iTextCharacteristics
{
  std::string name;
  std::int32_t int1 = 0;
  std::int32_t int2 = 0;
  std::int32_t int3 = 0;
  std::int32_t int4 = 0;
  double real = 0.0;
  bool flag = false;
};

// One item of the format: a tagged value holding one object of any kind.
class SHAPEKERNEL_EXPORT Object
{
public:
  enum Kind : std::int32_t
  {
    None = 0,
    ShapeKind = 1,
    CurveKind = 2,
    PointKind = 3,
    LineKind = 4,
    TextKind = 5,
    MultiTextKind = 6,
    MultiShapeKind = 7
  };

  Object() = default;
  explicit Object(const Shape2D& shape);
  explicit Object(const Curve2D& curve);
  explicit Object(const Point2D& point);
  explicit Object(const Line2D& line);
  explicit Object(const MultiShape2D& multishape);
  // A text at a point; the narrow text is widened byte by byte.
  Object(const Point2D& point, const std::string& text);
  Object(const Point2D& point, const std::wstring& text);
  // A text along a line.
  Object(const Line2D& line, const std::string& text, const iTextCharacteristics& characteristics);
  Object(const Line2D& line, const std::wstring& text, const iTextCharacteristics& characteristics);

  std::int32_t kind() const { return m_kind; }
  bool isShape() const { return m_kind == ShapeKind; }
  bool isCurve() const { return m_kind == CurveKind; }
  bool isPoint() const { return m_kind == PointKind; }
  bool isLine() const { return m_kind == LineKind; }
  bool isText() const { return m_kind == TextKind; }
  bool isMultiText() const { return m_kind == MultiTextKind; }
  bool isMultiShape() const { return m_kind == MultiShapeKind; }
  bool isIShape() const { return m_kind == ShapeKind || m_kind == MultiShapeKind; }

  // The fields whatever the kind (their defaults when it differs).
  Shape2D toShape() const { return m_shape; }
  Curve2D toCurve() const { return m_curve; }
  Point2D toPoint() const { return m_point; }
  Line2D toLine() const { return m_line; }
  MultiShape2D toMultiShape() const { return m_multishape; }
  // The multi-shape for kind 7, else the shape.
  const IShape2D& toIShape() const;
  std::wstring toTextW() const { return m_text; }
  std::string toText() const;
  iTextCharacteristics getTextCharacteristics() const { return m_characteristics; }

private:
  Curve2D m_curve;
  Shape2D m_shape;
  Point2D m_point;
  Line2D m_line;
  MultiShape2D m_multishape;
  std::wstring m_text;
  iTextCharacteristics m_characteristics;
  std::int32_t m_kind = None;
};

// Writes the header and the objects; the stream keeps precision 17. A text or a
// name the reader would not give back unchanged (empty; a TAB or a line break in
// a point's text or in a name; a leading, trailing or doubled TAB in a text along
// a line) throws GeometricException before anything of that object is written.
SHAPEKERNEL_EXPORT void exportOnStream(std::ostream& out, const std::vector<Object>& objects);
SHAPEKERNEL_EXPORT void exportOnStream(std::ostream& out, const Object& object);
// Appends the objects read to `objects` (an exception leaves those read before).
// Lines that start no object are skipped; an object cut off by the end of the
// input is dropped. A body line lacking a field throws std::out_of_range.
SHAPEKERNEL_EXPORT void importFromStream(std::istream& in, std::vector<Object>& objects);
// The first object; std::out_of_range when there is none.
SHAPEKERNEL_EXPORT Object importFromStream(std::istream& in);
// GeometricException "Error: file <path> could not be opened" when the file
// cannot be created.
SHAPEKERNEL_EXPORT void exportOnFile(const std::wstring& path, const std::vector<Object>& objects);
SHAPEKERNEL_EXPORT void exportOnFile(const std::string& path, const std::vector<Object>& objects);
SHAPEKERNEL_EXPORT void exportOnFile(const std::wstring& path, const Object& object);
// A bare std::exception when the file cannot be opened.
SHAPEKERNEL_EXPORT void importFromFile(const std::wstring& path, std::vector<Object>& objects);
SHAPEKERNEL_EXPORT void importFromFile(const std::string& path, std::vector<Object>& objects);
SHAPEKERNEL_EXPORT Object importFromFile(const std::wstring& path);

namespace details {

// The line split at TABs, runs of TABs one separator, no empty tokens.
SHAPEKERNEL_EXPORT std::vector<std::string> tabTokens(const std::string& line);
// A number of the format: the whole prefix std::from_chars reads, in the C
// locale whatever LC_NUMERIC says; 0 when none (as atof and atoi).
SHAPEKERNEL_EXPORT double parseDouble(const std::string& text);
SHAPEKERNEL_EXPORT int parseInt(const std::string& text);
// Paths: narrow ones are UTF-8, wide ones code points.
SHAPEKERNEL_EXPORT std::wstring widePath(const std::string& path);
SHAPEKERNEL_EXPORT std::string narrowPath(const std::wstring& path);
// GeometricException "Error: file <path> could not be opened".
[[noreturn]] SHAPEKERNEL_EXPORT void throwCannotOpen(const std::wstring& path);

}  // namespace details

}  // namespace ShapeKernel
}  // namespace QRN
