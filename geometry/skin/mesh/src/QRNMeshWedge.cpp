/*
 * Treats the segment from first to second as the meeting line of two sides, each with its own
 * normal and group. The two normals decide whether it is a boundary edge or a true wedge, and the
 * HTML text follows that choice.
 */
#include "MeshTextSection.h"

#include <SkinForge/QRNMeshWedge.h>

#include <cmath>
#include <ios>

bool QRNMeshWedge::isEdge() const
{
  // Normals that cancel mark a boundary edge: (0,0,1) and (0,0,-1) sum to zero, while (0,0,1) and
  // (0,1,0) leave (0,1,1).
  const QRNReal3D sum = normal + adjacentNormal;
  return std::fabs(sum.x) < 1e-8 && std::fabs(sum.y) < 1e-8 && std::fabs(sum.z) < 1e-8 && sum.squaredNorm() < 1e-16;
}

void QRNMeshWedge::transform(const QRNReal3D& P, double s, const QRNMatrix3D& M, const QRNReal3D& t)
{
  // Points turn and scale about P, then move by t: with P = (1,0,0), s = 2, M the identity and t
  // zero, (2,0,0) goes to (3,0,0).
  first = t + P + s * (M * (first - P));
  second = t + P + s * (M * (second - P));
  // Normals are directions, so they take M alone, without scale or shift.
  normal = M * normal;
  adjacentNormal = M * adjacentNormal;
}

std::ostream& QRNMeshWedge::getHTMLInfo(std::ostream& out) const
{
  out.unsetf(std::ios::floatfield);
  out.precision(6);
  if (isEdge()) {
    out << "<h2>Mesh boundary edge</h2>" << "Group: " << group << "<br /><br />" << "<b>Vertices:</b><br />";
    SkinMeshSections::writePoint(out, first);
    out << "<br />";
    SkinMeshSections::writePoint(out, second);
    out << "<br /><br />" << "<b>Normal Vector: </b>";
    SkinMeshSections::writePoint(out, normal);
    out << "<br />";
    return out;
  }
  out << "<h2>Mesh wedge</h2>" << "Group: " << group << "<br />" << "Adjacent Group: " << adjacentGroup
      << "<br /><br />" << "<b>Vertices:</b><br />";
  SkinMeshSections::writePoint(out, first);
  out << "<br />";
  SkinMeshSections::writePoint(out, second);
  out << "<br /><br />" << "<b>Normal Vector: </b>";
  SkinMeshSections::writePoint(out, normal);
  out << "<br />" << "<b>Adjacent Normal Vector: </b>";
  SkinMeshSections::writePoint(out, adjacentNormal);
  out << "<br />";
  return out;
}
