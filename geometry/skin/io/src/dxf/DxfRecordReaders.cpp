// The DXF record readers: each kind's groups into its fields. Counts in the
// file check what was read and size nothing; a closed LWPOLYLINE drops its
// last vertex only when it repeats the first.

#include "DxfNumbers.h"
#include "DxfRecords.h"

#include <cmath>

// Turns the group code / value pairs of one record into the fields that build later takes. A
// reader walks the groups in file order and passes the codes it knows to a GroupReader over its
// Fields; other codes are ignored. One malformed number sets f.bad, which stays set and makes the
// record unusable, while f.why holds a more exact reason for the skip message where there is one.
// Points, knots, weights and faces are appended, so a record needs a fresh Fields. The readers
// work on the record alone, except readPolyline, which takes further records from the input.
std::string dxfTrimmed(const std::string& text)
{
  const char* begin = text.data();
  const char* end = begin + text.size();
  // The call moves begin and end inwards before the string is made from them; blank text gives an
  // empty string.
  return DxfNumbers::trimmed(begin, end) ? std::string(begin, end) : std::string();
}

// The whole value as a finite number.
bool dxfNumber(const std::string& text, double& value)
{
  return DxfNumbers::number(text.data(), text.data() + text.size(), value);
}

// Stricter than the check made by next, which takes any number: "1.0" passes there for group 70
// but is no integer here, so it makes the record unusable.
bool dxfInteger(const std::string& text, long long& value)
{
  return DxfNumbers::integer(text.data(), text.data() + text.size(), value);
}

// The codes whose values DXF defines as numbers.
namespace {

// Group values into the fields; a bad number makes the record unusable.
struct GroupReader
{
  DXFReader::Fields& f;
  bool number(const std::string& v, double& out)
  {
    if (!dxfNumber(v, out))
      f.bad = true;
    // Tells whether all values so far were good, not just this one: after one bad value the
    // callers' "&& g.number(...)" tests stay false and nothing more is stored.
    return !f.bad;
  }
  bool integer(const std::string& v, long long& out)
  {
    if (!dxfInteger(v, out))
      f.bad = true;
    return !f.bad;
  }
  // Codes 10..13, 20..23, 30..33 into the four points, 210/220/230 into the
  // extrusion; true when the code was one of them.
  bool point(int code, const std::string& v)
  {
    // The last digit picks the point and the tens pick the axis: 21 sets p[1].y, 33 sets p[3].z.
    // Codes such as 14 or 39 fall through to the caller.
    if (code >= 10 && code <= 33 && code % 10 <= 3) {
      double x = 0;
      number(v, x);
      QRNReal3D& q = f.p[code % 10];
      (code < 20 ? q.x : code < 30 ? q.y : q.z) = x;
      if (code % 10 == 3)
        f.haveFourth = true;
      return true;
    }
    if (code == 210 || code == 220 || code == 230) {
      double x = 0;
      number(v, x);
      (code == 210 ? f.extrusion.x : code == 220 ? f.extrusion.y : f.extrusion.z) = x;
      return true;
    }
    return false;
  }
};

}  // namespace
bool DXFReader::read3DFace(const DxfRecord& r, Fields& f)
{
  GroupReader g{f};
  for (const auto& [code, value] : r.groups)
    g.point(code, value);
  // A triangle repeats its third corner, so p always holds four set corners for the face.
  if (!f.haveFourth)
    f.p[3] = f.p[2];
  return !f.bad;
}

bool DXFReader::readSolid(const DxfRecord& r, Fields& f)
{
  GroupReader g{f};
  // point has to see the code first: it stores the coordinate and returns true, which leaves only
  // unclaimed codes to the test for 39.
  for (const auto& [code, value] : r.groups)
    if (!g.point(code, value) && code == 39)
      g.number(value, f.thickness);
  if (!f.haveFourth)
    f.p[3] = f.p[2];
  return !f.bad;
}

bool DXFReader::readArc(const DxfRecord& r, Fields& f)
{
  GroupReader g{f};
  for (const auto& [code, value] : r.groups) {
    if (g.point(code, value))
      continue;
    if (code == 39)
      g.number(value, f.thickness);
    else if (code == 40)
      g.number(value, f.radius);
    else if (code == 50)
      g.number(value, f.start);
    else if (code == 51)
      g.number(value, f.end);
  }
  return !f.bad;
}

bool DXFReader::readCircle(const DxfRecord& r, Fields& f)
{
  // A circle has no groups 50 and 51, so start and end keep the values Fields gives them.
  return readArc(r, f);
}

bool DXFReader::readEllipse(const DxfRecord& r, Fields& f)
{
  GroupReader g{f};
  for (const auto& [code, value] : r.groups) {
    if (g.point(code, value))
      continue;
    // The same codes differ by kind: 40 is a radius for ARC but the axis ratio here, and 41 and 42
    // are parameters in radians where ARC has degrees in 50 and 51. The end of the major axis
    // arrives as group 11, in p[1].
    if (code == 40)
      g.number(value, f.ratio);
    else if (code == 41)
      g.number(value, f.start);
    else if (code == 42)
      g.number(value, f.end);
  }
  return !f.bad;
}

bool DXFReader::readLine(const DxfRecord& r, Fields& f)
{
  // The end point is group 11, 21, 31 and lands in p[1]; copying p[2] to p[3] does not touch it.
  return readSolid(r, f);
}

bool DXFReader::readPoint(const DxfRecord& r, Fields& f)
{
  return readSolid(r, f);
}

// Vertices as they come (10 starts one); the count of group 90 only checks.
bool DXFReader::readLwPolyline(const DxfRecord& r, Fields& f)
{
  GroupReader g{f};
  // -1 stands for no count given, and then any number of vertices passes.
  long long count = -1;
  for (const auto& [code, value] : r.groups) {
    double x = 0;
    if (code == 90)
      g.integer(value, count);
    else if (code == 70)
      g.integer(value, f.flags);
    else if (code == 38)
      g.number(value, f.elevation);
    else if (code == 39)
      g.number(value, f.thickness);
    else if (code == 10 && g.number(value, x))
      f.points.emplace_back(x, 0.0, 0.0);
    else if (code == 20 && g.number(value, x)) {
      // A y before any x has no vertex to belong to.
      if (f.points.empty())
        return false;
      f.points.back().y = x;
    } else if (code >= 210 && code <= 230)
      g.point(code, value);
  }
  if (!f.bad && count >= 0 && static_cast<std::size_t>(count) != f.points.size())
    f.why = std::to_string(f.points.size()) + " vertices where its count (group 90) says " + std::to_string(count);
  if (f.bad || f.points.empty() || (count >= 0 && static_cast<std::size_t>(count) != f.points.size()))
    return false;
  // With more than one vertex only, so a closed outline never loses its sole point. The comparison
  // is exact: (0,0) (4,0) (4,3) (0,0) becomes three vertices, while a last point slightly off the
  // first stays.
  if ((f.flags & 1) && f.points.size() > 1) {
    const QRNReal3D d = f.points.back() - f.points.front();
    if (d.x == 0.0 && d.y == 0.0)
      f.points.pop_back();
  }
  return true;
}

bool DXFReader::readSpline(const DxfRecord& r, Fields& f)
{
  GroupReader g{f};
  long long count = -1;
  for (const auto& [code, value] : r.groups) {
    double x = 0;
    if (code == 73)
      g.integer(value, count);
    else if (code == 71)
      g.integer(value, f.degree);
    else if (code == 40 && g.number(value, x))
      f.knots.push_back(x);
    else if (code == 41 && g.number(value, x))
      f.weights.push_back(x);
    else if (code == 10 && g.number(value, x))
      f.points.emplace_back(x, 0.0, 0.0);
    else if ((code == 20 || code == 30) && g.number(value, x)) {
      if (f.points.empty())
        return false;
      (code == 20 ? f.points.back().y : f.points.back().z) = x;
    }
  }
  if (!f.bad && count >= 0 && static_cast<std::size_t>(count) != f.points.size())
    f.why = std::to_string(f.points.size()) + " control points where its count (group 73) says " + std::to_string(count);
  if (f.bad || f.points.size() < 2 || (count >= 0 && static_cast<std::size_t>(count) != f.points.size()))
    return false;
  // Only a lower bound that ignores the degree: 4 control points need at least 5 knots to pass.
  // Whether knots and degree make a curve is left to spline.
  if (f.knots.size() <= f.points.size()) {
    f.why = "fewer knots than a curve of its control points needs";
    return false;
  }
  // No weights at all is accepted; otherwise there must be one per control point.
  if (!f.weights.empty() && f.weights.size() != f.points.size()) {
    f.why = "a weight count other than its control points'";
    return false;
  }
  return true;
}

bool DXFReader::readInsert(const DxfRecord& r, Fields& f)
{
  GroupReader g{f};
  for (const auto& [code, value] : r.groups) {
    if (code == 2)
      f.block = dxfTrimmed(value);
    else if (code >= 10 && code <= 30 && code % 10 == 0)
      g.point(code, value);
    else if (code >= 210 && code <= 230)
      g.point(code, value);
    else if (code == 41)
      g.number(value, f.scale.x);
    else if (code == 42)
      g.number(value, f.scale.y);
    else if (code == 43)
      g.number(value, f.scale.z);
    else if (code == 50)
      g.number(value, f.start);
    else if (code == 70)
      g.integer(value, f.columns);
    else if (code == 71)
      g.integer(value, f.rows);
    else if (code == 44)
      g.number(value, f.columnSpacing);
    else if (code == 45)
      g.number(value, f.rowSpacing);
  }
  // An array beyond ten thousand copies is taken for a damaged record.
  const bool usable = !f.bad && f.rows >= 1 && f.columns >= 1 && f.rows <= 10000 && f.columns <= 10000 &&
                      f.rows * f.columns <= 10000;
  // After a bad number the counts may not be the file's, so f.why stays empty and the caller uses
  // its general text.
  if (!usable && !f.bad)
    f.why = "an array of " + std::to_string(f.rows) + " x " + std::to_string(f.columns) + " copies";
  // Each count is bounded before the two are multiplied, so the product cannot overflow: 200 x 50
  // passes, 101 x 100 does not. reportOutside multiplies them again and relies on this.
  return usable;
}

bool DXFReader::readVertex(const DxfRecord& r, Fields& f)
{
  GroupReader g{f};
  QRNReal3D p;
  std::vector<long long> face;
  for (const auto& [code, value] : r.groups) {
    double x = 0;
    long long index = 0;
    if ((code == 10 || code == 20 || code == 30) && g.number(value, x))
      (code == 10 ? p.x : code == 20 ? p.y : p.z) = x;
    else if (code >= 71 && code <= 74 && g.integer(value, index))
      face.push_back(index);
  }
  if (f.bad)
    return false;
  // Any of groups 71 to 74 makes the record a face, and its own point is dropped. The indices stay
  // as written, sign included, as DXF marks an invisible edge with a negative one.
  if (face.empty())
    f.points.push_back(p);
  else
    f.faces.push_back(face);
  return true;
}

bool DXFReader::readPolyline(const DxfRecord& r, Fields& f)
{
  GroupReader g{f};
  for (const auto& [code, value] : r.groups) {
    if (code == 39)
      g.number(value, f.thickness);
    else if (code == 70)
      g.integer(value, f.flags);
    else if (code == 30)
      g.number(value, f.elevation);
    else if (code >= 210 && code <= 230)
      g.point(code, value);
  }
  int code = 0;
  std::string value;
  while (next(code, value)) {
    if (code != 0)
      continue;
    const std::string name = dxfTrimmed(value);
    if (name != "VERTEX" && name != "SEQEND") {
      // No SEQEND: the record is the next entity's.
      pushBack(code, value);
      break;
    }
    DxfRecord vertex{name, {}};
    // readRecord comes first so that the groups of SEQEND are consumed too, before the loop ends.
    if (!readRecord(vertex) || name == "SEQEND")
      break;
    // The result can be ignored because f.bad is tested after the loop. Reading on past a bad
    // vertex keeps the remaining VERTEX records from being met as entities.
    readVertex(vertex, f);
  }
  if (f.bad)
    return false;
  // Flag 64 marks a polyface mesh, which brings its own faces. Otherwise all points form one face
  // with indices from 1, as in the file: three points give {1, 2, 3}.
  if (!(f.flags & 64) && !f.points.empty()) {
    std::vector<long long> all;
    for (std::size_t i = 1; i <= f.points.size(); ++i)
      all.push_back(static_cast<long long>(i));
    f.faces = {all};
  }
  return true;
}

