/*
 * Keeps a point of the skin together with the edges and patches that meet there, answers where it
 * lies relative to them, and files it in the buckets of the topology grid. The incidence lists are
 * the source for the topological type, and the methods that edit them flag the node for update and
 * redraw. The celles vector holds bucket indices as flat triples: insertion computes it afresh
 * from the coordinates, while deletion reuses what is stored. A node that moves must therefore
 * leave its buckets before it is inserted again, or entries stay behind in the old ones.
 */
#include "BucketWalk.h"

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNHarness.h>
#include <SkinForge/QRNLoop.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/SkinContext.h>
#include <SurfKit/HtmlTable.h>
#include <SurfKit/HtmlTag.h>
#include <SurfKit/QRNLine.h>
#include <SurfKit/QRNPainter.h>
#include <SurfKit/QRNSurface.h>

#include <SkinForge/SkinForgeRuntime.h>
#include <algorithm>
#include <cmath>

PainterHook QRNNode::painter{&SkinForgeRuntime::painterHooks, SkinForgeRuntime::Node};

QRNNode::QRNNode(QRNSkinParameters* record) : QRNTopologicalObject(record, NODE)
{
  attributes.setAttribute("suppressed", "0");
}

QRNNode::QRNNode(QRNSkinParameters* record, const QRNReal3D& point) : QRNTopologicalObject(record, NODE), coord(point)
{
}

QRNNode::QRNNode(QRNSkinParameters* record, double x, double y, double z)
    : QRNTopologicalObject(record, NODE), coord(x, y, z)
{
}

QRNNode::QRNNode(const QRNNode& other)
    : QRN::CompGeom::Utility::Object(other), QRN::CompGeom::Mesher::Node(other), QRNTopologicalObject(other),
      coord(other.coord), incEdges(other.incEdges), incPatches(other.incPatches), id(other.id),
      mark(other.mark), suppressed(other.suppressed), update(other.update), mustDraw(other.mustDraw), celles(other.celles)
{
}

QRNNode& QRNNode::operator=(const QRNNode& other)
{
  if (this == &other)
    return *this;
  QRNTopologicalObject::operator=(other);
  coord = other.coord;
  incEdges = other.incEdges;
  incPatches = other.incPatches;
  id = other.id;
  suppressed = other.suppressed;
  mark = other.mark;
  update = other.update;
  mustDraw = other.mustDraw;
  celles = other.celles;
  return *this;
}

// The junction name and number are registered in sets shared by all harnesses, so they are given
// back here; otherwise they would stay taken after the node is gone.
QRNNode::~QRNNode()
{
  incEdges.clear();
  incPatches.clear();
  auto name = attributes.find(QRNHarness::JUNCTION_NAME);
  if (name != attributes.end())
    QRNHarness::junctionNames.erase(AttributeImpl::getString(name->second));
  auto number = attributes.find(QRNHarness::JUNCTION_NUMBER);
  if (number != attributes.end())
    QRNHarness::junctionIDs.erase(AttributeImpl::getInt(number->second));
}

// Gives 4 for a suppressed node. With incident patches the result is 2 unless an edge turns it
// into 1 or 3, where 3 stands for a singular node. Without patches it is the number of edge ends
// at the node, capped at 3.
int QRNNode::getTopologicalType() const
{
  if (suppressed)
    return 4;
  if (!incPatches.isEmpty()) {
    // Only the last patch of the list can stay remembered, and only while it
    // holds the node in its interior; a later patch holding it is singular.
    const QRNPatch* remembered = nullptr;
    int count = 0;
    bool singular = false;
    incPatches.forEach([&](QRNPatch* patch) {
      if (singular)
        return;
      ++count;
      if (patch && patch->incNodes.contains(const_cast<QRNNode*>(this))) {
        if (count > 1)
          singular = true;
        remembered = patch;
      } else {
        remembered = nullptr;
      }
    });
    if (singular)
      return 3;
    int type = 2;
    bool decided = false;
    incEdges.forEach([&](QRNEdge* edge) {
      if (decided || !edge)
        return;
      // A node inside a patch tolerates only edges that bound this same patch; one edge that does
      // not makes it singular.
      if (remembered) {
        if (!edge->belongsToTopologicalBoundaryOf(const_cast<QRNPatch*>(remembered))) {
          type = 3;
          decided = true;
        }
        return;
      }
      const int edgeType = edge->getTopologicalType();
      // An edge of type 0 or 3 settles the answer at once, whereas type 1 stays provisional
      // because a later edge can still raise it to 3.
      if (edgeType == 0 || edgeType == 3) {
        type = 3;
        decided = true;
      } else if (edgeType == 1) {
        type = 1;
      }
    });
    return type;
  }
  // Ends are counted rather than edges, so a closed edge that starts and finishes here counts
  // twice. The count can pass the cap: two open edges and one closed edge give 4, returned as 3.
  int ends = 0;
  incEdges.forEach([&](QRNEdge* edge) {
    if (!edge || ends >= 3)
      return;
    if (edge->firstNode == this)
      ++ends;
    if (edge->lastNode == this)
      ++ends;
  });
  return std::min(ends, 3);
}

void QRNNode::draw()
{
  if (painter)
    painter->draw(this);
}

void QRNNode::basicDraw()
{
  if (painter)
    painter->basicDraw(this);
}

std::ostream& QRNNode::getHTMLInfo(std::ostream& out) const
{
  out << htmlTable << "<h2>Node</h2>" << "<b>Coordinates: </b>" << coord << "<br />";
  return out;
}

// Multiplies the position by the matrix, which turns it about the origin. The stored bucket
// triples are not refreshed and still describe the old place.
void QRNNode::rotate(const QRNMatrix3D& m)
{
  const QRNReal3D p = coord;
  coord = QRNReal3D(m(0, 0) * p.x + m(0, 1) * p.y + m(0, 2) * p.z, m(1, 0) * p.x + m(1, 1) * p.y + m(1, 2) * p.z,
                    m(2, 0) * p.x + m(2, 1) * p.y + m(2, 2) * p.z);
}

double QRNNode::squareDist(const QRNNode* other) const
{
  const QRNReal3D d = coord - other->coord;
  return d.dot(d);
}

// Gives the position along the line from a to b as a fraction, 0 at a and 1 at b, without
// clamping. With a = (0,0,0), b = (4,0,0) and this node at (1,2,0) it is 4 / 16 = 0.25. The two
// nodes must not coincide, since the divisor is their squared distance.
double QRNNode::projectionOnto(const QRNNode* a, const QRNNode* b) const
{
  const QRNReal3D ab = b->coord - a->coord;
  return (coord - a->coord).dot(ab) / ab.dot(ab);
}

bool QRNNode::belongsToCylinder(const QRNNode* a, const QRNNode* b, double radius, bool* inner,
                                double innerRadius) const
{
  // The cross product with the unit axis has the length of the distance to the axis. The axis is
  // endless here: a node beyond a or b still belongs if it is near enough, and so does one exactly
  // at the radius.
  const QRNReal3D axis = (b->coord - a->coord).versor();
  const QRNReal3D c = (coord - a->coord).cross(axis);
  const double d = std::sqrt(c.dot(c));
  if (inner)
    *inner = false;
  if (d > radius)
    return false;
  if (d < innerRadius && inner)
    *inner = true;
  return true;
}

bool QRNNode::operator==(const QRNReal3D& point) const
{
  const double t = parameters ? parameters->tolerance : 0.001;
  return coord.isEqual(point, t);
}

// Returns 0 off the edge, 1 within it and 2 at an end. An end is recognised only if the curve
// reports its parameter as exactly 0 or 1.
int QRNNode::belongsTo(QRNEdge* edge, double tol) const
{
  if (!edge || !edge->curve)
    return 0;
  double u = 0.0;
  if (!edge->curve->contains(coord, u, tol))
    return 0;
  return u == 0.0 || u == 1.0 ? 2 : 1;
}

bool QRNNode::belongsTo(QRNPatch* patch, double tol) const
{
  return patch && patch->surface && patch->surface->contains(coord, tol) != 0;
}

bool QRNNode::belongsToTopologicalInteriorOf(const QRNPatch* patch) const
{
  return patch && patch->incNodes.contains(const_cast<QRNNode*>(this));
}

bool QRNNode::belongsToTopologicalBoundaryOf(const QRNPatch* patch) const
{
  if (!patch)
    return false;
  bool found = false;
  patch->loops.forEach([&](QRNLoop* loop) {
    if (found || !loop || !loop->head)
      return;
    const QRNTract* t = loop->head;
    // The walk stops on a null link as well as on return to the head, so it ends for open chains
    // and closed rings alike. The return inside leaves only the lambda; the found flag makes the
    // remaining loops pass quickly.
    do {
      if (t->edge && (t->edge->firstNode == this || t->edge->lastNode == this)) {
        found = true;
        return;
      }
      t = t->next;
    } while (t && t != loop->head);
  });
  return found;
}

bool QRNNode::belongsToGroup(int group) const
{
  // Group 0 matches every node, even one without edges or patches.
  if (group == 0)
    return true;
  bool found = false;
  incPatches.forEach([&](QRNPatch* p) { found = found || (p && p->getGroup() == group); });
  if (found)
    return true;
  incEdges.forEach([&](QRNEdge* e) { found = found || (e && e->belongsToGroup(group)); });
  return found;
}

namespace {

// Restores a suppressed node before its edge list is edited. Without a skin context nothing
// happens and the node stays suppressed.
void unsuppressFirst(QRNNode* node)
{
  if (!node->suppressed)
    return;
  if (auto* skin = SkinContext::of(node->getParameters()))
    skin->unsuppressNode(node, nullptr);
}

}  // namespace

void QRNNode::insIncEdge(QRNEdge* edge)
{
  // Tested before the node is restored, so adding an edge it already has changes nothing at all.
  if (incEdges.contains(edge))
    return;
  unsuppressFirst(this);
  incEdges.pushFront(edge);
  setUpdateMustDraw();
}

void QRNNode::elimIncEdge(QRNEdge* edge)
{
  unsuppressFirst(this);
  incEdges.remove(edge);
  setUpdateMustDraw();
}

void QRNNode::insIncPatch(QRNPatch* patch)
{
  if (incPatches.contains(patch))
    return;
  incPatches.pushFront(patch);
  setUpdateMustDraw();
}

void QRNNode::elimIncPatch(QRNPatch* patch)
{
  incPatches.remove(patch);
  setUpdateMustDraw();
}

void QRNNode::delIncEdge()
{
  incEdges.clear();
  setUpdateMustDraw();
}

void QRNNode::delIncPatch()
{
  incPatches.clear();
  setUpdateMustDraw();
}

// Collects the node's bucket and its 26 neighbours as 27 triples, 81 numbers in all. Indices are
// wrapped to the grid's counts, so on a small grid the same bucket can turn up more than once.
void QRNNode::getCelles()
{
  celles.clear();
  auto* skin = SkinContext::of(parameters);
  QRNUSSGrid* grid = SkinBuckets::bucketGrid(parameters);
  if (!grid)
    return;
  const int b[3] = {skin->reduce(coord.x, 2), skin->reduce(coord.y, 2), skin->reduce(coord.z, 2)};
  for (int i = -1; i <= 1; ++i)
    for (int j = -1; j <= 1; ++j)
      for (int k = -1; k <= 1; ++k) {
        celles.push_back(SkinBuckets::wrap(b[0] + i, grid->count[0]));
        celles.push_back(SkinBuckets::wrap(b[1] + j, grid->count[1]));
        celles.push_back(SkinBuckets::wrap(b[2] + k, grid->count[2]));
      }
}

namespace {

// Acts once on each distinct bucket of the node's triples.
template <typename F>
void eachBucket(QRNSkinParameters* parameters, const std::vector<std::int32_t>& celles, F act)
{
  QRNUSSGrid* grid = SkinBuckets::bucketGrid(parameters);
  if (!grid)
    return;
  // One walk serves the whole list because it has to remember the buckets already visited; a new
  // one per triple would act on repeated buckets again.
  SkinBuckets::Walk walk(*grid);
  for (std::size_t n = 0; n + 2 < celles.size(); n += 3)
    walk.visit(celles[n], celles[n + 1], celles[n + 2], act);
}

}  // namespace

void QRNNode::insertIntoCelles(bool temporary)
{
  getCelles();
  eachBucket(parameters, celles, [&](QRNUSSCell& cell) { cell.insNode(this, temporary); });
}

void QRNNode::deleteFromCelles()
{
  eachBucket(parameters, celles, [&](QRNUSSCell& cell) { cell.deleteNode(this); });
}

bool QRNNode::getEdgesOfCell(std::vector<QRNEdge*>& out, bool temporary)
{
  if (celles.empty())
    getCelles();
  out.clear();
  eachBucket(parameters, celles, [&](QRNUSSCell& cell) { cell.getEdges(out, 0, temporary); });
  return true;
}

bool QRNNode::getPatchesOfCell(std::vector<QRNPatch*>& out, bool temporary)
{
  if (celles.empty())
    getCelles();
  out.clear();
  eachBucket(parameters, celles, [&](QRNUSSCell& cell) { cell.getPatches(out, 0, temporary); });
  return true;
}

bool QRNNode::getNodesOfCell(std::vector<QRNNode*>& out, bool temporary, double distance)
{
  if (celles.empty())
    getCelles();
  out.clear();
  QRNUSSGrid* grid = SkinBuckets::bucketGrid(parameters);
  if (grid) {
    SkinBuckets::visitAround(*grid, celles, distance, [&](QRNUSSCell& cell) { cell.getNodes(out, temporary); });
  }
  // The binary search needs the gathered nodes in pointer order, so the cells' getNodes must keep
  // the list sorted. The node itself is dropped since callers ask for its neighbours.
  auto self = std::lower_bound(out.begin(), out.end(), this);
  if (self != out.end() && *self == this)
    out.erase(self);
  return true;
}
