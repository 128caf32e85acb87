// The IGES reader's last step: what is still free goes into the skin, kind
// by kind, each entity placed by its matrix chain and scaled to metres.

#include <SkinForge/QRNIgesReader.h>

#include "IgesQuadrics.h"

#include <SkinForge/QRNSkin.h>
#include <SurfKit/QRNArc.h>
#include <SurfKit/QRNCone.h>
#include <SurfKit/QRNCylinder.h>
#include <SurfKit/QRNNURBSCurve.h>
#include <SurfKit/QRNNURBSSurface.h>
#include <SurfKit/QRNPolygon.h>
#include <SurfKit/QRNSegment.h>
#include <SurfKit/QRNSphere.h>

#include <memory>

namespace {

// p' = s (R p + T).
struct Placement
{
  QRNMatrix3D rotation;
  QRNReal3D translation;
  double scale = 1.0;

  // The translation is added before the scale, so it is in file units: with no rotation, T = (2,
  // 0, 0) and scale 0.001, the point (1, 0, 0) lands at (0.003, 0, 0).
  QRNReal3D point(const QRNReal3D& p) const { return (rotation * p + translation) * scale; }
  // A frame takes the rotation only; callers scale radii and heights themselves, since a scaled
  // frame would no longer be orthonormal.
  QRNMatrix3D frame(const QRNMatrix3D& m) const { return rotation * m; }
};

// With toMetres false the scale stays 1, for geometry that is still to be combined in file units
// and scaled once at the end, as the parts of a revolution are.
Placement placementOf(const QRNIgesReader& reader, const dictItem& item, bool toMetres = true)
{
  Placement at;
  reader.placement(item, at.rotation, at.translation);
  at.scale = toMetres ? reader.getUnitsScale() : 1.0;
  return at;
}

// Curves and surfaces alike: rotate, move, then scale about the origin.
template <typename Shape>
void applyPlacement(Shape& shape, const Placement& at)
{
  // The order matters: scaling last also scales the translation, which matches Placement::point.
  if (!(at.rotation == QRNMatrix3D()))
    shape.rotate(at.rotation);
  if (!(at.translation == QRNReal3D(0.0, 0.0, 0.0)))
    shape.move(at.translation);
  if (at.scale != 1.0)
    shape.scale(at.scale);
}

} // namespace

void QRNIgesReader::place(QRNLine& curve, const dictItem& item, bool toMetres) const
{
  applyPlacement(curve, placementOf(*this, item, toMetres));
  // The curve's geometry has changed, so it is initialised again here; the surface overload leaves
  // that to its callers.
  curve.init(true);
}

void QRNIgesReader::place(QRNSurface& surface, const dictItem& item, bool toMetres) const
{
  applyPlacement(surface, placementOf(*this, item, toMetres));
}

// Each boundary is looked up first as a single curve, then as a loop whose members may be arcs,
// form 11 paths or NURBS curves. It must run before the free curves and arcs are inserted, because
// those passes empty the curve and arc slots searched here.
int QRNIgesReader::insertPlanarEntitiesInTheSkin(QRNSkin* target)
{
  int count = 0;
  for (size_t p = 0; p < planes.size() && p < planarItems.size(); ++p) {
    const IgesPlanarEntity& plane = planes[p];
    if (plane.sequence == 0)
      continue;
    // Copies, placed: insComplexShape copies them again.
    std::vector<std::unique_ptr<QRNLine>> owned;
    auto add = [&](QRNLine* curve, const dictItem& item) {
      owned.emplace_back(curve);
      place(*curve, item);
    };
    const int direct = curveIndex(plane.boundary);
    if (direct >= 0) {
      add(new QRNNURBSCurve(*curves[direct]), curveItems[direct]);
    } else {
      for (size_t l = 0; l < loops.size(); ++l) {
        if (loops[l].sequence == 0 || loops[l].sequence != plane.boundary)
          continue;
        for (int32_t member : loops[l].curves) {
          bool used = false;
          for (size_t a = 0; a < arcs.size() && !used; ++a)
            if (arcs[a] && arcItems[a].sequence == member) {
              add(new QRNArc(*arcs[a]), arcItems[a]);
              used = true;
            }
          for (size_t c = 0; c < copious.size() && !used; ++c) {
            if (copiousItems[c].sequence != member || copious[c].form != 11)
              continue;
            const Placement at = placementOf(*this, copiousItems[c]);
            const std::vector<QRNReal3D>& pts = copious[c].points;
            // Writing i + 1 < size() keeps an empty path from wrapping the unsigned count; four
            // points give three segments.
            for (size_t i = 0; i + 1 < pts.size(); ++i) {
              owned.emplace_back(new QRNSegment(skin, at.point(pts[i]), at.point(pts[i + 1])));
              owned.back()->init(false);
            }
            used = true;
          }
          const int c = used ? -1 : curveIndex(member);
          if (c >= 0)
            add(new QRNNURBSCurve(*curves[c]), curveItems[c]);
        }
        break;
      }
    }
    if (owned.empty())
      continue;
    std::vector<QRNLine*> list;
    for (const auto& curve : owned)
      list.push_back(curve.get());
    for (const QRNLine* curve : list)
      hand(curve->getBoundingBox());
    if (target->insComplexShape(list, planarItems[p].level))
      ++count;
    else
      ++dropped;
  }
  return count;
}

// Forms 11 and 12 become one edge for each pair of neighbouring points and form 63 a polygon face;
// another form inserts nothing. The result counts edges and polygons, not entities.
int QRNIgesReader::insertCopiousEntitiesInTheSkin(QRNSkin* target)
{
  int count = 0;
  for (size_t c = 0; c < copious.size() && c < copiousItems.size(); ++c) {
    const IgesCopiousEntity& entity = copious[c];
    const dictItem& item = copiousItems[c];
    if (entity.sequence == 0 || !item.isFree)
      continue;
    const Placement at = placementOf(*this, item);
    if (entity.form == 11 || entity.form == 12) {
      for (size_t i = 0; i + 1 < entity.points.size(); ++i) {
        auto segment = std::make_unique<QRNSegment>(skin, at.point(entity.points[i]), at.point(entity.points[i + 1]));
        // A zero-length step of the path makes no edge.
        if (!segment->init(true))
          continue;
        hand(segment->getBoundingBox());
        if (target->insCurve(segment.get(), item.level, nullptr, nullptr, nullptr))
          ++count;
        else
          ++dropped;
        segment.release();
      }
    } else if (entity.form == 63 && entity.points.size() >= 4) {
      std::vector<QRNReal3D> vertices;
      // The last point is left out because a closed path repeats its first: five points give a
      // four-cornered polygon, and the minimum of four gives a triangle.
      for (size_t i = 0; i + 1 < entity.points.size(); ++i)
        vertices.push_back(at.point(entity.points[i]));
      auto polygon = std::make_unique<QRNPolygon>(skin, vertices);
      if (!polygon->init(true))
        continue;
      hand(polygon->getBoundingBox());
      // The skin owns the polygon only after a successful insertion; otherwise the unique_ptr
      // still frees it.
      if (target->insSurface(polygon.get(), item.level, true)) {
        polygon.release();
        ++count;
      } else {
        ++dropped;
      }
    }
  }
  return count;
}

// Centres go through the whole placement and axis frames through its rotation, while radii and
// heights are only multiplied by the scale, since a rotation and a move leave lengths alone.
int QRNIgesReader::insertCylindersConesAndSpheresInTheSkin(QRNSkin* target)
{
  int count = 0;
  for (size_t i = 0; i < cylinders.size(); ++i) {
    if (!cylinders[i])
      continue;
    const Placement at = placementOf(*this, cylinderItems[i]);
    const QRNCylinder& c = *cylinders[i];
    if (IgesQuadrics::insCylinder(target, c.radius * scale, c.height * scale, at.point(c.baseCenter),
                                  at.frame(c.orientation), cylinderItems[i].level))
      ++count;
  }
  for (size_t i = 0; i < cones.size(); ++i) {
    if (!cones[i])
      continue;
    const Placement at = placementOf(*this, coneItems[i]);
    const QRNCone& c = *cones[i];
    if (IgesQuadrics::insCone(target, c.lowerBaseRadius * scale, c.upperBaseRadius * scale, c.height * scale,
                              at.point(c.baseCenter), at.frame(c.orientation), coneItems[i].level))
      ++count;
  }
  for (size_t i = 0; i < spheres.size(); ++i) {
    if (!spheres[i])
      continue;
    const Placement at = placementOf(*this, sphereItems[i]);
    if (target->insSphere(at.point(spheres[i]->center), spheres[i]->radius * scale, sphereItems[i].level, nullptr,
                          true))
      ++count;
  }
  return count;
}

// Places the stored curves themselves, not copies, and empties every slot, used or free. Whatever
// still looks curves up by sequence has to run first, since curveIndex skips empty slots.
int QRNIgesReader::insertFreeCurvesInTheSkin(QRNSkin* target)
{
  int count = 0;
  for (size_t i = curves.size(); i-- > 0;) {
    if (curves[i] && curveItems[i].isFree) {
      place(*curves[i], curveItems[i]);
      curves[i]->computeBoundingBox();
      hand(curves[i]->getBoundingBox());
      if (target->insNURBSCurve(*curves[i], curveItems[i].level))
        ++count;
      else
        ++dropped;
    }
    curves[i].reset();
  }
  return count;
}

int QRNIgesReader::insertFreeArcsInTheSkin(QRNSkin* target)
{
  for (size_t i = arcs.size(); i-- > 0;) {
    if (arcs[i] && arcItems[i].isFree) {
      const Placement at = placementOf(*this, arcItems[i]);
      const QRNArc& arc = *arcs[i];
      const double r = std::max(arc.getMajorAxis(), arc.getMinorAxis()) * scale;
      const QRNReal3D c = at.point(arc.getCenter());
      // A cube around the centre with the larger axis as half side holds the full ellipse however
      // it is turned: axes 2 and 1 at scale 0.001 give a half side of 0.002.
      hand(QRNBox(c - QRNReal3D(r, r, r), c + QRNReal3D(r, r, r)));
      if (!target->insArc(arc.getMajorAxis() * scale, arc.getMinorAxis() * scale, arc.getStartAngle(),
                          arc.getSweepAngle(), c, at.frame(arc.getOrientation()), arcItems[i].level))
        ++dropped;
    }
    arcs[i].reset();
  }
  return 0;
}

int QRNIgesReader::insertPointsInTheSkin(QRNSkin* target)
{
  for (size_t i = 0; i < points.size() && i < pointItems.size(); ++i) {
    if (points[i].sequence == 0)
      continue;
    const Placement at = placementOf(*this, pointItems[i]);
    target->insNode(at.point(QRNReal3D(points[i].x, points[i].y, points[i].z)), true);
  }
  return 0;
}

// Unlike the passes that count what went in, this one returns how many surfaces were left out.
// Trimming loops must be attached before it runs, as it empties the surfaces and their parameter
// ranges.
int QRNIgesReader::insertSurfacesInTheSkin(QRNSkin* target)
{
  int notInserted = 0;
  for (size_t i = surfaces.size(); i-- > 0;) {
    if (surfaces[i]) {
      const dictItem& item = surfaceItems[i];
      place(*surfaces[i], item);
      surfaces[i]->init(true);
      // A trimmed surface has lost isFree but is still isUsable, which attachPolygon requires, so
      // it goes in with its loops; only one with neither flag is skipped.
      if (item.isFree || item.isUsable) {
        // The surface has already been scaled by place, so placed is true and the scale is not
        // applied twice.
        insertSurface(target, *surfaces[i], item.level, true);
      } else {
        ++notInserted;
      }
    }
    surfaces[i].reset();
    surfaceExtrema[i].reset();
  }
  return notInserted;
}
