#include <SkinForge/QRNMeshCanonicalNURBSSurface.h>

#include <SurfKit/HtmlTable.h>
#include <SurfKit/HtmlTag.h>
#include <SurfKit/QRNBinaryStream.h>
#include <SurfKit/QRNBoundaryLoop.h>
#include <SurfKit/QRNIOException.h>
#include <SurfKit/QRNNUBSSurface.h>
#include <SurfKit/QRNNURBSSurface.h>
#include <SurfKit/RecordGrammar.h>

#include <algorithm>
#include <climits>
#include <new>
#include <stdexcept>

QRNPainter* QRNMeshCanonicalNURBSSurface::painter = nullptr;

namespace {

const std::vector<double> noKnots;

// The sum of the loop sizes; std::bad_alloc for a negative or unrepresentable one.
long long pointCount(int count, const int* sizes)
{
  if (count < 0)
    throw std::bad_alloc();
  long long sum = 0;
  for (int i = 0; i < count; ++i) {
    if (sizes[i] < 0)
      throw std::bad_alloc();
    sum += sizes[i];
  }
  if (sum > INT_MAX / 2)
    throw std::bad_alloc();
  return sum;
}

// Whether `count` items of at least `bytes` characters each fit in what the
// file still holds (true when its size cannot be told).
bool fitsInFile(std::FILE* file, long long count, long long bytes)
{
  if (count < 0)
    return false;
  const long here = std::ftell(file);
  if (here < 0 || std::fseek(file, 0, SEEK_END) != 0)
    return count <= INT_MAX;
  const long end = std::ftell(file);
  std::fseek(file, here, SEEK_SET);
  return end < 0 || count * bytes <= static_cast<long long>(end - here);
}

// The same for a binary stream; throws code 3 when they do not fit.
void requireInStream(QRNBinaryStream& stream, long long count, long long bytes)
{
  if (count < 0 || count > LLONG_MAX / (bytes > 0 ? bytes : 1))
    throw QRNIOException(3);
  const std::streampos here = stream.tellg();
  if (here == std::streampos(-1))
    return;
  stream.seekg(0, std::ios_base::end);
  const std::streampos end = stream.tellg();
  stream.seekg(here);
  if (end != std::streampos(-1) && count * bytes > static_cast<long long>(end - here))
    throw QRNIOException(3);
}

}  // namespace

QRNMeshCanonicalNURBSSurface::QRNMeshCanonicalNURBSSurface(QRNSkinParameters* parameters)
    : QRNMeshCanonicalObj(parameters, CANONICAL_NURBS_SURFACE)
{
  initialize(0, noKnots, noKnots, Net(), QRNMatrix(0, 0), 0, 0, nullptr, nullptr);
}

QRNMeshCanonicalNURBSSurface::QRNMeshCanonicalNURBSSurface(QRNSkinParameters* parameters,
                                                           const std::vector<double>& u,
                                                           const std::vector<double>& v, const Net& controlNet,
                                                           int number)
    : QRNMeshCanonicalObj(parameters, CANONICAL_NURBS_SURFACE)
{
  initialize(number, u, v, controlNet, QRNMatrix(0, 0), 0, 0, nullptr, nullptr);
}

QRNMeshCanonicalNURBSSurface::QRNMeshCanonicalNURBSSurface(QRNSkinParameters* parameters,
                                                           const std::vector<double>& u,
                                                           const std::vector<double>& v, const Net& controlNet,
                                                           int count, int flag, const int* sizes,
                                                           const double* points, int number)
    : QRNMeshCanonicalObj(parameters, CANONICAL_NURBS_SURFACE)
{
  initialize(number, u, v, controlNet, QRNMatrix(0, 0), count, flag, sizes, points);
}

QRNMeshCanonicalNURBSSurface::QRNMeshCanonicalNURBSSurface(QRNSkinParameters* parameters,
                                                           const std::vector<double>& u,
                                                           const std::vector<double>& v, const Net& controlNet,
                                                           const QRNMatrix& w, int number)
    : QRNMeshCanonicalObj(parameters, CANONICAL_NURBS_SURFACE)
{
  initialize(number, u, v, controlNet, w, 0, 0, nullptr, nullptr);
}

QRNMeshCanonicalNURBSSurface::QRNMeshCanonicalNURBSSurface(QRNSkinParameters* parameters,
                                                           const std::vector<double>& u,
                                                           const std::vector<double>& v, const Net& controlNet,
                                                           const QRNMatrix& w, int count, int flag,
                                                           const int* sizes, const double* points, int number)
    : QRNMeshCanonicalObj(parameters, CANONICAL_NURBS_SURFACE)
{
  initialize(number, u, v, controlNet, w, count, flag, sizes, points);
}

QRNMeshCanonicalNURBSSurface::QRNMeshCanonicalNURBSSurface(const QRNNUBSSurface& surface, int number)
    : QRNMeshCanonicalObj(surface.getParameters(), CANONICAL_NURBS_SURFACE)
{
  initialize(number, surface.getUKnots(), surface.getVKnots(), surface.getControlPoints(), QRNMatrix(0, 0),
             surface.boundaryLoops);
}

QRNMeshCanonicalNURBSSurface::QRNMeshCanonicalNURBSSurface(const QRNNURBSSurface& surface, int number)
    : QRNMeshCanonicalObj(surface.getParameters(), CANONICAL_NURBS_SURFACE)
{
  initialize(number, surface.getUKnots(), surface.getVKnots(), surface.getControlPoints(), surface.getWeights(),
             surface.boundaryLoops);
}

QRNMeshCanonicalNURBSSurface::QRNMeshCanonicalNURBSSurface(const QRNMeshCanonicalNURBSSurface& other)
    : QRNMeshCanonicalObj(other.parameters, QRNMeshObject::Type(other.type))
{
  initialize(other.group, other.uKnots, other.vKnots, other.net, other.weights, other.numLoops, other.outerFlag,
             other.loopSizes.get(), other.loopPoints.get());
}

QRNMeshCanonicalNURBSSurface& QRNMeshCanonicalNURBSSurface::operator=(const QRNMeshCanonicalNURBSSurface& other)
{
  if (this != &other) {
    QRNMeshCanonicalObj::operator=(other);
    setShape(other.group, other.uKnots, other.vKnots, other.net, other.weights);
    copyLoops(other.numLoops, other.outerFlag, other.loopSizes.get(), other.loopPoints.get());
  }
  return *this;
}

QRNMeshCanonicalNURBSSurface::~QRNMeshCanonicalNURBSSurface() = default;

void QRNMeshCanonicalNURBSSurface::setShape(int number, const std::vector<double>& u, const std::vector<double>& v,
                                            const Net& controlNet, const QRNMatrix& w)
{
  group = number;
  numUKnots = static_cast<std::int32_t>(u.size());
  numVKnots = static_cast<std::int32_t>(v.size());
  // A net without points is 0 x 0 whatever its sizes said: its records
  // carry no rows, so 9 x 0 would not read back as written.
  const bool empty = controlNet.count() == 0;
  nU = empty ? 0 : controlNet.size(0);
  nV = empty ? 0 : controlNet.size(1);
  // Copies first: the sources may be this surface's own members.
  std::vector<double> uCopy(u), vCopy(v);
  Net netCopy = empty ? Net(0, 0) : Net(controlNet);
  QRNMatrix weightCopy(nU, nV);
  if (w.getRowCount() >= 1 && w.getColumnCount() >= 1) {
    weightCopy = w;
  } else {
    for (int i = 0; i < nU; ++i)
      for (int j = 0; j < nV; ++j)
        weightCopy(i, j) = 1.0;
  }
  uKnots.swap(uCopy);
  vKnots.swap(vCopy);
  net = std::move(netCopy);
  weights = weightCopy;
}

void QRNMeshCanonicalNURBSSurface::copyLoops(int count, int flag, const int* sizes, const double* points)
{
  if (count > 0 && !sizes)
    throw std::length_error("loops without their sizes");
  const long long total = pointCount(count, sizes);
  if (total > 0 && !points)
    throw std::length_error("loops without their points");
  std::unique_ptr<int[]> newSizes;
  std::unique_ptr<double[]> newPoints;
  if (count > 0) {
    newSizes.reset(new int[count]);
    std::copy(sizes, sizes + count, newSizes.get());
    newPoints.reset(new double[2 * total]);
    std::copy(points, points + 2 * total, newPoints.get());
  }
  numLoops = count;
  outerFlag = flag;
  loopSizes = std::move(newSizes);
  loopPoints = std::move(newPoints);
}

void QRNMeshCanonicalNURBSSurface::initialize(int number, const std::vector<double>& u,
                                              const std::vector<double>& v, const Net& controlNet,
                                              const QRNMatrix& w, int count, int flag, const int* sizes,
                                              const double* points)
{
  setShape(number, u, v, controlNet, w);
  copyLoops(count, flag, sizes, points);
}

void QRNMeshCanonicalNURBSSurface::initialize(int number, const std::vector<double>& u,
                                              const std::vector<double>& v, const Net& controlNet,
                                              const QRNMatrix& w, const std::list<QRNBoundaryLoop>& loops)
{
  setShape(number, u, v, controlNet, w);
  std::vector<int> sizes;
  std::vector<double> points;
  int flag = 0;
  // Two passes: the outer loops first.
  for (const bool outer : {true, false})
    for (const QRNBoundaryLoop& loop : loops) {
      if (loop.external != outer)
        continue;
      if (outer)
        flag = 1;
      sizes.push_back(static_cast<int>(loop.points.size()));
      for (const QRNReal2D& p : loop.points) {
        points.push_back(p.x);
        points.push_back(p.y);
      }
    }
  copyLoops(static_cast<int>(sizes.size()), flag, sizes.data(), points.data());
}

int QRNMeshCanonicalNURBSSurface::getNumLoopPoints() const
{
  int sum = 0;
  for (int i = 0; i < numLoops; ++i)
    sum += loopSizes[i];
  return sum;
}

int QRNMeshCanonicalNURBSSurface::computeDataNumberForSRF() const
{
  return numUKnots + numVKnots + 4 * nU * nV + 2 * getNumLoopPoints() + numLoops + 6;
}

std::ostream& QRNMeshCanonicalNURBSSurface::getHTMLInfo(std::ostream& out) const
{
  out << htmlTable;
  out << "<h2>Canonical NURBS</h2>" << "<b>N. U control points: </b>" << nU << "<br />"
      << "<b>N. V control points: </b>" << nV << "<br />" << "<b>N. U knots: </b>" << numUKnots << "<br />"
      << "<b>N. V knots: </b>" << numVKnots << "<br />" << "<b>Control points:</b><br />" << net
      << "<b>Weights:</b><br />";
  writeHtmlInfo(out, weights);
  out << "<b>U knots:</b><br />" << uKnots << "<b>V knots:</b><br />" << vKnots;
  return out;
}

void QRNMeshCanonicalNURBSSurface::draw()
{
  drawWith(painter, false);
}

void QRNMeshCanonicalNURBSSurface::basicDraw()
{
  drawWith(painter, true);
}

QRNMeshCanonicalNURBSSurface* QRNMeshCanonicalNURBSSurface::copy() const
{
  return new QRNMeshCanonicalNURBSSurface(*this);
}

bool QRNMeshCanonicalNURBSSurface::equals(const QRNMeshCanonicalObj* other, double tol) const
{
  const auto* s = dynamic_cast<const QRNMeshCanonicalNURBSSurface*>(other);
  if (!s || s->type != type || s->numUKnots != numUKnots || s->numVKnots != numVKnots || s->nU != nU ||
      s->nV != nV)
    return false;
  if (uKnots != s->uKnots || vKnots != s->vKnots)
    return false;
  for (int i = 0; i < nU; ++i)
    for (int j = 0; j < nV; ++j)
      if (weights(i, j) != s->weights(i, j) || !CanonicalMath::sameWithin(net(i, j), s->net(i, j), tol))
        return false;
  return true;
}

void QRNMeshCanonicalNURBSSurface::move(const QRNReal3D& translation)
{
  for (long long k = 0; k < net.count(); ++k)
    net.data()[k] += translation;
}

void QRNMeshCanonicalNURBSSurface::rotate(const QRNMatrix3D& rotation)
{
  for (long long k = 0; k < net.count(); ++k)
    net.data()[k] = rotation * net.data()[k];
}

void QRNMeshCanonicalNURBSSurface::scale(double factor)
{
  for (long long k = 0; k < net.count(); ++k)
    net.data()[k] *= factor;
}

void QRNMeshCanonicalNURBSSurface::symmetrize(const QRNReal3D& point, const QRNReal3D& normal)
{
  const QRNReal3D n = CanonicalMath::unitOrZero(normal);
  for (long long k = 0; k < net.count(); ++k)
    net.data()[k] = CanonicalMath::mirrorPoint(net.data()[k], point, n);
}

QRNBox QRNMeshCanonicalNURBSSurface::box() const
{
  QRNBox result;
  for (long long k = 0; k < net.count(); ++k)
    CanonicalMath::widen(result, placed(net.data()[k]));
  return result;
}

bool QRNMeshCanonicalNURBSSurface::isValid(char letter) const
{
  return letter == 'S';
}

void QRNMeshCanonicalNURBSSurface::saveGeometry(std::FILE* file) const
{
  RecordGrammar::printC(file, "\tCAN_NURBS\t%d\n", group);
  RecordGrammar::printC(file, "\t%d %d\n", nU, nV);
  RecordGrammar::printC(file, "\t%d %d\n", numUKnots, numVKnots);
  std::vector<QRNReal3D> row;
  for (int i = 0; i < nU; ++i) {
    row.assign(net.data() + static_cast<long long>(i) * nV, net.data() + static_cast<long long>(i + 1) * nV);
    RecordGrammar::writePointList(file, row);
  }
  std::vector<double> values;
  for (int i = 0; i < nU; ++i) {
    values.clear();
    for (int j = 0; j < nV; ++j)
      values.push_back(weights(i, j));
    RecordGrammar::writeNumberList(file, values);
  }
  RecordGrammar::writeNumberList(file, uKnots);
  RecordGrammar::writeNumberList(file, vKnots);
  RecordGrammar::printC(file, "\t%d %d\n", numLoops, outerFlag);
  RecordGrammar::printC(file, "\t");
  for (int i = 0; i < numLoops; ++i)
    RecordGrammar::printC(file, "%d ", loopSizes[i]);
  RecordGrammar::printC(file, "\n");
  const int points = getNumLoopPoints();
  for (int k = 0; k < points; ++k)
    RecordGrammar::printC(file, "\t%.30g,%.30g\n", loopPoints[2 * k], loopPoints[2 * k + 1]);
}

QRNMeshCanonicalNURBSSurface* QRNMeshCanonicalNURBSSurface::readGeometry(std::FILE* file,
                                                                         QRNSkinParameters* parameters)
{
  int number = 0, rows = 0, columns = 0, ku = 0, kv = 0;
  if (RecordGrammar::scanC(file, "\t%d\n", &number) != 1 || !RecordGrammar::readCounts(file, rows, columns) ||
      !RecordGrammar::readCounts(file, ku, kv))
    return nullptr;
  if (rows < 0 || columns < 0 || ku < 0 || kv < 0 || static_cast<long long>(rows) * columns > INT_MAX / 4)
    return nullptr;
  // Every row is written twice (points, weights), each line at least a tab
  // and a line feed, even an empty one: more rows than that is a lie.
  if (!fitsInFile(file, 2LL * rows, 2))
    return nullptr;
  // Rows without columns hold nothing to read.
  const int lines = columns == 0 ? 0 : rows;
  std::vector<QRNReal3D> points, row;
  for (int i = 0; i < lines; ++i) {
    if (!RecordGrammar::readPointList(file, columns, row))
      return nullptr;
    points.insert(points.end(), row.begin(), row.end());
  }
  std::vector<double> weightValues, line;
  for (int i = 0; i < lines; ++i) {
    if (!RecordGrammar::readNumberList(file, columns, line))
      return nullptr;
    weightValues.insert(weightValues.end(), line.begin(), line.end());
  }
  std::vector<double> u, v;
  if (!RecordGrammar::readNumberList(file, ku, u) || !RecordGrammar::readNumberList(file, kv, v))
    return nullptr;
  int count = 0, flag = 0;
  if (RecordGrammar::scanC(file, "\t%d %d\n", &count, &flag) != 2 || count < 0)
    return nullptr;
  std::vector<int> sizes;
  std::vector<double> loopValues;
  if (count > 0) {
    RecordGrammar::scanC(file, "\t");
    long long total = 0;
    // Grown one value at a time: only what the file really holds is stored.
    for (int i = 0; i < count; ++i) {
      int size = 0;
      if (RecordGrammar::scanC(file, "%d ", &size) != 1 || size < 0)
        return nullptr;
      total += size;
      if (total > INT_MAX / 2)
        return nullptr;
      sizes.push_back(size);
    }
    RecordGrammar::scanC(file, "\t");
    for (long long k = 0; k < total; ++k) {
      double pu = 0, pv = 0;
      char separator;
      if (RecordGrammar::scanC(file, "\t%lf%c%lf\n", &pu, &separator, &pv) != 3)
        return nullptr;
      loopValues.push_back(pu);
      loopValues.push_back(pv);
    }
  }
  Net controlNet(rows, columns);
  for (std::size_t k = 0; k < points.size(); ++k)
    controlNet.data()[k] = points[k];
  QRNMatrix w(lines, lines ? columns : 0);
  for (int i = 0; i < lines; ++i)
    for (int j = 0; j < columns; ++j)
      w(i, j) = weightValues[static_cast<std::size_t>(i) * columns + j];
  return new QRNMeshCanonicalNURBSSurface(parameters, u, v, controlNet, w, count, flag, sizes.data(),
                                          loopValues.data(), number);
}

void QRNMeshCanonicalNURBSSurface::saveGeometryAsBin(QRNBinaryStream& stream) const
{
  stream.writeInt(CANONICAL_NURBS_SURFACE);
  stream.writeInt(group);
  stream.writeInt(nU);
  stream.writeInt(nV);
  stream.writeInt(numUKnots);
  stream.writeInt(numVKnots);
  for (long long k = 0; k < net.count(); ++k)
    stream.writePoint(net.data()[k]);
  for (int i = 0; i < nU; ++i)
    for (int j = 0; j < nV; ++j)
      stream.writeDouble(weights(i, j));
  for (double k : uKnots)
    stream.writeDouble(k);
  for (double k : vKnots)
    stream.writeDouble(k);
  stream.writeInt(numLoops);
  stream.writeInt(outerFlag);
  for (int i = 0; i < numLoops; ++i)
    stream.writeInt(loopSizes[i]);
  const int points = getNumLoopPoints();
  for (int k = 0; k < 2 * points; ++k)
    stream.writeDouble(loopPoints[k]);
}

QRNMeshCanonicalNURBSSurface* QRNMeshCanonicalNURBSSurface::readGeometryAsBin(QRNBinaryStream& stream,
                                                                              QRNSkinParameters* parameters)
{
  const int number = stream.readInt();
  const int rows = stream.readInt();
  const int columns = stream.readInt();
  const int ku = stream.readInt();
  const int kv = stream.readInt();
  if (rows < 0 || columns < 0 || ku < 0 || kv < 0)
    throw QRNIOException(3);
  // A point and a weight per net entry, a double per knot, then the two loop counts.
  const long long entries = static_cast<long long>(rows) * columns;
  if (entries > INT_MAX / 4)
    throw QRNIOException(3);
  // Neither dimension may exceed the bytes left, even for an empty net.
  requireInStream(stream, std::max({entries * 32 + (static_cast<long long>(ku) + kv) * 8 + 8,
                                    static_cast<long long>(rows), static_cast<long long>(columns)}),
                  1);
  Net controlNet(rows, columns);
  for (long long k = 0; k < entries; ++k)
    controlNet.data()[k] = stream.readPoint();
  QRNMatrix w(rows, columns);
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < columns; ++j)
      w(i, j) = stream.readDouble();
  std::vector<double> u(static_cast<std::size_t>(ku)), v(static_cast<std::size_t>(kv));
  for (double& k : u)
    k = stream.readDouble();
  for (double& k : v)
    k = stream.readDouble();
  const int count = stream.readInt();
  const int flag = stream.readInt();
  if (count < 0)
    throw QRNIOException(3);
  requireInStream(stream, count, 4);
  std::vector<int> sizes(static_cast<std::size_t>(count));
  long long total = 0;
  for (int& size : sizes) {
    size = stream.readInt();
    if (size < 0)
      throw QRNIOException(3);
    total += size;
  }
  if (total > INT_MAX / 2)
    throw QRNIOException(3);
  requireInStream(stream, total, 16);
  std::vector<double> loopValues(static_cast<std::size_t>(2 * total));
  for (double& value : loopValues)
    value = stream.readDouble();
  return new QRNMeshCanonicalNURBSSurface(parameters, u, v, controlNet, w, count, flag, sizes.data(),
                                          loopValues.data(), number);
}
