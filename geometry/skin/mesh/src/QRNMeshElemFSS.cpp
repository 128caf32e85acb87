/*
 * Gives a mesh element its frequency-selective surface and keeps it through saving and loading.
 * The FSS is computed from a direction and cell sizes, cut out of a patch's FSS, or rebuilt from
 * the element's text attributes; writing turns it into those attributes and loading consumes them.
 * The element owns both the FSS and a separate direction, fssOrientation, while the FSS points
 * back at its element. That back pointer has to be set before the FSS is laid out, copied or
 * destroyed, since those steps reach the parameters through it when there is no surface.
 */
#include <Basics/QRNComputation.h>
#include <SkinForge/QRNFSS.h>
#include <SkinForge/QRNFSSMaterial.h>
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/SkinContext.h>
#include <SurfKit/QRNMath.h>
#include <SurfKit/QRNSurface.h>
#include <SurfKit/TextHelpers.h>

#include <algorithm>
#include <cmath>
#include <locale>
#include <sstream>
#include <string>

namespace {

const char* const kFssKeys[] = {"FSS_SIZE", "FSS", "FSS_DIM_X", "FSS_DIM_Y",
                                "FSS_METHOD", "FSS_ORIENTATION", "FSS_MESH_ORIENT"};

std::string triple(const QRNReal3D& p)
{
  return "(" + doubleToText(p.x) + "," + doubleToText(p.y) + "," + doubleToText(p.z) + ")";
}

// One character, a number, one character, a number, one character, a
// number, one character; the delimiters are not compared.
bool readTriple(std::istream& in, QRNReal3D& p)
{
  char c;
  // Read into a local first, so p keeps its old value when the text ends early or a number does
  // not parse.
  QRNReal3D q;
  if (!(in >> c >> q.x >> c >> q.y >> c >> q.z >> c))
    return false;
  p = q;
  return true;
}

std::istringstream classicInput(const std::string& text)
{
  // The classic locale takes a point as the decimal mark whatever the program's global locale is,
  // so a saved "(1.5,2,3)" does not depend on the user's settings.
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  return in;
}

bool hasKey(const AttributeImpl& a, const char* key)
{
  return a.find(key) != a.end();
}

std::string textOf(const AttributeImpl& a, const char* key)
{
  const auto it = a.find(key);
  return it == a.end() ? std::string() : AttributeImpl::getString(it->second);
}

// The material named by the group of the element's mesh, or null.
QRNFSSMaterial* groupMaterial(const QRNMeshElem& e, SkinContext* skin)
{
  if (!skin || !e.mesh)
    return nullptr;
  QRNGroup* group = skin->getGroup(e.mesh->getGroup());
  return group ? QRNFSSMaterialList::find(group->getMaterial()) : nullptr;
}

}  // namespace

void QRNMeshElem::deleteFSS()
{
  // Without an FSS the direction is left alone too, so one set by setFSSorientation on its own
  // survives this call.
  if (!fss)
    return;
  delete fss;
  fss = nullptr;
  delete fssOrientation;
  fssOrientation = nullptr;
}

void QRNMeshElem::setFSSorientation(const QRNReal3D& direction)
{
  if (!fssOrientation)
    fssOrientation = new QRNReal3D;
  *fssOrientation = direction;
}

QRNReal3D QRNMeshElem::getFSSorientation() const
{
  return fssOrientation ? *fssOrientation : QRNReal3D();
}

bool QRNMeshElem::computeFSS(int method, QRNReal3D& direction, double sizeX, double sizeY)
{
  // The old FSS and fssOrientation go first, so direction must not refer to either of them. The
  // result is true whatever the computation gives.
  deleteFSS();
  SkinContext* s = SkinContext::of(skin());
  fss = new QRNFSS(parameters, groupMaterial(*this, s));
  fss->element = this;
  QRNComputation computation;
  fss->compute(static_cast<FSSMethod>(method), direction, sizeX, sizeY, computation);
  return true;
}

// Keeps the part of a patch's FSS that falls on this element. A patch without an FSS leaves the
// element's own one as it was; a missing surface or vertex leaves a new FSS with the patch's
// settings but no cells. The result is true in each case.
bool QRNMeshElem::getFSSfromPatch(QRNPatch* patch)
{
  const QRNFSS* source = patch ? patch->fss : nullptr;
  QRNSurface* surface = patch ? patch->surface : nullptr;
  if (!source)
    return true;
  delete fss;
  fss = new QRNFSS(parameters, source->material);
  fss->element = this;
  fss->method = source->method;
  fss->orientation = source->orientation;
  fss->cellWidth = source->cellWidth;
  fss->cellHeight = source->cellHeight;
  // A starting direction for an element that no cell falls on; each cell accepted below replaces
  // it, so the last one accepted decides.
  if (!source->orientations.empty())
    setFSSorientation(source->orientations.front());
  QRNReal3D c[4];
  for (int i = 0; i < numVerts && i < 4; ++i) {
    if (!verts[i] || !surface)
      return true;
    c[i] = verts[i]->coord();
  }
  const QRNBox box = getBoundingBox();
  const QRNReal3D n = getNormal();
  auto orientation = source->orientations.begin();
  for (const QRNReal2D& uv : source->parameterPositions) {
    // The orientation is taken before the point can be rejected: skipping it for a rejected point
    // would shift the directions of the cells that follow.
    const QRNReal3D entry = orientation != source->orientations.end() ? *orientation++ : QRNReal3D();
    QRNReal3D p = surface->evaluateAt(uv);
    bool inside = true;
    for (int axis = 0; axis < 3; ++axis)
      inside = inside && p[axis] >= box.min[axis] - 1e-8 && p[axis] <= box.max[axis] + 1e-8;
    // The box is a cheap filter ahead of the triangle distances, applied to the point on the
    // surface before it is moved to the element's plane.
    if (!inside)
      continue;
    // Drops the point along the unit normal onto the plane through the first corner. With n =
    // (0,0,1), c[0] at height 2 and p at height 2.5, p moves down by 0.5.
    p = p - n * (p - c[0]).dot(n);
    const QRNReal3D first[3] = {c[0], c[1], c[2]};
    bool on = QRNMath::pointTriangleDistance(p, first, nullptr) < 1e-8;
    if (!on && numVerts == 4) {
      const QRNReal3D second[3] = {c[2], c[3], c[0]};
      on = QRNMath::pointTriangleDistance(p, second, nullptr) < 1e-8;
    }
    if (on) {
      fss->positions.push_back(p);
      fss->orientations.push_back(entry);
      setFSSorientation(entry);
    }
  }
  return true;
}

void QRNMeshElem::writeFSSattributes()
{
  if (!fss)
    return;
  AttributeImpl& a = attributes;
  a.setAttribute("FSS_SIZE", std::to_string(static_cast<unsigned>(fss->positions.size())).c_str());
  std::string text;
  // Each cell is written as position then orientation with nothing between, "(x,y,z)(x,y,z)", the
  // order in which loadFSSattributes reads them back.
  auto orientation = fss->orientations.begin();
  for (const QRNReal3D& p : fss->positions) {
    const QRNReal3D o = orientation != fss->orientations.end() ? *orientation++ : QRNReal3D();
    text += triple(p) + triple(o);
  }
  a.setAttribute("FSS", text.c_str());
  a.setAttribute("FSS_DIM_X", doubleToText(fss->cellWidth).c_str());
  a.setAttribute("FSS_DIM_Y", doubleToText(fss->cellHeight).c_str());
  if (fss->method == FSS_VERSOR)
    a.setAttribute("FSS_METHOD", "VERSOR");
  else if (fss->method == FSS_NORMAL)
    a.setAttribute("FSS_METHOD", "NORMAL");
  a.setAttribute("FSS_ORIENTATION", triple(fss->orientation).c_str());
  // The presence of this key is what makes loadFSSattributes build an FSS at all.
  if (fssOrientation)
    a.setAttribute("FSS_MESH_ORIENT", triple(*fssOrientation).c_str());
}

void QRNMeshElem::loadFSSattributes()
{
  AttributeImpl& a = attributes;
  if (hasKey(a, "FSS_MESH_ORIENT")) {
    QRNFSSMaterial* material = groupMaterial(*this, SkinContext::of(skin()));
    if (material && material->getPatternSizeAndBitmap(false))
      material->loadTexture();
    delete fss;
    fss = new QRNFSS(parameters, material);
    fss->element = this;
    // Text without a leading number gives 0, and then no cell is read.
    const long count = std::strtol(textOf(a, "FSS_SIZE").c_str(), nullptr, 10);
    fss->cellWidth = textToDouble(textOf(a, "FSS_DIM_X"));
    fss->cellHeight = textToDouble(textOf(a, "FSS_DIM_Y"));
    {
      std::istringstream in = classicInput(textOf(a, "FSS_ORIENTATION"));
      readTriple(in, fss->orientation);
    }
    {
      std::istringstream in = classicInput(textOf(a, "FSS_MESH_ORIENT"));
      QRNReal3D d;
      readTriple(in, d);
      setFSSorientation(d);
    }
    const std::string method = textOf(a, "FSS_METHOD");
    if (method == "VERSOR")
      fss->method = FSS_VERSOR;
    else if (method == "NORMAL")
      fss->method = FSS_NORMAL;
    if (hasKey(a, "FSS")) {
      // The count comes from the file: read no further than the text goes.
      std::istringstream in = classicInput(textOf(a, "FSS"));
      for (long k = 0; k < count; ++k) {
        QRNReal3D p, o;
        if (!readTriple(in, p) || !readTriple(in, o))
          break;
        fss->positions.push_back(p);
        fss->orientations.push_back(o);
      }
    }
  }
  // The keys go whether or not an FSS was built. Afterwards the members hold the data, until
  // writeFSSattributes makes the text again.
  for (const char* key : kFssKeys)
    a.remove(key);
}

// An FSS's end and its copy read the record of what it lies on, its
// surface's or else its element's: kept in the mesh area, whose element they
// read.
QRNFSS::~QRNFSS()
{
  // The element must still be alive here. ~QRNMeshElem deletes its FSS inside the destructor body,
  // while its parameters can still be read.
  QRNSkinParameters* record = surface ? surface->getParameters() : element ? element->getParameters() : nullptr;
  if (SkinContext* skin = SkinContext::of(SkinContext::skinOf(record)))
    skin->invalidateCheck(true);
}

// The twin is tied to no surface or element: the caller sets that, as QRNMeshElem::copyFields
// does. Only the positions that suit the owner are copied, parameter pairs for a surface and
// points for an element. Without an owner there is no record to build from, and the result is
// null.
QRNFSS* QRNFSS::copy() const
{
  if (!surface && !element)
    return nullptr;
  QRNSkinParameters* record = surface ? surface->getParameters() : element->getParameters();
  auto* twin = new QRNFSS(record, material);
  if (surface)
    twin->parameterPositions = parameterPositions;
  else
    twin->positions = positions;
  twin->method = method;
  twin->orientation = orientation;
  twin->cellWidth = cellWidth;
  twin->cellHeight = cellHeight;
  twin->orientations = orientations;
  return twin;
}

// The frequency-selective surface (model/) laid on its one element: kept in
// the mesh area, whose element it reads.
int QRNFSS::layOnElement()
{
  if (SkinContext* skin = SkinContext::of(element ? SkinContext::skinOf(element->getParameters()) : nullptr))
    skin->invalidateCheck(true);
  const int count = element->numVerts;
  if (count < 3 || count > 4)
    return 0;
  QRNReal3D v[4];
  for (int k = 0; k < count; ++k) {
    if (!element->verts[k])
      return 0;
    v[k] = element->verts[k]->coord();
  }
  const QRNReal3D c = element->getCentroid();
  const QRNReal3D n = element->getNormal();
  const QRNReal3D d = (v[1] - v[0]).versor();
  const QRNReal3D t = n.cross(d);
  // Both choices lie in the element's plane. FSS_VERSOR projects the orientation onto it,
  // otherwise the direction is perpendicular to the orientation. With n = (0,0,1) and orientation
  // (1,0,0) the first gives (1,0,0), the second (0,1,0).
  QRNReal3D a = method == FSS_VERSOR ? (orientation.dot(d) * d + orientation.dot(t) * t).versor()
                                     : n.cross(orientation).versor();
  const QRNReal3D b = a.cross(n);
  element->setFSSorientation(a);
  const double w = cellWidth, h = cellHeight;
  // The element's reach from its centroid, counted in cells: widths along b and heights along a.
  double bMax = -HUGE_VAL, bMin = HUGE_VAL, aMax = -HUGE_VAL, aMin = HUGE_VAL;
  for (int k = 0; k < count; ++k) {
    const double along = (v[k] - c).dot(b) / w, up = (v[k] - c).dot(a) / h;
    bMax = std::max(bMax, along);
    bMin = std::min(bMin, along);
    aMax = std::max(aMax, up);
    aMin = std::min(aMin, up);
  }
  const double tol = element->getParameters() ? element->getParameters()->meshTolerance : 1e-5;
  const QRNReal3D first[3] = {v[0], v[1], v[2]};
  // For a triangle v[3] is never filled, and the count test in inside keeps this second half out
  // of use.
  const QRNReal3D second[3] = {v[2], v[3], v[0]};
  const auto inside = [&](const QRNReal3D& q) {
    return QRNMath::pointTriangleDistance(q, first, nullptr) < tol ||
           (count == 4 && QRNMath::pointTriangleDistance(q, second, nullptr) < tol);
  };
  const auto attempt = [&](int i, int j) {
    const QRNReal3D q = c + (i * w) * b + (j * h) * a;
    if (!inside(q))
      return;
    // The cell at the centroid needs only its centre inside, so an element smaller than one cell
    // can still get it. Any other cell also needs three of its four corners inside.
    if (i != 0 || j != 0) {
      int corners = 0;
      for (const double sb : {-0.5, 0.5})
        for (const double sa : {-0.5, 0.5})
          corners += inside(q + (sb * w) * b + (sa * h) * a) ? 1 : 0;
      if (corners < 3)
        return;
    }
    positions.push_back(q);
    orientations.push_back(a);
  };
  const auto column = [&](int i) {
    for (int j = 0; j < aMax; ++j)
      attempt(i, j);
    for (int j = -1; j > aMin; --j)
      attempt(i, j);
  };
  // Starting at 0 and going outwards keeps the grid anchored at the centroid and visits no column
  // twice. With bMax 2.5 and bMin -1.5 the columns are 0, 1, 2 and then -1.
  for (int i = 0; i < bMax; ++i)
    column(i);
  for (int i = -1; i > bMin; --i)
    column(i);
  return 0;
}
