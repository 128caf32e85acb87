#include "SkinPrimitives.h"

#include <SkinForge/QRNMeshCanonicalCone.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>
#include <SurfKit/QRNCone.h>
#include <SurfKit/QRNCylinder.h>
#include <SurfKit/QRNLine.h>
#include <SurfKit/QRNSurface.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Quarter-turn frames of the two halves of a surface of revolution, and the
// flip that turns a cap's normal against the axis.
const QRNMatrix3D kFirstHalf(0, 1, 0, -1, 0, 0, 0, 0, 1);
const QRNMatrix3D kSecondHalf(0, -1, 0, 1, 0, 0, 0, 0, 1);
const QRNMatrix3D kCapFlip(1, 0, 0, 0, -1, 0, 0, 0, -1);

}  // namespace

SkinPrimitives::SkinPrimitives(QRNSkin& s) : skin(s) {}

bool SkinPrimitives::cylinder(double radius, double height, const QRNReal3D& base, const QRNMatrix3D& orientation,
                              int group)
{
  const double t = skin.tolerance;
  if (t > radius) {
    skin.insSegment(base, base + orientation * QRNReal3D(0, 0, height), group);
    return false;
  }
  if (t > height)
    return skin.insDisk(radius, radius, base + orientation * QRNReal3D(0, 0, height / 2), orientation, group) != nullptr;
  bool inserted = false;
  for (const QRNMatrix3D* half : {&kFirstHalf, &kSecondHalf}) {
    const QRNMatrix3D frame = orientation * *half;
    auto* surface = new QRNCylinder(&skin, radius, height, base, frame);
    if (!surface->init(true)) {
      delete surface;
      continue;
    }
    if (!skin.insSurface(surface, group, true)) {
      delete surface;
      continue;
    }
    inserted = true;
    skin.insSegment(base + frame * QRNReal3D(-radius, 0, 0), base + frame * QRNReal3D(-radius, 0, height), group);
  }
  if (inserted) {
    skin.insDisk(radius, radius, base + orientation * QRNReal3D(0, 0, height), orientation, group);
    skin.insDisk(radius, radius, base, orientation * kCapFlip, group);
  }
  return inserted;
}

bool SkinPrimitives::cone(double a, double b, double h, const QRNReal3D& base, const QRNMatrix3D& orientation,
                          int group)
{
  const double t = skin.tolerance;
  if (t > std::fabs(a - b))
    return cylinder(a, h, base, orientation, group);
  if (t > b && t > a) {
    skin.insSegment(base, base + orientation * QRNReal3D(0, 0, h), group);
    return false;
  }
  if (t > h)
    return skin.insDisk(std::max(a, b), std::max(a, b), base + orientation * QRNReal3D(0, 0, h / 2), orientation, group) !=
           nullptr;
  bool inserted = false;
  int marker = -1;
  for (const QRNMatrix3D* half : {&kFirstHalf, &kSecondHalf}) {
    auto* surface = new QRNCone(&skin, b, a, h, base, orientation * *half);
    surface->half = marker;
    marker = 1;
    if (!surface->init(true)) {
      delete surface;
      continue;
    }
    QRNPatch* patch = skin.insSurface(surface, group, true);
    if (!patch) {
      delete surface;
      continue;
    }
    inserted = true;
    // An equal surface already in the skin took the new one's place.
    std::unique_ptr<QRNLine> bottom(patch->surface->getExternalBoundaryTract(0));
    std::unique_ptr<QRNLine> top(patch->surface->getExternalBoundaryTract(2));
    if (bottom && top)
      skin.insSegment(bottom->evaluateAt(0.5), top->evaluateAt(0.5), group);
  }
  if (inserted) {
    skin.insDisk(b, b, base + orientation * QRNReal3D(0, 0, h), orientation, group);
    skin.insDisk(a, a, base, orientation * kCapFlip, group);
  }
  return inserted;
}

bool SkinPrimitives::tiltedCone(QRNMeshCanonicalCone* cone, bool upperCap, bool lowerCap, int group, bool relaxed)
{
  if (!cone)
    return false;
  group = QRNSkin::foldGroup(group);
  std::vector<QRNSurface*> surfaces;
  std::vector<QRNLine*> curves;
  std::vector<std::vector<QRNMeshCanonicalCone::LoopEntry>> loops;
  cone->getGeometry(surfaces, curves, loops, relaxed);
  std::vector<QRNEdge*> edges(curves.size(), nullptr);
  std::vector<bool> reversed(curves.size(), false);
  for (std::size_t i = 0; i < curves.size(); ++i) {
    bool rev = false;
    edges[i] = curves[i] ? skin.insCurve(curves[i], group, nullptr, nullptr, &rev) : nullptr;
    reversed[i] = rev;
  }
  bool inserted = false;
  for (std::size_t s = 0; s < surfaces.size(); ++s) {
    QRNSurface* surface = surfaces[s];
    if (!surface)
      continue;
    if ((s == 0 && !lowerCap) || (s == 1 && !upperCap)) {
      delete surface;
      continue;
    }
    std::vector<QRNEdge*> chain;
    std::vector<bool> senses;
    if (s < loops.size())
      for (const auto& entry : loops[s]) {
        const std::size_t k = static_cast<std::size_t>(entry.first);
        chain.push_back(k < edges.size() ? edges[k] : nullptr);
        senses.push_back(k < reversed.size() && reversed[k] ? !entry.second : entry.second);
      }
    if (skin.insSurface(surface, chain, senses, group))
      inserted = true;
    else
      delete surface;
  }
  return inserted;
}

bool SkinPrimitives::tiltedCone(QRNMeshCanonicalCone* cone, bool caps, int group, bool relaxed)
{
  return skin.insTiltedCone(cone, caps, caps, group, relaxed);
}

bool SkinPrimitives::tiltedCone(double lowerAxisX, double lowerAxisY, double upperAxisX, double upperAxisY,
                                const QRNReal3D& lowerCentre, double height, const QRNMatrix3D& orientation,
                                double lowerTilt, double upperTilt, bool upperCap, bool lowerCap, int group,
                                bool relaxed)
{
  QRNMeshCanonicalCone cone(&skin, lowerAxisX, lowerAxisY, upperAxisX, upperAxisY, lowerCentre, height, orientation,
                            lowerTilt, upperTilt, group);
  return skin.insTiltedCone(&cone, upperCap, lowerCap, group, relaxed);
}

bool SkinPrimitives::tiltedCone(double lowerAxisX, double lowerAxisY, double upperAxisX, double upperAxisY,
                                const QRNReal3D& lowerCentre, double height, const QRNMatrix3D& orientation,
                                double lowerTilt, double upperTilt, bool caps, int group, bool relaxed)
{
  return skin.insTiltedCone(lowerAxisX, lowerAxisY, upperAxisX, upperAxisY, lowerCentre, height, orientation,
                            lowerTilt, upperTilt, caps, caps, group, relaxed);
}

bool QRNSkin::insCylinder(double radius, double height, const QRNReal3D& base, const QRNMatrix3D& orientation,
                          int group)
{
  return SkinPrimitives(*this).cylinder(radius, height, base, orientation, group);
}

bool QRNSkin::insCone(double a, double b, double h, const QRNReal3D& base, const QRNMatrix3D& orientation, int group)
{
  return SkinPrimitives(*this).cone(a, b, h, base, orientation, group);
}

bool QRNSkin::insTiltedCone(QRNMeshCanonicalCone* cone, bool upperCap, bool lowerCap, int group, bool relaxed)
{
  return SkinPrimitives(*this).tiltedCone(cone, upperCap, lowerCap, group, relaxed);
}

bool QRNSkin::insTiltedCone(QRNMeshCanonicalCone* cone, bool caps, int group, bool relaxed)
{
  return SkinPrimitives(*this).tiltedCone(cone, caps, group, relaxed);
}

bool QRNSkin::insTiltedCone(double lowerAxisX, double lowerAxisY, double upperAxisX, double upperAxisY,
                            const QRNReal3D& lowerCentre, double height, const QRNMatrix3D& orientation,
                            double lowerTilt, double upperTilt, bool upperCap, bool lowerCap, int group, bool relaxed)
{
  return SkinPrimitives(*this).tiltedCone(lowerAxisX, lowerAxisY, upperAxisX, upperAxisY, lowerCentre, height,
                                          orientation, lowerTilt, upperTilt, upperCap, lowerCap, group, relaxed);
}

bool QRNSkin::insTiltedCone(double lowerAxisX, double lowerAxisY, double upperAxisX, double upperAxisY,
                            const QRNReal3D& lowerCentre, double height, const QRNMatrix3D& orientation,
                            double lowerTilt, double upperTilt, bool caps, int group, bool relaxed)
{
  return SkinPrimitives(*this).tiltedCone(lowerAxisX, lowerAxisY, upperAxisX, upperAxisY, lowerCentre, height,
                                          orientation, lowerTilt, upperTilt, caps, group, relaxed);
}
