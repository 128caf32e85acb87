#include "BucketWalk.h"

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNHarness.h>
#include <SkinForge/QRNLoop.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>
#include <SurfKit/HtmlTable.h>
#include <SurfKit/HtmlTag.h>
#include <SurfKit/QRNLine.h>
#include <SurfKit/QRNMath.h>
#include <SurfKit/QRNPainter.h>
#include <SurfKit/QRNSurface.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>

QRNPainter* QRNEdge::painter = nullptr;

namespace {

QRNEdge* edgeAt(const AttributeImpl& attributes, const char* key)
{
  QRNObject* object = nullptr;
  if (!attributes.getPointer(key, object))
    return nullptr;
  return dynamic_cast<QRNEdge*>(object);
}

// Visits every tract of every loop of the patch, in list and ring order;
// stops when `f` returns true.
template <typename F>
bool anyTract(const QRNPatch* patch, F f)
{
  bool hit = false;
  patch->loops.forEach([&](QRNLoop* loop) {
    if (hit || !loop || !loop->head)
      return;
    QRNTract* t = loop->head;
    do {
      if (f(loop, t)) {
        hit = true;
        return;
      }
      t = t->next;
    } while (t && t != loop->head);
  });
  return hit;
}

}  // namespace

QRNEdge::QRNEdge(QRNSkinParameters* record) : QRNTopologicalObject(record, EDGE)
{
  mesh = new QRNMesh1D(this);
}

QRNEdge::QRNEdge(QRNSkinParameters* record, QRNNode* first, QRNNode* last)
    : QRNTopologicalObject(record, EDGE), firstNode(first), lastNode(last)
{
  mesh = new QRNMesh1D(this);
}

QRNEdge::QRNEdge(const QRNEdge& other)
    : QRN::CompGeom::Utility::Object(other), QRN::CompGeom::Mesher::Edge(other), QRNTopologicalObject(other),
      firstNode(other.firstNode), lastNode(other.lastNode), incPatches(other.incPatches), word(other.word),
      curve(other.curve), group(other.group), suppressed(other.suppressed), mesh(other.mesh), id(other.id),
      visited(other.visited), update(other.update), mustDraw(other.mustDraw), redraw(other.redraw),
      meshVertices(other.meshVertices), celles(other.celles), owner(false)
{
  std::copy(other.flags, other.flags + 3, flags);
}

QRNEdge& QRNEdge::operator=(const QRNEdge& other)
{
  if (this == &other)
    return *this;
  if (owner)
    releaseOwned();
  QRNTopologicalObject::operator=(other);
  firstNode = other.firstNode;
  lastNode = other.lastNode;
  incPatches = other.incPatches;
  word = other.word;
  curve = other.curve;
  group = other.group;
  suppressed = other.suppressed;
  mesh = other.mesh;
  id = other.id;
  visited = other.visited;
  std::copy(other.flags, other.flags + 3, flags);
  update = other.update;
  mustDraw = other.mustDraw;
  redraw = other.redraw;
  meshVertices = other.meshVertices;
  celles = other.celles;
  owner = false;
  return *this;
}

void QRNEdge::releaseOwned()
{
  delete curve;
  curve = nullptr;
  if (mesh) {
    auto& meshed = mesh->edges;
    meshed.erase(std::remove(meshed.begin(), meshed.end(), this), meshed.end());
    if (meshed.empty())
      delete mesh;
    mesh = nullptr;
  }
}

QRNEdge::~QRNEdge()
{
  incPatches.clear();
  setUpdateMustDraw();
  if (!owner)
    return;
  // A link must not keep a deleted member: the link holding the edge goes
  // with it (its other members lose their keys).
  if (auto* skin = dynamic_cast<QRNSkin*>(parameters))
    skin->eraseLinks(this);
  releaseOwned();
  if (attributes.hasAttribute(QRNHarness::HARNESS)) {
    if (auto* skin = dynamic_cast<QRNSkin*>(parameters)) {
      bool done = false;
      for (QRNHarness* harness : skin->getHarnessList()) {
        for (const QRNHarnessTube& tube : harness->tubes) {
          for (const QRNTubePart& part : tube.parts) {
            if (part.edge == this) {
              // deleteTube destroys the tube being walked: stop here.
              harness->deleteTube(std::string(tube.name));
              done = true;
              break;
            }
          }
          if (done)
            break;
        }
        if (done)
          break;
      }
    }
  }
  QRNEdge* parent = edgeAt(attributes, "PARENT_EDGE");
  QRNEdge* child = edgeAt(attributes, "CHILD_EDGE");
  if (parent && child) {
    parent->attributes.setPointer("CHILD_EDGE", child);
    child->attributes.setPointer("PARENT_EDGE", parent);
  } else if (parent) {
    parent->attributes.remove("CHILD_EDGE");
  } else if (child) {
    child->attributes.remove("PARENT_EDGE");
  }
}

QRN::CompGeom::Mesher::Group* QRNEdge::getGroup()
{
  auto* skin = dynamic_cast<QRNSkin*>(parameters);
  if (group < 0 || !skin)
    return nullptr;
  return skin->getGroupById(group);
}

int QRNEdge::getTopologicalType() const
{
  if (suppressed)
    return 4;
  int uses = 0;
  incPatches.forEach([&](QRNPatch* patch) {
    if (!patch)
      return;
    anyTract(patch, [&](QRNLoop*, QRNTract* t) {
      if (t->edge == this)
        ++uses;
      return false;
    });
  });
  return uses > 2 ? 3 : uses;
}

QRN::CompGeom::Mesher::Node* QRNEdge::getFirstNode()
{
  return firstNode;
}

QRN::CompGeom::Mesher::Node* QRNEdge::getLastNode()
{
  return lastNode;
}

QRN::CompGeom::Mesher::Mesh1D* QRNEdge::getMesh()
{
  return mesh;
}

QRNBox QRNEdge::getBox() const
{
  if (curve)
    return curve->getBoundingBox();
  QRNBox box;
  for (const QRNNode* node : {firstNode, lastNode}) {
    if (!node)
      continue;
    for (int axis = 0; axis < 3; ++axis) {
      box.min[axis] = std::min(box.min[axis], node->coord[axis]);
      box.max[axis] = std::max(box.max[axis], node->coord[axis]);
    }
  }
  return box;
}

void QRNEdge::draw()
{
  if (painter)
    painter->draw(this);
}

void QRNEdge::basicDraw()
{
  if (painter)
    painter->basicDraw(this);
}

bool QRNEdge::isIncidentOn(const QRNPatch* patch) const
{
  return incPatches.contains(const_cast<QRNPatch*>(patch));
}

namespace {

void unsuppressFirst(QRNEdge* edge)
{
  if (!edge->suppressed)
    return;
  if (auto* skin = dynamic_cast<QRNSkin*>(edge->getParameters()))
    skin->unsuppressEdge(edge);
}

}  // namespace

void QRNEdge::insIncPatch(QRNPatch* patch)
{
  if (incPatches.contains(patch))
    return;
  unsuppressFirst(this);
  attributes.remove("JUNCTION");
  incPatches.pushFront(patch);
  setUpdateMustDraw();
}

void QRNEdge::elimIncPatch(QRNPatch* patch)
{
  unsuppressFirst(this);
  attributes.remove("JUNCTION");
  incPatches.remove(patch);
  setUpdateMustDraw();
}

void QRNEdge::delIncPatch()
{
  incPatches.clear();
  setUpdateMustDraw();
}

QRNLoop* QRNEdge::addToTopologicalBoundaryOf(QRNPatch* patch)
{
  QRNLoop* loop = new QRNLoop();
  loop->outer = 0;
  patch->insLoop(loop);
  QRNTract* along = new QRNTract(this, true);
  loop->head = along;
  group = -1;
  insIncPatch(patch);
  if (firstNode) {
    firstNode->insIncPatch(patch);
    patch->elimIncNode(firstNode);
  }
  if (lastNode && lastNode != firstNode) {
    lastNode->insIncPatch(patch);
    patch->elimIncNode(lastNode);
  }
  QRNTract* back = new QRNTract(this, false);
  along->next = back;
  back->next = along;
  patch->insGeometricLoop(loop);
  return loop;
}

bool QRNEdge::belongsToTopologicalBoundaryOf(const QRNPatch* patch) const
{
  return patch && anyTract(patch, [&](QRNLoop*, QRNTract* t) { return t->edge == this; });
}

bool QRNEdge::belongsToTopologicalBoundaryOf(const QRNPatch* patch, QRNLoop*& loop) const
{
  if (!patch)
    return false;
  bool found = false;
  patch->loops.forEach([&](QRNLoop* l) {
    if (found)
      return;
    loop = l;
    if (!l || !l->head)
      return;
    QRNTract* t = l->head;
    do {
      if (t->edge == this) {
        found = true;
        return;
      }
      t = t->next;
    } while (t && t != l->head);
  });
  return found;
}

int QRNEdge::belongsToTopologicalBoundaryOf(const QRNPatch* patch, std::vector<QRNLoop*>& loops) const
{
  loops.clear();
  if (!patch)
    return 0;
  anyTract(patch, [&](QRNLoop* l, QRNTract* t) {
    if (t->edge == this && (loops.empty() || loops.back() != l))
      loops.push_back(l);
    return false;
  });
  return static_cast<int>(loops.size());
}

bool QRNEdge::belongsToGroup(int g) const
{
  if (g == 0 || g == group)
    return true;
  bool found = false;
  incPatches.forEach([&](QRNPatch* p) { found = found || (p && p->getGroup() == g); });
  return found;
}

std::vector<int> QRNEdge::getGroupList() const
{
  std::vector<int> groups;
  incPatches.forEach([&](QRNPatch* p) {
    if (p && std::find(groups.begin(), groups.end(), p->getGroup()) == groups.end())
      groups.push_back(p->getGroup());
  });
  return groups;
}

void QRNEdge::addToEdgesConnectedThroughSuppressedNodes(std::vector<QRNEdge*>& out)
{
  // A work stack in place of recursion: a long suppressed chain cannot
  // exhaust the call stack.
  std::vector<QRNEdge*> pending{this};
  while (!pending.empty()) {
    QRNEdge* edge = pending.back();
    pending.pop_back();
    if (edge->visited)
      continue;
    out.push_back(edge);
    edge->visited = true;
    std::vector<QRNEdge*> next;
    for (QRNNode* node : {edge->firstNode, edge->lastNode}) {
      if (!node || !node->suppressed)
        continue;
      QRNEdge* stop = nullptr;
      bool found = false;
      node->incEdges.forEach([&](QRNEdge* e) {
        if (found)
          return;
        stop = e;
        if (e != edge && !e->suppressed)
          found = true;
      });
      if (stop)
        next.push_back(stop);
    }
    // The first node's branch is walked before the last node's.
    for (auto it = next.rbegin(); it != next.rend(); ++it)
      pending.push_back(*it);
  }
}

void QRNEdge::getCelles()
{
  celles.clear();
  auto* skin = dynamic_cast<QRNSkin*>(parameters);
  QRNUSSGrid* grid = SkinBuckets::bucketGrid(parameters);
  if (!grid || !curve)
    return;
  const double step = 2.0 * grid->size[0];
  const std::vector<QRNReal3D> samples = curve->sample(step, step);
  SkinBuckets::Walk walk(*grid);
  for (std::size_t n = 1; n < samples.size(); ++n) {
    const QRNReal3D mid = 0.5 * (samples[n - 1] + samples[n]);
    const int b[3] = {skin->reduce(mid.x, 2), skin->reduce(mid.y, 2), skin->reduce(mid.z, 2)};
    for (int i = -1; i <= 1; ++i)
      for (int j = -1; j <= 1; ++j)
        for (int k = -1; k <= 1; ++k) {
          const int x = SkinBuckets::wrap(b[0] + i, grid->count[0]);
          const int y = SkinBuckets::wrap(b[1] + j, grid->count[1]);
          const int z = SkinBuckets::wrap(b[2] + k, grid->count[2]);
          walk.visit(x, y, z, [&](QRNUSSCell&) {
            celles.push_back(x);
            celles.push_back(y);
            celles.push_back(z);
          });
        }
  }
}

void QRNEdge::insertIntoCelles(bool temporary)
{
  if (celles.empty())
    getCelles();
  QRNUSSGrid* grid = SkinBuckets::bucketGrid(parameters);
  if (!grid)
    return;
  for (std::size_t n = 0; n + 2 < celles.size(); n += 3)
    grid->cell(celles[n], celles[n + 1], celles[n + 2]).insEdge(this, temporary);
}

bool QRNEdge::getEdgesOfCell(std::vector<QRNEdge*>& out, bool temporary, double distance)
{
  if (celles.empty())
    getCelles();
  out.clear();
  if (QRNUSSGrid* grid = SkinBuckets::bucketGrid(parameters)) {
    SkinBuckets::visitAround(*grid, celles, distance, [&](QRNUSSCell& cell) { cell.getEdges(out, 0, temporary); });
  }
  auto self = std::lower_bound(out.begin(), out.end(), this);
  if (self != out.end() && *self == this)
    out.erase(self);
  return true;
}

void QRNEdge::preSaveAttributes()
{
  const auto number = [&](const char* key, const char* idKey) {
    if (!attributes.hasAttribute(key))
      return;
    const QRNEdge* edge = edgeAt(attributes, key);
    attributes.setAttribute(idKey, edge ? static_cast<int>(edge->id) : 0);
  };
  number("PARENT_EDGE", "PARENT_EDGE_ID");
  number("CHILD_EDGE", "CHILD_EDGE_ID");
}

void QRNEdge::postSaveAttributes()
{
  attributes.remove("PARENT_EDGE_ID");
  attributes.remove("CHILD_EDGE_ID");
}

namespace {

// A decimal number at the start of the text; 0 when none reads.
long fileNumber(const std::string& text)
{
  errno = 0;
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (end == text.c_str() || errno == ERANGE)
    return 0;
  return value;
}

}  // namespace

void QRNEdge::postReadAttributes(QRNEdge* const* edgesById, int count)
{
  const auto link = [&](const char* idKey, const char* key) {
    auto entry = attributes.find(idKey);
    if (entry == attributes.end())
      return;
    const long k = fileNumber(AttributeImpl::getString(entry->second));
    QRNEdge* target = edgesById && k >= 1 && k <= count ? edgesById[k - 1] : nullptr;
    attributes.setPointer(key, target);
    attributes.remove(idKey);
  };
  link("PARENT_EDGE_ID", "PARENT_EDGE");
  link("CHILD_EDGE_ID", "CHILD_EDGE");
}

double QRNEdge::distanceFromSegment(const QRNReal3D& a, const QRNReal3D& b, QRNReal3D* closest,
                                    double tolerance) const
{
  if (!curve)
    return std::numeric_limits<double>::max();
  std::vector<QRNReal3D> samples = curve->minSample(0.2 * tolerance);
  if (samples.size() < 3)
    samples = {curve->evaluateAt(0.0), curve->evaluateAt(0.5), curve->evaluateAt(1.0)};
  double best = DBL_MAX;
  QRNReal3D nearest;
  for (std::size_t n = 1; n < samples.size(); ++n) {
    QRNReal3D onSegment, onSample;
    const double d = QRNMath::segmentSegmentDistance(a, b, samples[n - 1], samples[n], &onSegment, &onSample);
    if (d < best) {
      best = d;
      nearest = onSample;
    }
  }
  if (closest)
    *closest = curve->evaluateAt(curve->parameterAt(nearest));
  return best;
}

bool QRNEdge::getSurfaceNormalAt(double t, QRNReal3D& normal) const
{
  const int type = getTopologicalType();
  if (type == 0 || type == 3 || type == 4 || !curve)
    return false;
  const QRNReal3D p = curve->evaluateAt(t);
  const auto normalOf = [&](QRNPatch* patch) {
    QRNSurface* s = patch ? patch->surface : nullptr;
    if (!s)
      return QRNReal3D();
    double u = 0.0, v = 0.0;
    s->parametersAt(p, u, v);
    return s->normalAt(u, v);
  };
  if (type == 1 || incPatches.size() == 1) {
    normal = normalOf(incPatches.front()).versor();
    return true;
  }
  QRNPatch* front = incPatches.front();
  QRNPatch* back = incPatches.back();
  QRNReal3D A = normalOf(front);
  QRNReal3D B = normalOf(back);
  if (front && front->surface && !front->surface->isCoOriented())
    A = -A;
  if (back && back->surface && !back->surface->isCoOriented())
    B = -B;
  normal = (0.5 * (A + B)).versor();
  return true;
}

std::ostream& QRNEdge::getHTMLInfo(std::ostream& out) const
{
  out << htmlTable << "<h2>Edge</h2>";
  if (group != -1) {
    out << "Free edge.<br />Group: " << group << "<br />";
  } else {
    if (suppressed)
      out << "Suppressed edge.<br />";
    const std::vector<int> groups = getGroupList();
    out << "Group" << (groups.size() > 1 ? "s" : "") << ": ";
    for (std::size_t n = 0; n < groups.size(); ++n)
      out << (n ? " " : "") << groups[n];
    out << "<br />";
  }
  if (curve)
    curve->getHTMLInfo(out);
  if (mesh && mesh->numWires > 0) {
    out << "<h3>Edge Mesh</h3>" << "<b>N. of wires: </b>" << mesh->numWires << "<br />";
    const QRNMesh1DSettings& s = mesh->settings;
    switch (s.kind) {
    case QRNMesh1DSettings::WIRE_LENGTH:
      out << "<b>Algorithm: </b>Paver<br />" << "<b>Length: </b>" << s.length << "<br />";
      break;
    case QRNMesh1DSettings::WIRE_NUMBER:
      out << "<b>Algorithm: </b>Paver (fixed number of wires)<br />";
      break;
    case QRNMesh1DSettings::MINIMAL:
      out << "<b>Algorithm: </b>Adaptive<br />" << "<b>Max. distance: </b>" << s.approximation << "<br />"
          << "<b>Max. length: </b>" << s.length << "<br />";
      break;
    case QRNMesh1DSettings::ISOPARAM:
      out << "<b>Algorithm: </b>Isoparametric sampling<br />" << "<b>N. of wires: </b>" << s.steps << "<br />";
      break;
    default:
      break;
    }
  }
  return out;
}
