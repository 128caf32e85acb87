// Patch meshing entries, loop discretisation, the frequency-selective
// attributes, boundary queries and the patch's cells of the topology grid.

#include <SkinForge/QRNPatch.h>

#include "BucketWalk.h"
#include <SkinForge/PatchTracts.h>

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNFSS.h>
#include <SkinForge/QRNFSSMaterial.h>
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNLoop.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshSettings.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/SkinContext.h>
#include <SkinForge/QRNTract.h>
#include <Basics/QRNComputation.h>
#include <SurfKit/HtmlTable.h>
#include <SurfKit/HtmlTag.h>
#include <SurfKit/QRNArc.h>
#include <SurfKit/QRNBoundaryLoop.h>
#include <SurfKit/QRNLine.h>
#include <SurfKit/QRNSegment.h>
#include <SurfKit/QRNSubComputation.h>
#include <SurfKit/QRNSurface.h>
#include <SurfKit/Tessellation.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>

namespace {

using SkinTracts::eachTract;

// Round-trip text of a double in the C locale.
std::string number(double value)
{
  std::ostringstream out;
  // The classic locale keeps the decimal point. A locale with a decimal comma would mix it up with
  // the commas between coordinates.
  out.imbue(std::locale::classic());
  out.precision(std::numeric_limits<double>::max_digits10);
  out << value;
  return out.str();
}

std::string textOf(const AttributeImpl& attributes, const char* key)
{
  auto it = attributes.find(key);
  return it == attributes.end() ? std::string() : AttributeImpl::getString(it->second);
}

// Reads a double (C number syntax, no locale) at `at`, moving past it;
// false at the end or on no number.
bool readDouble(const std::string& text, std::size_t& at, double& value)
{
  if (at >= text.size())
    return false;
  const char* begin = text.data() + at;
  const char* end = text.data() + text.size();
  // from_chars accepts neither leading blanks nor a plus sign, so both are passed over by hand.
  while (begin < end && (*begin == ' ' || *begin == '+'))
    ++begin;
  const auto result = std::from_chars(begin, end, value);
  if (result.ec != std::errc())
    return false;
  at = static_cast<std::size_t>(result.ptr - text.data());
  return true;
}

// One separator character, whatever it is; false at the end.
bool skipOne(const std::string& text, std::size_t& at)
{
  if (at >= text.size())
    return false;
  ++at;
  return true;
}

// Takes a value held as a double as well as one held as text, the form writeFSSattributes leaves.
// Missing or unreadable values give 0, and trailing characters are ignored.
double doubleOf(const AttributeImpl& attributes, const char* key)
{
  auto it = attributes.find(key);
  if (it == attributes.end())
    return 0.0;
  if (it->second.type() == typeid(double))
    return AttributeImpl::getDouble(it->second);
  const std::string text = AttributeImpl::getString(it->second);
  std::size_t at = 0;
  double value = 0.0;
  return readDouble(text, at, value) ? value : 0.0;
}

long integerOf(const AttributeImpl& attributes, const char* key)
{
  auto it = attributes.find(key);
  if (it == attributes.end())
    return 0;
  if (it->second.type() == typeid(unsigned int))
    return static_cast<long>(AttributeImpl::getUnsigned(it->second));
  if (it->second.type() == typeid(int))
    return AttributeImpl::getInt(it->second);
  const std::string text = AttributeImpl::getString(it->second);
  return std::strtol(text.c_str(), nullptr, 10);
}

}  // namespace

// Lists each boundary edge once, in the order the tracts first reach it, even when two tracts run
// along the same edge.
std::vector<QRNEdge*> QRNPatch::getBoundary() const
{
  std::vector<QRNEdge*> out;
  eachTract(this, [&](QRNTract* t) {
    if (t->edge && std::find(out.begin(), out.end(), t->edge) == out.end())
      out.push_back(t->edge);
  });
  return out;
}

std::vector<QRNNode*> QRNPatch::getBoundaryNodes() const
{
  std::vector<QRNNode*> out;
  eachTract(this, [&](QRNTract* t) {
    if (!t->edge)
      return;
    for (QRNNode* n : {t->edge->firstNode, t->edge->lastNode})
      if (n && std::find(out.begin(), out.end(), n) == out.end())
        out.push_back(n);
  });
  return out;
}

// Checks the request before looking for a skin. Gives -2 for an unknown solver name, the code of
// fromRequest for bad sizes or an unknown algorithm, 0 without meshing when there is no skin, and
// the skin's own result otherwise.
int QRNPatch::computeMesh(const char* type, int algorithm, double a, double b)
{
  const char letter = QRNMesh2DSettings::solverLetter(type);
  if (!letter) {
    SkinContext::Message("Please, select a valid mesh type.", SkinContext::MESSAGE_ERROR);
    return -2;
  }
  QRNMesh2DSettings settings;
  const double meshTolerance = parameters ? parameters->meshTolerance : 1e-5;
  if (const int refused = QRNMesh2DSettings::fromRequest(letter, algorithm, a, b, meshTolerance, settings))
    return refused;
  auto* skin = SkinContext::of(parameters);
  if (!skin)
    return 0;
  QRNComputation computation;
  return skin->computeMesh(this, settings, computation);
}

// Samples the curves of a loop in travelling order, notes in counts how many points each tract
// gave, and maps them to surface parameters. It fails on the first tract without a curve, after
// counts may have been partly filled, so the outputs are to be used only on true.
bool QRNPatch::discretize(QRNLoop* loop, std::vector<int>& counts, std::vector<QRNReal2D>& uv)
{
  counts.clear();
  if (!loop || !loop->head || !surface)
    return false;
  const double tol = parameters ? parameters->tolerance : 0.001;
  std::vector<QRNReal3D> points;
  QRNTract* t = loop->head;
  do {
    if (!t->edge || !t->edge->curve)
      return false;
    QRNLine* curve = t->edge->curve;
    std::vector<QRNReal3D> own;
    int n = 0;
    if (dynamic_cast<QRNSegment*>(curve)) {
      // Segments get inner points too, because a straight line in space can be curved in the
      // surface's parameter plane.
      n = 5;
    } else if (auto* arc = dynamic_cast<QRNArc*>(curve)) {
      // One interval for each 3 degrees of sweep, rounded up: a quarter circle gives about 30. The
      // minimum is 2, which NaN also gets because the comparison fails, and the cap applies before
      // the cast so that the int cannot overflow.
      const double intervals = std::ceil(arc->getSweepAngle() * 60.0 / M_PI);
      n = intervals >= 2.0 ? static_cast<int>(std::min(intervals, 1e6)) : 2;
    }
    if (n > 0) {
      // Both ends are sampled, so the point where two tracts meet appears once in each.
      const double step = 1.0 / n;
      for (int i = 0; i <= n; ++i)
        own.push_back(curve->evaluateAt(i * step));
    } else {
      own = curve->minSample(tol);
      if (own.size() > 150) {
        const double m = static_cast<double>(own.size());
        // Sampling error falls roughly with the square of the number of points, so the tolerance
        // is scaled by (m / 100) squared to aim at about 100 points. For 300 points this is 9
        // times tol.
        own = curve->minSample(tol * m * m * 1e-4);
        if (own.size() > 200) {
          // If the result is still above 200 points, the factor is worked out again from the new
          // count and applied to the original tol, not to the one already widened.
          const double m2 = static_cast<double>(own.size());
          own = curve->minSample(tol * m2 * m2 * 1e-4);
        }
      }
    }
    if (!t->sense)
      std::reverse(own.begin(), own.end());
    points.insert(points.end(), own.begin(), own.end());
    counts.push_back(static_cast<int>(own.size()));
    t = t->next;
  } while (t && t != loop->head);
  loopCounterImage(points, uv);
  return true;
}

// Finds the parameter image of each loop point on a surface where one point can have several, as
// along a seam. It follows the loop both ways from a start point, takes the image nearest to the
// previous one each time, and compares the two walks. Where they disagree, a point may yield two
// images, so uv can be longer than points.
void QRNPatch::loopCounterImage(const std::vector<QRNReal3D>& points, std::vector<QRNReal2D>& uv)
{
  uv.clear();
  const std::size_t n = points.size();
  if (n == 0 || !surface)
    return;
  const double tol = parameters ? parameters->tolerance : 0.001;
  std::size_t s = 0;
  QRNReal2D start;
  // Twice round is the value for no point with a unique image. The start is then only a guess, and
  // the second round overwrites what the first derived from it.
  std::size_t walk = 2 * n;
  for (std::size_t i = 0; i < n; ++i) {
    std::vector<QRNReal2D> pre;
    surface->pointInversionAt(points[i], pre, tol);
    if (pre.size() == 1) {
      s = i;
      start = pre.front();
      walk = n;
      break;
    }
  }
  if (walk == 2 * n)
    start = surface->parametricPointAt(points[0]);

  auto nearest = [&](const QRNReal3D& x, const QRNReal2D& c) {
    std::vector<QRNReal2D> pre{c};
    surface->pointInversionAt(x, pre, tol);
    // When inversion finds nothing, the surface's direct parametric estimate stands in, so each
    // point still gets an image.
    if (pre.empty())
      return surface->parametricPointAt(x);
    QRNReal2D best = pre.front();
    double d = std::numeric_limits<double>::infinity();
    for (const QRNReal2D& p : pre) {
      const double e = (p.x - c.x) * (p.x - c.x) + (p.y - c.y) * (p.y - c.y);
      if (e < d) {
        d = e;
        best = p;
      }
    }
    return best;
  };
  std::vector<QRNReal2D> forward(n, start), backward(n, start);
  QRNReal2D cf = start, cb = start;
  // With n = 4 and s = 1 the forward walk visits 2, 3, 0, 1 and the backward walk 0, 3, 2, 1. Both
  // finish on the start, so its image is found again from each side. The backward index adds n
  // before subtracting to stay above zero in unsigned arithmetic.
  for (std::size_t l = 0; l < walk; ++l) {
    const std::size_t mf = (s + l + 1) % n;
    cf = nearest(points[mf], cf);
    forward[mf] = cf;
    const std::size_t mb = ((s + n) - ((l + 1) % n)) % n;
    cb = nearest(points[mb], cb);
    backward[mb] = cb;
  }
  for (std::size_t i = 0; i < n; ++i) {
    const QRNReal2D& f = forward[i];
    const QRNReal2D& b = backward[i];
    const double gap = (f.x - b.x) * (f.x - b.x) + (f.y - b.y) * (f.y - b.y);
    // The gap is squared, so this means closer than 1e-8. The walks agree, and the mean is taken.
    if (gap < 1e-16) {
      uv.push_back(QRNReal2D((f.x + b.x) * 0.5, (f.y + b.y) * 0.5));
      continue;
    }
    const double p = (surface->evaluateAt(f) - points[i]).squaredNorm();
    const double q = (surface->evaluateAt(b) - points[i]).squaredNorm();
    // Both images lead back to the same space point, so the loop crosses a seam here. The forward
    // image continues the points before it and the backward one those after it, which is why they
    // are added in this order.
    if (p < 1e-16 && q < 1e-16) {
      uv.push_back(f);
      uv.push_back(b);
    } else if (p < 0.01 * q) {
      // The factor 0.01 applies to squares, so one image wins when it lies over ten times closer
      // to the point. Distances of 0.001 and 0.05 give 1e-6 against 2.5e-3, and only the forward
      // image stays.
      uv.push_back(f);
    } else if (q < 0.01 * p) {
      uv.push_back(b);
    } else {
      uv.push_back(f);
      uv.push_back(b);
    }
  }
}

// Stores the patch's frequency-selective data as attributes of its surface, for loadFSSattributes
// to read back. Does nothing without such data or without a surface.
void QRNPatch::writeFSSattributes()
{
  if (!fss || !surface)
    return;
  AttributeImpl& a = surface->attributeSet();
  // Every value as text: the skin file's attribute writers keep texts (and
  // the text form ints and doubles), but drop unsigned values, which would
  // lose the point count and with it every point.
  a.setAttribute("FSS_SIZE", std::to_string(fss->parameterPositions.size()).c_str());
  // Each point is written as its parameters and then its space position, for example
  // (0.5,1)(1,2,3), with nothing between points. If positions run short, default coordinates fill
  // in, so the pattern the reader counts on is kept.
  std::string text;
  auto space = fss->positions.begin();
  for (const QRNReal2D& p : fss->parameterPositions) {
    text += "(" + number(p.x) + "," + number(p.y) + ")";
    QRNReal3D x;
    if (space != fss->positions.end())
      x = *space++;
    text += "(" + number(x.x) + "," + number(x.y) + "," + number(x.z) + ")";
  }
  // The word EMPTY keeps data without points apart from a surface that has no such data; the
  // reader returns at once if the key is absent.
  a.setAttribute("FSS", text.empty() ? "EMPTY" : text.c_str());
  a.setAttribute("FSS_DIM_X", number(fss->cellWidth).c_str());
  a.setAttribute("FSS_DIM_Y", number(fss->cellHeight).c_str());
  if (fss->method == FSS_VERSOR)
    a.setAttribute("FSS_METHOD", "VERSOR");
  else if (fss->method == FSS_NORMAL)
    a.setAttribute("FSS_METHOD", "NORMAL");
  const std::string orientation =
      "(" + number(fss->orientation.x) + "," + number(fss->orientation.y) + "," + number(fss->orientation.z) + ")";
  a.setAttribute("FSS_ORIENTATION", orientation.c_str());
}

// Rebuilds the data from the surface's attributes and then removes them, so a second call finds
// nothing and leaves the result alone. The material is looked up through the patch's group, so
// that has to be set first; without a match the data is built with a null material.
void QRNPatch::loadFSSattributes()
{
  if (!surface || !surface->attributeSet().hasAttribute("FSS"))
    return;
  AttributeImpl& a = surface->attributeSet();
  QRNFSSMaterial* material = nullptr;
  if (auto* skin = SkinContext::of(parameters)) {
    if (QRNGroup* g = skin->getGroup(group)) {
      material = QRNFSSMaterialList::find(g->getMaterial());
      if (material && material->getPatternSizeAndBitmap(false))
        material->loadTexture();
    }
  }
  delete fss;
  fss = new QRNFSS(parameters, material);
  fss->surface = surface;
  const long count = integerOf(a, "FSS_SIZE");
  fss->cellWidth = doubleOf(a, "FSS_DIM_X");
  fss->cellHeight = doubleOf(a, "FSS_DIM_Y");
  {
    const std::string text = textOf(a, "FSS_ORIENTATION");
    std::size_t at = 0;
    // Read into a temporary, so the orientation is replaced only if all three numbers are
    // readable. skipOne passes the bracket and the commas without checking them.
    QRNReal3D o;
    if (skipOne(text, at) && readDouble(text, at, o.x) && skipOne(text, at) && readDouble(text, at, o.y) &&
        skipOne(text, at) && readDouble(text, at, o.z))
      fss->orientation = o;
  }
  const std::string method = textOf(a, "FSS_METHOD");
  if (method == "VERSOR")
    fss->method = FSS_VERSOR;
  else if (method == "NORMAL")
    fss->method = FSS_NORMAL;
  const std::string points = textOf(a, "FSS");
  if (points == "EMPTY") {
    fss->setEmpty(true);
  } else {
    // The count comes from the file: read no further than the text goes.
    std::size_t at = 0;
    for (long k = 0; k < count; ++k) {
      // For (0.5,1)(1,2,3), the first group yields p and the second x, with one character skipped
      // around each number. A point cut short ends the loop before either is stored, so both lists
      // keep the same length.
      QRNReal2D p;
      QRNReal3D x;
      if (!(skipOne(points, at) && readDouble(points, at, p.x) && skipOne(points, at) &&
            readDouble(points, at, p.y) && skipOne(points, at)))
        break;
      if (!(skipOne(points, at) && readDouble(points, at, x.x) && skipOne(points, at) &&
            readDouble(points, at, x.y) && skipOne(points, at) && readDouble(points, at, x.z) &&
            skipOne(points, at)))
        break;
      fss->parameterPositions.push_back(p);
      fss->positions.push_back(x);
    }
  }
  for (const char* key : {"FSS", "FSS_SIZE", "FSS_DIM_X", "FSS_DIM_Y", "FSS_METHOD", "FSS_ORIENTATION"})
    a.remove(key);
}

// Returns how many crossings lie strictly within the trimmed surface. The points array then
// belongs to the caller, to be freed with delete[]; for a result of 0 it is null.
int QRNPatch::intersects(QRNEdge* edge, double tol, QRNReal3D*& points, QRNComputation&)
{
  points = nullptr;
  if (!edge || !edge->curve || !surface)
    return 0;
  const int count = surface->intersects(edge->curve, tol, points, 1);
  if (count < 1) {
    delete[] points;
    points = nullptr;
    return 0;
  }
  int kept = 0;
  // Kept points are moved to the front of the same array: if the first and third of three are
  // inside, the third goes to the second place. The entries after kept are left over.
  for (int i = 0; i < count; ++i)
    if (surface->contains(points[i], tol) == 1)
      points[kept++] = points[i];
  if (kept == 0) {
    delete[] points;
    points = nullptr;
  }
  return kept;
}

// Returns the curves common to both patches, owned by the caller. The full surfaces are
// intersected first, the curves are then cut where they meet either boundary, and finally the
// pieces not inside both patches are thrown away.
std::vector<QRNLine*> QRNPatch::intersects(QRNPatch* other, double tol, QRNComputation& c)
{
  std::vector<QRNLine*> result;
  if (!other || other == this || !surface || !other->surface)
    return result;
  c.setTotal(10);
  std::vector<QRNReal3D> seeds;
  // Boundary nodes of one patch that are also incident to the other lie on both surfaces, so they
  // serve as known starting points for the intersection.
  auto addShared = [&](const QRNPatch* from, QRNPatch* with) {
    eachTract(from, [&](QRNTract* t) {
      QRNNode* n = t->firstNode();
      if (n && n->incPatches.contains(with))
        seeds.push_back(n->getCoord());
    });
  };
  addShared(this, other);
  addShared(other, this);
  QRNLine** curves = nullptr;
  int count = 0;
  {
    QRNSubComputation sub(c, 8);
    count = surface->intersects(other->surface, tol, curves, seeds, sub);
  }
  if (count < 1 || !curves || c.isCancelled()) {
    // On cancellation there may already be curves in the array; they are freed here because none
    // is passed on.
    for (int i = 0; curves && i < count; ++i)
      delete curves[i];
    delete[] curves;
    return result;
  }
  auto inside = [&](QRNSurface* s, const QRNReal3D& p, double within) {
    double u = 0.0, v = 0.0;
    s->parametersAt(p, u, v);
    return s->contains(u, v, within);
  };
  for (int i = 0; i < count; ++i) {
    QRNLine* k = curves[i];
    if (!k)
      continue;
    // Gathers the curve parameters where it crosses or touches a boundary. Between two
    // neighbouring cuts the curve cannot change from inside to outside, so one test per piece is
    // enough.
    std::vector<double> at;
    const QRNBox kb = k->getBoundingBox();
    for (const QRNPatch* patch : {static_cast<const QRNPatch*>(this), static_cast<const QRNPatch*>(other)}) {
      eachTract(patch, [&](QRNTract* t) {
        QRNLine* e = t->edge ? t->edge->curve : nullptr;
        if (!e)
          return;
        const QRNBox eb = e->getBoundingBox();
        // A cheap box test with a margin of 2 * tol avoids the costly curve intersection for edges
        // that are clearly apart.
        bool overlap = true;
        for (int axis = 0; axis < 3; ++axis)
          if (kb.min[axis] - 2 * tol > eb.max[axis] || eb.min[axis] > kb.max[axis] + 2 * tol)
            overlap = false;
        if (overlap) {
          QRNReal3D* points = nullptr;
          QRNSubComputation sub(c, 0.2);
          const int n = k->intersects(e, tol, points, sub);
          for (int j = 0; j < n; ++j)
            at.push_back(k->parameterAt(points[j]));
          delete[] points;
        }
        // Nodes are tested on their own as well, in case the curve passes through a corner without
        // the edge intersection reporting it. The curve's own ends are left out because 0 and 1
        // are added below.
        if (QRNNode* last = t->lastNode()) {
          double u = 0.0;
          if (k->contains(last->getCoord(), u, tol) && u != 0.0 && u != 1.0)
            at.push_back(k->parameterAt(last->getCoord()));
        }
      });
    }
    // The ends complete the list: cuts at 0.3 and 0.7 become 0, 0.3, 0.7, 1, three pieces tested
    // at 0.15, 0.5 and 0.85.
    at.push_back(0.0);
    at.push_back(1.0);
    std::sort(at.begin(), at.end());
    std::vector<bool> outside(at.size() - 1, false);
    for (std::size_t p = 0; p + 1 < at.size(); ++p) {
      const QRNReal3D mid = k->evaluateAt(0.5 * (at[p] + at[p + 1]));
      outside[p] = inside(surface, mid, tol) == 0 || inside(other->surface, mid, tol) == 0;
    }
    // Neighbouring inside pieces shorter together than tol become one.
    for (;;) {
      // Each round merges the shortest neighbouring pair by dropping the cut between them, until
      // no pair is below tol. With tol 0.001, pieces of 0.0003 and 0.0004 merge, but 0.0006 and
      // 0.0005 stay apart. The outside flags shrink in step, so they keep matching the pieces.
      std::size_t best = at.size();
      double sum = 2 * tol;
      for (std::size_t p = 0; p + 2 < at.size(); ++p) {
        if (outside[p] || outside[p + 1])
          continue;
        const double s2 = (k->evaluateAt(at[p]) - k->evaluateAt(at[p + 1])).norm() +
                          (k->evaluateAt(at[p + 1]) - k->evaluateAt(at[p + 2])).norm();
        if (s2 < sum) {
          sum = s2;
          best = p;
        }
      }
      if (best == at.size() || !(sum < tol))
        break;
      at.erase(at.begin() + static_cast<std::ptrdiff_t>(best) + 1);
      outside.erase(outside.begin() + static_cast<std::ptrdiff_t>(best) + 1);
    }
    // If the curve cannot be split, a copy of the whole is taken instead, since the original is
    // deleted right after. Pieces from outside are still among the results at this point.
    if (!k->splitCurve(at, result)) {
      QRNLine* whole = k->copy();
      if (whole && whole->init(true))
        result.push_back(whole);
      else
        delete whole;
    }
    delete k;
  }
  delete[] curves;
  // The outside flags are not used for splitting, so each result is tested here at its midpoint,
  // with a much tighter tolerance, and must be inside both patches. A rejected curve is replaced
  // by the last one, so r stays put to test that one next; the order of the results is not kept.
  for (std::size_t r = 0; r < result.size();) {
    const QRNReal3D mid = result[r]->evaluateAt(0.5);
    if (inside(surface, mid, 1e-8) == 1 && inside(other->surface, mid, 1e-8) == 1) {
      ++r;
      continue;
    }
    delete result[r];
    result[r] = result.back();
    result.pop_back();
  }
  return result;
}

// Divides a triangle evenly into n * n smaller ones, with n a power of two, and returns three
// corners for each. It stops when half the small triangle's longest side is within the spacing: a
// longest side of 10 with spacing 2 gives n = 4, so 16 triangles with sides up to 2.5.
std::vector<QRNReal3D> QRNPatch::buildCellPoints(const QRNReal3D& a, const QRNReal3D& b, const QRNReal3D& c,
                                                 double spacing)
{
  auto longest = [](const QRNReal3D& p, const QRNReal3D& q, const QRNReal3D& r) {
    return std::max((q - p).norm(), std::max((r - q).norm(), (p - r).norm()));
  };
  // The corner triangle has half the sides of the whole one.
  int h = 0;
  double side = 0.5 * longest(a, b, c);
  // At most 7 halvings are allowed, 16384 triangles; beyond that the result is empty and the
  // caller must treat the triangle as too large. NaN and a spacing of 0 end there as well.
  while (!(side <= spacing)) {
    if (++h > 7)
      return {};
    side *= 0.5;
  }
  const int n = 1 << h;
  std::vector<QRNReal3D> out;
  out.reserve(static_cast<std::size_t>(3 * n * n));
  // Lattice point (i, j): a + (b - a) i / n + (c - a) j / n, i + j <= n.
  auto at = [&](int i, int j) { return a + (b - a) * (static_cast<double>(i) / n) + (c - a) * (static_cast<double>(j) / n); };
  for (int j = 0; j < n; ++j)
    for (int i = 0; i + j < n; ++i) {
      out.push_back(at(i, j));
      out.push_back(at(i + 1, j));
      out.push_back(at(i, j + 1));
      // A lattice square inside the triangle gives a second, inverted triangle; along the slanted
      // side there is no room for one. For n = 2 this makes 3 upright and 1 inverted.
      if (i + j + 1 < n) {
        out.push_back(at(i + 1, j));
        out.push_back(at(i + 1, j + 1));
        out.push_back(at(i, j + 1));
      }
    }
  return out;
}

// Fills celles with the grid cells the triangles pass through or near, each cell once. The cell's
// free flag marks those already taken, so the flags must be true on entry and are set back before
// returning.
void QRNPatch::getCellesOfTriangles(const std::vector<QRNReal3D>& triangles)
{
  celles.clear();
  auto* skin = SkinContext::of(parameters);
  QRNUSSGrid* grid = SkinBuckets::bucketGrid(parameters);
  if (!skin || !grid)
    return;
  const double size = grid->size[0];
  const int nx = grid->count[0], ny = grid->count[1], nz = grid->count[2];
  std::vector<QRNUSSCell*> taken;
  auto take = [&](int i, int j, int k) {
    QRNUSSCell& cell = grid->cell(i, j, k);
    if (!cell.free)
      return;
    cell.free = false;
    taken.push_back(&cell);
    celles.push_back(i);
    celles.push_back(j);
    celles.push_back(k);
  };
  auto reduce = [&](const QRNReal3D& p, int out[3]) {
    out[0] = skin->reduce(p.x, 2);
    out[1] = skin->reduce(p.y, 2);
    out[2] = skin->reduce(p.z, 2);
  };
  for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const QRNReal3D& A = triangles[t];
    const QRNReal3D& B = triangles[t + 1];
    const QRNReal3D& C = triangles[t + 2];
    int ia[3], ib[3], ic[3];
    reduce(A, ia);
    reduce(B, ib);
    reduce(C, ic);
    if (std::equal(ia, ia + 3, ib) && std::equal(ia, ia + 3, ic)) {
      QRNUSSCell& cell = grid->cell(ia[0], ia[1], ia[2]);
      if (!cell.free)
        continue;
      // The area test stops a large triangle whose corners merely reduce to the same indices from
      // being treated as lying within one cell; it goes on to be subdivided.
      if (0.5 * (B - A).cross(C - A).norm() < size * size) {
        take(ia[0], ia[1], ia[2]);
        continue;
      }
    }
    const std::vector<QRNReal3D> small = buildCellPoints(A, B, C, 2.0 * size);
    // A triangle too large to subdivide claims the whole grid. No further triangle could add a
    // cell, so the loop ends.
    if (small.empty()) {
      for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j)
          for (int k = 0; k < nz; ++k)
            take(i, j, k);
      break;
    }
    for (std::size_t s = 0; s + 2 < small.size(); s += 3) {
      int c[3];
      // The cell of the centre and its 26 neighbours are taken, which covers a small triangle
      // reaching over into adjacent cells.
      reduce((small[s] + small[s + 1] + small[s + 2]) / 3.0, c);
      for (int di = -1; di <= 1; ++di)
        for (int dj = -1; dj <= 1; ++dj)
          for (int dk = -1; dk <= 1; ++dk)
            take(SkinBuckets::wrap(c[0] + di, nx), SkinBuckets::wrap(c[1] + dj, ny), SkinBuckets::wrap(c[2] + dk, nz));
    }
  }
  // The grid is shared, so the marks have to be cleared; a cell left marked would be skipped by
  // the next patch.
  for (QRNUSSCell* cell : taken)
    cell->free = true;
}

// Approximates the surface by triangles, with a step of a twentieth of its box diagonal, and
// derives the cells from them. Without a surface the list is left empty.
void QRNPatch::getCelles()
{
  celles.clear();
  if (!surface)
    return;
  const QRNBox box = surface->getBoundingBox();
  const double step = (box.max - box.min).norm() / 20.0;
  Tessellation<PainterVertex> tessellation;
  PainterVertexList list;
  surface->tessellateSurface(tessellation, step, false, list);
  std::vector<QRNReal3D> triangles;
  // A null vertex becomes a default point instead of being skipped, because every three entries
  // form one triangle and a gap would shift all that follow.
  for (const PainterVertex* v : list)
    triangles.push_back(v ? v->point : QRNReal3D());
  getCellesOfTriangles(triangles);
}

// Uses the stored cells and, unlike the node's version, does not compute them, so getCelles must
// have run before. The triples are already distinct and need no check for repeats.
void QRNPatch::insertIntoCelles(bool temporary)
{
  QRNUSSGrid* grid = SkinBuckets::bucketGrid(parameters);
  if (!grid)
    return;
  for (std::size_t n = 0; n + 2 < celles.size(); n += 3)
    grid->cell(celles[n], celles[n + 1], celles[n + 2]).insPatch(this, temporary);
}

// Relies on celles being the same as at insertion; if it was recomputed in between, the patch can
// remain in cells no longer listed.
void QRNPatch::deleteFromCelles()
{
  QRNUSSGrid* grid = SkinBuckets::bucketGrid(parameters);
  if (!grid)
    return;
  for (std::size_t n = 0; n + 2 < celles.size(); n += 3)
    grid->cell(celles[n], celles[n + 1], celles[n + 2]).deletePatch(this);
}

namespace {

// Shared frame of the three cell queries: computes the cells on first use, empties the output,
// then lets add gather from each cell. Without a grid the result is true with an empty list.
template <typename T, typename F>
bool gatherCells(QRNPatch* patch, std::vector<T*>& out, F add)
{
  if (patch->celles.empty())
    patch->getCelles();
  out.clear();
  QRNUSSGrid* grid = SkinBuckets::bucketGrid(patch->getParameters());
  if (!grid)
    return true;
  for (std::size_t n = 0; n + 2 < patch->celles.size(); n += 3)
    add(grid->cell(patch->celles[n], patch->celles[n + 1], patch->celles[n + 2]));
  return true;
}

}  // namespace

bool QRNPatch::getEdgesOfCell(std::vector<QRNEdge*>& out, bool temporary)
{
  return gatherCells(this, out, [&](QRNUSSCell& cell) { cell.getEdges(out, 0, temporary); });
}

bool QRNPatch::getNodesOfCell(std::vector<QRNNode*>& out, bool temporary)
{
  return gatherCells(this, out, [&](QRNUSSCell& cell) { cell.getNodes(out, temporary); });
}

bool QRNPatch::getPatchesOfCell(std::vector<QRNPatch*>& out, bool temporary)
{
  gatherCells(this, out, [&](QRNUSSCell& cell) { cell.getPatches(out, 0, temporary); });
  // The binary search depends on getPatches keeping the list in pointer order. The patch itself is
  // removed so that only its neighbours remain.
  auto it = std::lower_bound(out.begin(), out.end(), this);
  if (it != out.end() && *it == this)
    out.erase(it);
  return true;
}

std::ostream& QRNPatch::getHTMLInfo(std::ostream& out) const
{
  out << htmlTable << "<h2>Patch</h2>" << "Group: " << group << "<br />";
  if (surface) {
    surface->getHTMLInfo(out);
    for (const QRNBoundaryLoop& loop : surface->boundaryLoops)
      out << "<b>Trim loop:</b><br />" << loop.points;
  }
  if (fss)
    fss->getHTMLInfo(out);
  // Mesh details appear only once there are elements, since settings alone do not mean that the
  // patch has been meshed.
  if (mesh && mesh->getNumElements() > 0) {
    out << "<h3>Mesh</h3>";
    if (mesh->numTriangles > 0)
      out << "<b>N. of triangles: </b>" << mesh->numTriangles << "<br />";
    if (mesh->numQuadrilaterals > 0)
      out << "<b>N. of quadrilaterals: </b>" << mesh->numQuadrilaterals << "<br />";
    const QRNMesh2DSettings& s = mesh->settings;
    const char* shapes = s.quadrilaterals ? "(triangles and quadrilaterals)" : "(only triangles)";
    switch (s.kind) {
    case QRNMesh2DSettings::PAVER:
      out << "<b>Algorithm: </b>Paver " << shapes << "<br />" << "<b>Edge length: </b>" << s.length << "<br />";
      break;
    case QRNMesh2DSettings::ADAPTIVE:
      out << "<b>Algorithm: </b>Adaptive " << shapes << "<br />" << "<b>Max. distance: </b>" << s.approximation
          << "<br />" << "<b>Max. edge length: </b>" << s.length << "<br />";
      break;
    case QRNMesh2DSettings::ISOPARAM:
      out << "<b>Algorithm: </b>Isoparametric<br />";
      break;
    default:
      break;
    }
  }
  return out;
}
