// Curve text lines and curve files: one curve per line, keyword and numbers
// after TABs, 17 significant digits in the C locale.
#include <ShapeKernel/Shape2D.h>

#include <ShapeKernel/Arc2D.h>
#include <ShapeKernel/ArcLocus2D.h>
#include <ShapeKernel/Exchange.h>
#include <ShapeKernel/Factories.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/MovingSpiral2D.h>
#include <ShapeKernel/PointEllipsoidic2D.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/PolyLine2D.h>
#include <ShapeKernel/SegLocus2D.h>
#include <ShapeKernel/WindSpiral2D.h>

#include <Basics/FileUtility.h>
#include <Basics/Utility.h>

#include <charconv>
#include <cmath>
#include <exception>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <locale>
#include <ostream>
#include <sstream>

namespace QRN {
namespace ShapeKernel {

namespace {

// Puts a TAB before each value, so fields can follow the keyword or one another with no separator
// left at the line's end. Precision and locale are those of the stream passed in.
void curveFields(std::ostream& out, std::initializer_list<double> values)
{
  for (const double value : values)
    out << '\t' << value;
}

void curvePointFields(std::ostream& out, const Point2D& p)
{
  const QRNReal2D c = p.coord();
  curveFields(out, {c.x, c.y});
}

// Writes the keyword, then the numbers in the order in which createCurveFromData indexes them, so
// a change of order here must be made there too. A kind without a keyword ends in an exception.
void writeCurveLine(std::ostream& out, const Curve2D& curve)
{
  // A buffer curve has no line.
  if (curve.isBufferCurve())
    throw std::exception();
  if (!curve.isValid())
    throw QRN::EXCEPTION::InvalidGeometry();
  if (curve.isSegment()) {
    out << "seg";
    curvePointFields(out, curve.startPoint());
    curvePointFields(out, curve.endPoint());
  } else if (curve.isArc()) {
    const Arc2D a = curve.toArc();
    out << "arc";
    curvePointFields(out, a.centerPoint());
    // After the centre's x and y at 0 and 1, the radius lands at index 2, the start angle at 3 and
    // the sweep at 4.
    curveFields(out, {a.radius(), a.startAngle(), a.sweepAngle()});
  } else if (curve.isWindSpiral()) {
    const WindSpiral2D w = curve.toWindSpiral();
    out << "wind";
    curvePointFields(out, w.centerPoint());
    curveFields(out, {w.centerDir().azimuth(), w.theta0(), w.theta1(), w.radius(), w.delayAngle()});
  } else if (curve.isMovingSpiral()) {
    const MovingSpiral2D m = curve.toMovingSpiral();
    out << "moving";
    curvePointFields(out, m.centerPoint());
    curveFields(out, {m.centerDir().azimuth(), m.radius(), m.windEffectRatio(), m.theta0(), m.theta1()});
  } else if (curve.isSegLocus()) {
    const SegLocus2D l = curve.toSegLocus();
    out << "segloc";
    curvePointFields(out, l.nominalStartPoint());
    // Each distance follows its own end point, which puts the two at indices 2 and 5 of the
    // record.
    curveFields(out, {l.distStartPoint()});
    curvePointFields(out, l.nominalEndPoint());
    curveFields(out, {l.distEndPoint()});
  } else if (curve.isArcLocus()) {
    const ArcLocus2D l = curve.toArcLocus();
    out << "arcloc";
    curvePointFields(out, l.nominalCenterPoint());
    curveFields(out, {l.nominalRadius(), l.nominalStartAngle(), l.nominalSweepAngle(), l.distStartPoint(),
                      l.distEndPoint()});
  } else if (curve.isPolyLine()) {
    const std::vector<Point2D> points = curve.toPolyLine().getPoints();
    // The vertex count goes first, because a polyline is the one kind whose line has no fixed
    // length: 3 vertices give the count and 6 coordinates.
    out << "polyline\t" << static_cast<unsigned long>(points.size());
    for (const Point2D& p : points)
      curvePointFields(out, p);
  } else if (curve.isRhumbLine()) {
    out << "rhumb";
    curvePointFields(out, curve.startPoint());
    curvePointFields(out, curve.endPoint());
  } else {
    throw std::exception();
  }
  // The line end belongs to the curve's text; printCurvesOnStream relies on it when it strips the
  // last one.
  out << std::endl;
}

// The next white-space token wholly as a T (a leading '+' allowed);
// InvalidGeometry when the line ends or the token is not wholly a number.
template <class T>
T readCurveToken(std::stringstream& in)
{
  std::string token;
  if (!(in >> token))
    throw QRN::EXCEPTION::InvalidGeometry();
  const char* first = token.data();
  const char* last = first + token.size();
  // std::from_chars takes no leading plus sign, so it is stepped over. A lone "+" then leaves an
  // empty range, which fails below.
  if (first != last && *first == '+')
    ++first;
  T value = 0;
  const std::from_chars_result r = std::from_chars(first, last, value);
  // Both tests are needed: ec catches a token that is no number or is out of range, ptr one that
  // only begins as a number, such as "12abc", or "3.0" read as a count.
  if (r.ec != std::errc() || r.ptr != last)
    throw QRN::EXCEPTION::InvalidGeometry();
  return value;
}

double readCurveNumber(std::stringstream& in)
{
  const double value = readCurveToken<double>(in);
  // std::from_chars accepts "inf" and "nan" as doubles, so they are turned away here, before they
  // can become coordinates, angles or radii.
  if (!std::isfinite(value))
    throw QRN::EXCEPTION::InvalidGeometry();
  return value;
}

long long readCurveCount(std::stringstream& in)
{
  return readCurveToken<long long>(in);
}

// How many numbers follow a keyword of fixed length. 0 stands both for "polyline", which carries
// its own count, and for an unknown keyword, so callers must tell these two apart themselves.
std::size_t curveNumberCount(const std::string& keyword)
{
  if (keyword == "seg" || keyword == "rhumb")
    return 4;
  if (keyword == "arc")
    return 5;
  if (keyword == "segloc")
    return 6;
  if (keyword == "arcloc" || keyword == "wind" || keyword == "moving")
    return 7;
  return 0;
}

std::ofstream openCurveFile(const std::wstring& path)
{
  std::ofstream out(std::filesystem::path(details::narrowPath(path)));
  if (!out)
    details::throwCannotOpen(path);
  out.imbue(std::locale::classic());
  out.precision(17);
  return out;
}

// True for the plane, false for the ellipsoid. Only the all-lower and all-upper spellings are
// known; "Euc" throws.
bool curveFileMetric(const std::string& metric)
{
  if (metric == "euc" || metric == "EUC")
    return true;
  if (metric == "ell" || metric == "ELL")
    return false;
  throw std::exception();
}

std::vector<Shape2D::CurveRecord> readCurveFileRecords(const std::wstring& path, const std::string& metric, bool& euclidean)
{
  std::ifstream in(std::filesystem::path(details::narrowPath(path)));
  if (!in)
    throw std::exception();
  // The curve lines do not say which metric their coordinates are in, so the caller has to name it
  // and gets it back as a flag for createCurveFromData.
  euclidean = curveFileMetric(metric);
  return Shape2D::readCurvesFromStream(in);
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const Curve2D& curve)
{
  out.precision(17);
  // The line is built apart from out, so the caller's locale and number format do not reach the
  // digits, and a curve that throws leaves no half-written line. The precision set on out stays at
  // 17 afterwards.
  std::ostringstream line;
  line.imbue(std::locale::classic());
  line.precision(17);
  writeCurveLine(line, curve);
  out << line.str();
  return out;
}

void Shape2D::printCurvesOnStream(const std::vector<Curve2D>& curves, std::ostream& out)
{
  for (std::size_t i = 0; i < curves.size(); ++i) {
    std::ostringstream line;
    line << curves[i];
    std::string text = line.str();
    // The last curve loses its line end, so that the shape-list writer can add its own before the
    // "#" separator. The text is never empty here, as each written line ends with one.
    if (i + 1 == curves.size())
      text.pop_back();
    out << text;
  }
}

// Numbers beyond those the keyword calls for are ignored. A known keyword with a missing or
// malformed number throws, while a blank line or unknown keyword gives "NONE".
Shape2D::CurveRecord Shape2D::readCurveFromStream(std::stringstream& line)
{
  std::string keyword;
  line >> keyword;
  CurveRecord record(keyword, {});
  if (const std::size_t n = curveNumberCount(keyword)) {
    for (std::size_t i = 0; i < n; ++i)
      record.second.push_back(readCurveNumber(line));
  } else if (keyword == "polyline") {
    const long long count = readCurveCount(line);
    record.second.push_back(static_cast<double>(count));
    // Each vertex is read before the next is asked for: a count the line does
    // not hold fails at the line's end.
    for (long long i = 0; i < count; ++i) {
      record.second.push_back(readCurveNumber(line));
      record.second.push_back(readCurveNumber(line));
    }
  } else {
    // Only a "#" standing alone as the first token separates groups: "# text" does, "#text" is an
    // unknown keyword.
    record.first = keyword == "#" ? "#" : "NONE";
  }
  return record;
}

std::vector<Shape2D::CurveRecord> Shape2D::readCurvesFromStream(std::istream& in)
{
  std::vector<CurveRecord> records;
  std::string text;
  while (std::getline(in, text)) {
    std::stringstream line(text);
    CurveRecord record = readCurveFromStream(line);
    // Blank and unknown lines are dropped here; "#" records are kept, since the grouping in
    // createCurveFromData needs them.
    if (record.first != "NONE")
      records.push_back(std::move(record));
  }
  return records;
}

Curve2D Shape2D::createCurveFromData(const CurveRecord& record, bool euclidean)
{
  const std::string& k = record.first;
  const std::vector<double>& d = record.second;
  const auto point = [euclidean](double x, double y) {
    return euclidean ? Point2D(PointEuclidean2D(x, y)) : Point2D(PointEllipsoidic2D(x, y));
  };
  const std::size_t n = curveNumberCount(k);
  // A "#" or "NONE" record ends here too, so separators must be taken out before this is called.
  if (n == 0 && k != "polyline")
    throw QRN::EXCEPTION::GeometricException(L"");
  // Records may also come from a caller and not from the reader, so the length is checked before
  // any index is used. A polyline needs at least its count at this point.
  if (d.size() < (n == 0 ? 1 : n))
    throw QRN::EXCEPTION::InvalidGeometry();
  if (k == "seg")
    return Curve2D(makeSegment(point(d[0], d[1]), point(d[2], d[3])));
  if (k == "rhumb")
    return Curve2D(makeRhumbLine(point(d[0], d[1]), point(d[2], d[3])));
  // An arc turns once at most; a file's sweep of millions of turns would keep
  // the arc loci's sampling (and the ellipsoidal arc's reduction) busy for good.
  if ((k == "arc" || k == "arcloc") && std::fabs(d[4]) > 360.0)
    throw QRN::EXCEPTION::InvalidGeometry();
  if (k == "arc")
    return Curve2D(makeArc(makeLine(point(d[0], d[1]), d[3]), d[2], d[4]));
  if (k == "segloc")
    return Curve2D(makeSegLocus(point(d[0], d[1]), point(d[3], d[4]), d[2], d[5]));
  if (k == "arcloc")
    return Curve2D(makeArcLocus(makeLine(point(d[0], d[1]), d[3]), d[2], d[4], d[5], d[6]));
  if (k == "wind")
    return Curve2D(makeWindSpiral(makeLine(point(d[0], d[1]), d[2]), d[3], d[4], d[5], d[6]));
  if (k == "moving")
    return Curve2D(makeMovingSpiral(makeLine(point(d[0], d[1]), d[2]), d[3], d[4], d[5], d[6]));
  // polyline
  const double count = d[0];
  // Written as a negation so that a NaN count is refused as well. A count of 3 needs 1 + 2 * 3 = 7
  // numbers; vertex 2 then takes d[5] and d[6].
  if (!(count < 1e9) || static_cast<double>(d.size()) < 1 + 2 * std::trunc(count))
    throw QRN::EXCEPTION::InvalidGeometry();
  std::vector<Point2D> vertices;
  for (long long i = 0; i < static_cast<long long>(count); ++i)
    vertices.push_back(point(d[1 + 2 * i], d[2 + 2 * i]));
  return Curve2D(makePolyLine(vertices));
}

// Starts a new group at each "#". A leading, trailing or repeated separator yields no empty group.
std::vector<std::vector<Curve2D>> Shape2D::createCurveFromData(const std::vector<CurveRecord>& records, bool euclidean)
{
  std::vector<std::vector<Curve2D>> groups;
  std::vector<Curve2D> group;
  for (const CurveRecord& r : records) {
    if (r.first == "#") {
      if (!group.empty())
        groups.push_back(std::move(group));
      // A moved-from vector has no specified content, so it is emptied before it collects the next
      // group.
      group.clear();
    } else {
      group.push_back(createCurveFromData(r, euclidean));
    }
  }
  // The last group has no separator after it and is added here.
  if (!group.empty())
    groups.push_back(std::move(group));
  return groups;
}

void Shape2D::printOnFile(std::wstring path) const
{
  // Checked before the file is opened, because opening truncates it: an invalid shape leaves an
  // existing file as it was.
  if (!isValid())
    throw QRN::EXCEPTION::InvalidGeometry();
  std::ofstream out = openCurveFile(path);
  printCurvesOnStream(getBoundary(), out);
}

void Shape2D::printOnFile(std::string path) const
{
  printOnFile(details::widePath(path));
}

void Shape2D::printOnFile(const wchar_t* path) const
{
  // A wide string literal picks this overload, not the std::wstring one, and so goes through
  // exportOnFile and not the curve lines. A null path is passed on as an empty one.
  exportOnFile(std::wstring(path ? path : L""), std::vector<Object>{Object(*this)});
}

void Shape2D::printOnFile(const char* path) const
{
  // Passes c_str() on purpose of overload choice: a narrow literal thereby takes the same
  // exportOnFile route as a wide one, where a std::wstring would select the curve-line writer.
  printOnFile(details::widePath(path ? path : "").c_str());
}

void Shape2D::printOnFile(std::vector<Curve2D> curves, std::wstring path)
{
  std::ofstream out = openCurveFile(path);
  printCurvesOnStream(curves, out);
}

void Shape2D::printOnFile(std::vector<Curve2D> curves, std::string path)
{
  printOnFile(std::move(curves), details::widePath(path));
}

// Shapes are checked one by one as they are written, after the file is opened, so when one is
// invalid those before it have already been printed.
void Shape2D::printOnFile(std::vector<Shape2D> shapes, std::wstring path)
{
  std::ofstream out = openCurveFile(path);
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    if (!shapes[i].isValid())
      throw QRN::EXCEPTION::InvalidGeometry();
    printCurvesOnStream(shapes[i].getBoundary(), out);
    // The first line end closes the last curve line, which printCurvesOnStream left open. Two
    // shapes thus get one "#" line between them, and none follows the last.
    if (i + 1 < shapes.size())
      out << "\n#\n";
  }
}

void Shape2D::printOnFile(std::vector<Shape2D> shapes, std::string path)
{
  printOnFile(std::move(shapes), details::widePath(path));
}

std::vector<Curve2D> Shape2D::readCurvesFromFile(std::wstring path, std::string metric)
{
  bool euclidean = true;
  const std::vector<CurveRecord> records = readCurveFileRecords(path, metric, euclidean);
  std::vector<Curve2D> curves;
  // Flattens the groups in file order, so the "#" separators leave no trace in the result.
  for (const std::vector<Curve2D>& group : createCurveFromData(records, euclidean))
    curves.insert(curves.end(), group.begin(), group.end());
  return curves;
}

std::vector<Curve2D> Shape2D::readCurvesFromFile(std::string path, std::string metric)
{
  return readCurvesFromFile(details::widePath(path), std::move(metric));
}

// Takes the curves of all groups as one loop; a file of several shapes is for readShapesFromFile.
Shape2D Shape2D::readFromFile(std::wstring path, std::string metric)
{
  // Oriented as readShapesFromFile: a clockwise file gives the same region.
  return Shape2D(readCurvesFromFile(std::move(path), std::move(metric)), true, true);
}

Shape2D Shape2D::readFromFile(std::string path, std::string metric)
{
  return readFromFile(details::widePath(path), std::move(metric));
}

std::vector<Shape2D> Shape2D::readShapesFromFile(std::wstring path, std::string metric)
{
  bool euclidean = true;
  const std::vector<CurveRecord> records = readCurveFileRecords(path, metric, euclidean);
  std::vector<Shape2D> shapes;
  // Each group becomes a shape of its own, built with the same two flags as in readFromFile. A
  // file without curve lines gives an empty list.
  for (const std::vector<Curve2D>& group : createCurveFromData(records, euclidean))
    shapes.emplace_back(group, true, true);
  return shapes;
}

std::vector<Shape2D> Shape2D::readShapesFromFile(std::string path, std::string metric)
{
  return readShapesFromFile(details::widePath(path), std::move(metric));
}

}  // namespace ShapeKernel
}  // namespace QRN
