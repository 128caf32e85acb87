// The four-sided Coons patch through a closed loop of curves.

#include <SurfKit/QRNSurface.h>

#include <SurfKit/QRNComplexShape.h>
#include <SurfKit/QRNMath.h>
#include <SurfKit/QRNMatrix.h>
#include <SurfKit/QRNNUBSCurve.h>
#include <SurfKit/QRNNUBSSurface.h>
#include <SurfKit/QRNNURBSCurve.h>
#include <SurfKit/QRNNURBSSurface.h>
#include <SurfKit/QRNSegment.h>
#include <SurfKit/QRNTensor.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using CurvePtr = std::unique_ptr<QRNNUBSCurve>;
using SurfacePtr = std::unique_ptr<QRNNUBSSurface>;

constexpr double kPi = 3.14159265358979323846;
constexpr double kKnotMerge = 1e-8;
constexpr int kMaxKnotsBeforeRebuild = 100;
constexpr long long kMaxNetSize = 1000000;

bool isRational(const QRNNUBSCurve& c)
{
  return const_cast<QRNNUBSCurve&>(c).getType() == QRNGeometricalObject::NURBS_CURVE;
}

CurvePtr asBSpline(QRNLine* line)
{
  return CurvePtr(dynamic_cast<QRNNUBSCurve*>(line));
}

CurvePtr reversed(const QRNNUBSCurve& c)
{
  CurvePtr r(dynamic_cast<QRNNUBSCurve*>(c.inverse()));
  if (r)
    r->init(false);
  return r;
}

std::vector<double> weightsOf(const QRNNUBSCurve& c)
{
  if (isRational(c))
    return static_cast<const QRNNURBSCurve&>(c).getWeights();
  return std::vector<double>(c.getControlPoints().size(), 1.0);
}

// A working curve of the same kind with new knots, weights and points.
CurvePtr rebuilt(const QRNNUBSCurve& like, std::vector<double> knots, std::vector<double> weights,
                 std::vector<QRNReal3D> points)
{
  CurvePtr c;
  if (isRational(like))
    c.reset(new QRNNURBSCurve(like.getParameters(), std::move(knots), std::move(weights), std::move(points)));
  else
    c.reset(new QRNNUBSCurve(like.getParameters(), std::move(knots), std::move(points),
                             QRNGeometricalObject::NUBS_CURVE));
  c->init(false);
  return c;
}

bool splitHalf(CurvePtr& curve, CurvePtr& second)
{
  QRNLine* a = nullptr;
  QRNLine* b = nullptr;
  if (!curve->splitCurve(0.5, a, b, false) || !a || !b) {
    delete a;
    delete b;
    return false;
  }
  CurvePtr first = asBSpline(a);
  second = asBSpline(b);
  if (!first || !second)
    return false;
  first->init(false);
  second->init(false);
  curve = std::move(first);
  return true;
}

CurvePtr straightSide(QRNNUBSCurve& before, QRNNUBSCurve& after)
{
  QRNSegment segment(before.getParameters(), before.evaluateAt(1.0), after.evaluateAt(0.0));
  segment.init(false);
  CurvePtr c(segment.toNURBS());
  if (c)
    c->init(false);
  return c;
}

// Three curves: a straight side at the distinct corner, else at the corner
// facing a short curve, else the longest curve halved.
bool threeToFour(std::vector<CurvePtr>& sides)
{
  double alpha[3];
  for (int k = 0; k < 3; ++k) {
    // alpha[k]: the corner between curve k - 1 and curve k.
    QRNNUBSCurve& prev = *sides[(k + 2) % 3];
    QRNNUBSCurve& next = *sides[k];
    alpha[k] = angleBetween(prev.derivativeAt(1.0), next.derivativeAt(0.0));
  }
  double m[3];
  for (int k = 0; k < 3; ++k)
    m[k] = std::min(std::fabs(alpha[k] - alpha[(k + 1) % 3]), std::fabs(alpha[k] - alpha[(k + 2) % 3]));
  int corner = -1;
  for (int k : {1, 2, 0}) {
    const int j1 = (k + 1) % 3;
    const int j2 = (k + 2) % 3;
    if (m[k] > 3 * m[j1] + kPi / 4 && m[k] > 3 * m[j2] + kPi / 4) {
      corner = k;
      break;
    }
  }
  if (corner < 0) {
    double len[3];
    for (int k = 0; k < 3; ++k)
      len[k] = sides[k]->getLength();
    for (int s = 0; s < 3; ++s) {
      if (len[(s + 1) % 3] > 2 * len[s] && len[(s + 2) % 3] > 2 * len[s]) {
        // The corner opposite curve s lies between curves s + 1 and s + 2.
        corner = (s + 2) % 3;
        break;
      }
    }
  }
  if (corner >= 0) {
    QRNNUBSCurve& before = *sides[(corner + 2) % 3];
    QRNNUBSCurve& after = *sides[corner];
    CurvePtr seg = straightSide(before, after);
    if (!seg)
      return false;
    if (corner == 0)
      sides.push_back(std::move(seg));
    else
      sides.insert(sides.begin() + corner, std::move(seg));
    return true;
  }
  int longest = 0;
  double best = -1;
  for (int k = 0; k < 3; ++k) {
    const double l = sides[k]->getLength();
    if (l >= best) {
      best = l;
      longest = k;
    }
  }
  CurvePtr second;
  if (!splitHalf(sides[longest], second))
    return false;
  sides.insert(sides.begin() + longest + 1, std::move(second));
  return true;
}

void promote(std::vector<CurvePtr>& curves)
{
  const bool rational = std::any_of(curves.begin(), curves.end(), [](const CurvePtr& c) { return isRational(*c); });
  if (!rational)
    return;
  for (CurvePtr& c : curves) {
    if (isRational(*c))
      continue;
    CurvePtr r(new QRNNURBSCurve(*c));
    r->init(false);
    c = std::move(r);
  }
}

QRNReal3D unitOrZero(const QRNReal3D& v)
{
  return v.versor();
}

// Five or more curves: the four sharpest junctions are the corners, the
// curves between two corners joined into one side.
bool groupIntoFour(std::vector<CurvePtr>& curves)
{
  const int n = static_cast<int>(curves.size());
  std::vector<std::pair<double, int>> junctions;
  for (int j = 0; j < n; ++j) {
    const QRNReal3D a = unitOrZero(curves[j]->derivativeAt(1.0));
    const QRNReal3D b = unitOrZero(curves[(j + 1) % n]->derivativeAt(0.0));
    junctions.emplace_back(a.dot(b), j);
  }
  std::stable_sort(junctions.begin(), junctions.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  std::vector<int> corners;
  for (int k = 0; k < 4; ++k)
    corners.push_back(junctions[k].second);
  std::sort(corners.begin(), corners.end());
  const bool rational = isRational(*curves[0]);
  std::vector<CurvePtr> sides;
  for (int k = 0; k < 4; ++k) {
    int index = (corners[k] + 1) % n;
    CurvePtr side = std::move(curves[index]);
    const int last = corners[(k + 1) % 4];
    while (index != last) {
      index = (index + 1) % n;
      CurvePtr joined;
      if (rational) {
        QRNNURBSCurve* out = nullptr;
        if (!QRNNURBSCurve::join(side.get(), true, curves[index].get(), true, out) || !out)
          return false;
        joined.reset(out);
      } else {
        QRNNUBSCurve* out = nullptr;
        if (!QRNNUBSCurve::join(side.get(), true, curves[index].get(), true, out) || !out)
          return false;
        joined.reset(out);
      }
      joined->init(false);
      curves[index].reset();
      side = std::move(joined);
    }
    sides.push_back(std::move(side));
  }
  curves = std::move(sides);
  return true;
}

// Equal end weights through the Moebius reparametrisation t -> t / ((1 - c) t + c).
void equaliseEndWeights(CurvePtr& curve)
{
  const int p = curve->getDegree();
  std::vector<double> w = weightsOf(*curve);
  if (p < 1 || w.empty() || !(w.front() > 0) || !(w.back() > 0))
    return;
  const double c = std::pow(w.front() / w.back(), 1.0 / p);
  std::vector<double> knots = curve->getKnots();
  for (double& k : knots)
    k = k / ((1 - c) * k + c);
  for (size_t i = 0; i < w.size(); ++i) {
    double f = 1;
    for (int j = 1; j <= p; ++j)
      f *= 1 - (1 - c) * knots[i + j];
    w[i] *= f;
  }
  curve = rebuilt(*curve, std::move(knots), std::move(w), curve->getControlPoints());
}

bool rebuildAsCubics(CurvePtr& a, CurvePtr& b)
{
  std::vector<QRNReal3D> sa;
  std::vector<QRNReal3D> sb;
  bool matched = false;
  for (int n = 82; n < 2000 && !matched; ++n) {
    sa = a->sample(n);
    sb = b->sample(n);
    matched = sa.size() == sb.size() && sa.size() >= 4;
  }
  CurvePtr ia;
  CurvePtr ib;
  if (matched) {
    const std::vector<double> t = QRNNUBSCurve::chooseParametersForInterpolation(sa, 0);
    ia.reset(QRNNUBSCurve::interpolate(sa, t, 3, a->getParameters()));
    ib.reset(QRNNUBSCurve::interpolate(sb, t, 3, b->getParameters()));
  }
  if (!ia || !ib) {
    QRNSegment s1(a->getParameters(), a->evaluateAt(0), a->evaluateAt(1));
    QRNSegment s2(b->getParameters(), b->evaluateAt(0), b->evaluateAt(1));
    s1.init(false);
    s2.init(false);
    ia.reset(s1.toNURBS());
    ib.reset(s2.toNURBS());
    if (!ia || !ib)
      return false;
  }
  a = rebuilt(*a, ia->getKnots(), std::vector<double>(ia->getControlPoints().size(), 1.0), ia->getControlPoints());
  b = rebuilt(*b, ib->getKnots(), std::vector<double>(ib->getControlPoints().size(), 1.0), ib->getControlPoints());
  return true;
}

// Same degree and knot vector for a pair of opposite sides.
bool makeCompatible(CurvePtr& a, CurvePtr& b)
{
  if (a->getDegree() < b->getDegree())
    a->degreeElevation(b->getDegree());
  else if (b->getDegree() < a->getDegree())
    b->degreeElevation(a->getDegree());
  a->init(false);
  b->init(false);
  std::vector<double> ka = a->getKnots();
  std::vector<double> kb = b->getKnots();
  std::vector<double> intoA;
  std::vector<double> intoB;
  size_t i = 0;
  size_t j = 0;
  while (i < ka.size() && j < kb.size()) {
    if (std::fabs(ka[i] - kb[j]) < kKnotMerge) {
      const double mid = 0.5 * (ka[i] + kb[j]);
      ka[i++] = mid;
      kb[j++] = mid;
    } else if (ka[i] < kb[j]) {
      intoB.push_back(ka[i++]);
    } else {
      intoA.push_back(kb[j++]);
    }
  }
  for (; i < ka.size(); ++i)
    intoB.push_back(ka[i]);
  for (; j < kb.size(); ++j)
    intoA.push_back(kb[j]);
  a = rebuilt(*a, ka, weightsOf(*a), a->getControlPoints());
  b = rebuilt(*b, kb, weightsOf(*b), b->getControlPoints());
  for (double k : intoA)
    a->insertKnot(k, false);
  for (double k : intoB)
    b->insertKnot(k, false);
  a->init(false);
  b->init(false);
  if (a->getNumKnots() > kMaxKnotsBeforeRebuild)
    return rebuildAsCubics(a, b);
  return true;
}

// The patch's three working surfaces: only their nets are read, so their
// inits (their own and those that end each elevation and insertion) leave
// out the sample grid and do everything else.
template <class Surface>
class Working : public Surface
{
public:
  using Surface::Surface;
  bool init(bool check) override { return this->prepareEvaluation(check); }
};

SurfacePtr makeSurface(QRNSkinParameters* record, bool rational, const std::vector<double>& uk,
                       const std::vector<double>& vk, const QRNTensor<QRNReal3D, 2>& net, const QRNMatrix& weights)
{
  SurfacePtr s;
  if (rational)
    s.reset(new Working<QRNNURBSSurface>(record, uk, vk, net, weights));
  else
    s.reset(new Working<QRNNUBSSurface>(record, uk, vk, net, QRNGeometricalObject::NUBS_SURFACE));
  s->init(true);
  return s;
}

double weightAt(const QRNNUBSSurface& s, bool rational, int i, int j)
{
  return rational ? static_cast<const QRNNURBSSurface&>(s).getWeights()(i, j) : 1.0;
}

QRNSurface* coons(std::vector<CurvePtr>& sides, bool rational)
{
  // S(u, 0) = B0(u), S(1, v) = B1(v), S(u, 1) = B2(1 - u), S(0, v) = B3(1 - v).
  CurvePtr c0 = reversed(*sides[3]);
  CurvePtr c1 = reversed(*sides[2]);
  CurvePtr c2 = std::move(sides[1]);
  CurvePtr c3 = std::move(sides[0]);
  if (!c0 || !c1 || !c2 || !c3)
    return nullptr;
  if (rational)
    for (CurvePtr* c : {&c0, &c1, &c2, &c3})
      equaliseEndWeights(*c);
  for (CurvePtr* c : {&c0, &c1, &c2, &c3})
    (*c)->init(false);
  if (!makeCompatible(c0, c2) || !makeCompatible(c1, c3))
    return nullptr;
  if (rational) {
    for (CurvePtr* c : {&c0, &c1, &c2, &c3}) {
      std::vector<double> w = weightsOf(**c);
      for (size_t k = w.size(); k-- > 0;)
        w[k] /= w[0];
      *c = rebuilt(**c, (*c)->getKnots(), std::move(w), (*c)->getControlPoints());
    }
  }
  QRNSkinParameters* record = c0->getParameters();
  const std::vector<double> linear{0, 0, 1, 1};
  const int n0 = static_cast<int>(c0->getControlPoints().size());
  const int n1 = static_cast<int>(c1->getControlPoints().size());
  if (static_cast<int>(c2->getControlPoints().size()) != n0 || static_cast<int>(c3->getControlPoints().size()) != n1)
    return nullptr;

  QRNTensor<QRNReal3D, 2> net1(2, n0);
  QRNMatrix w1(2, n0);
  const std::vector<double> wc0 = weightsOf(*c0), wc2 = weightsOf(*c2);
  for (int j = 0; j < n0; ++j) {
    net1(0, j) = c0->getControlPoints()[j];
    net1(1, j) = c2->getControlPoints()[j];
    w1(0, j) = wc0[j];
    w1(1, j) = wc2[j];
  }
  QRNTensor<QRNReal3D, 2> net2(n1, 2);
  QRNMatrix w2(n1, 2);
  const std::vector<double> wc1 = weightsOf(*c1), wc3 = weightsOf(*c3);
  for (int j = 0; j < n1; ++j) {
    net2(j, 0) = c3->getControlPoints()[j];
    net2(j, 1) = c1->getControlPoints()[j];
    w2(j, 0) = wc3[j];
    w2(j, 1) = wc1[j];
  }
  QRNTensor<QRNReal3D, 2> net3(2, 2);
  QRNMatrix w3(2, 2);
  net3(0, 0) = c0->evaluateAt(0);
  net3(0, 1) = c0->evaluateAt(1);
  net3(1, 0) = c2->evaluateAt(0);
  net3(1, 1) = c2->evaluateAt(1);
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j)
      w3(i, j) = 1;
  SurfacePtr s1 = makeSurface(record, rational, linear, c0->getKnots(), net1, w1);
  SurfacePtr s2 = makeSurface(record, rational, c1->getKnots(), linear, net2, w2);
  SurfacePtr s3 = makeSurface(record, rational, linear, linear, net3, w3);

  const int p0 = c0->getDegree();
  const int p1 = c1->getDegree();
  if (p1 > 1)
    s1->degreeElevation('u', p1);
  if (p0 > 1)
    s2->degreeElevation('v', p0);
  const long long rows = s1->getNumUControlPoints() + s2->getNumUControlPoints();
  const long long cols = s1->getNumVControlPoints() + s2->getNumVControlPoints();
  if (rows * cols > kMaxNetSize)
    return nullptr;
  if (p1 > 1)
    s3->degreeElevation('u', p1);
  if (p0 > 1)
    s3->degreeElevation('v', p0);
  const std::vector<double>& k1 = c1->getKnots();
  for (int k = p1 + 1; k <= static_cast<int>(k1.size()) - p1 - 2; ++k) {
    s1->insertKnot('u', k1[k]);
    s3->insertKnot('u', k1[k]);
  }
  const std::vector<double>& k0 = c0->getKnots();
  for (int k = p0 + 1; k <= static_cast<int>(k0.size()) - p0 - 2; ++k) {
    s2->insertKnot('v', k0[k]);
    s3->insertKnot('v', k0[k]);
  }
  for (const SurfacePtr* s : {&s1, &s2, &s3})
    if ((*s)->getNumUControlPoints() != n1 || (*s)->getNumVControlPoints() != n0)
      return nullptr;

  QRNTensor<QRNReal3D, 2> net(n1, n0);
  QRNMatrix weights(n1, n0);
  for (int i = 0; i < n1; ++i) {
    for (int j = 0; j < n0; ++j) {
      const QRNReal3D& P1 = s1->getControlPoints()(i, j);
      const QRNReal3D& P2 = s2->getControlPoints()(i, j);
      const QRNReal3D& P3 = s3->getControlPoints()(i, j);
      if (!rational) {
        net(i, j) = P1 + P2 - P3;
        continue;
      }
      const double a = weightAt(*s1, true, i, j);
      const double b = weightAt(*s2, true, i, j);
      const double c = weightAt(*s3, true, i, j);
      const double w = a + b - c;
      weights(i, j) = w;
      net(i, j) = (a * P1 + b * P2 - c * P3) / w;
    }
  }
  if (rational)
    return new QRNNURBSSurface(record, c1->getKnots(), c0->getKnots(), net, weights);
  return new QRNNUBSSurface(record, c1->getKnots(), c0->getKnots(), net, QRNGeometricalObject::NUBS_SURFACE);
}

}  // namespace

QRNSurface* QRNSurface::createBSplineSurfaceFromLoop(const std::vector<QRNLine*>& curves,
                                                     const std::vector<bool>& directions)
{
  // One direction per curve: a shorter list would be read past its end.
  if (curves.empty() || curves.size() != directions.size())
    return nullptr;
  std::vector<CurvePtr> work;
  for (size_t k = 0; k < curves.size(); ++k) {
    if (!curves[k])
      return nullptr;
    CurvePtr c(curves[k]->toNURBS());
    if (!c)
      return nullptr;
    if (!directions[k]) {
      c = asBSpline(c->inverse());
      if (!c)
        return nullptr;
    }
    c->init(false);
    work.push_back(std::move(c));
  }
  if (work.size() == 1) {
    CurvePtr second;
    if (!splitHalf(work[0], second))
      return nullptr;
    work.push_back(std::move(second));
  }
  if (work.size() == 2) {
    CurvePtr b;
    CurvePtr d;
    if (!splitHalf(work[0], b) || !splitHalf(work[1], d))
      return nullptr;
    work.insert(work.begin() + 1, std::move(b));
    work.push_back(std::move(d));
  } else if (work.size() == 3) {
    if (!threeToFour(work))
      return nullptr;
  }
  promote(work);
  if (work.size() >= 5 && !groupIntoFour(work))
    return nullptr;
  const bool rational = isRational(*work[0]);
  return coons(work, rational);
}

QRNSurface* QRNSurface::createComplexShapeFromLoop(const std::vector<QRNLine*>& curves,
                                                   const std::vector<bool>& directions, const QRNReal3D& point,
                                                   const QRNReal3D& normal)
{
  // One direction per curve: a shorter list would be read past its end.
  if (curves.size() != directions.size())
    return nullptr;
  std::vector<std::unique_ptr<QRNLine>> usable;
  for (std::size_t k = 0; k < curves.size(); ++k) {
    if (!curves[k])
      continue;
    std::unique_ptr<QRNLine> c(directions[k] ? curves[k]->copy() : curves[k]->inverse());
    if (!c || !c->init(true) || !c->projectOnPlane(point, normal))
      continue;
    usable.push_back(std::move(c));
  }
  if (usable.empty())
    return nullptr;
  std::vector<QRNLine*> borrowed;
  for (const auto& c : usable)
    borrowed.push_back(c.get());
  return new QRNComplexShape(usable.front()->getParameters(), borrowed);
}
