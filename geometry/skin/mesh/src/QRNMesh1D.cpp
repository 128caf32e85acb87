#include "MeshTextSection.h"

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/SkinContext.h>
#include <SkinForge/QRNVolumeTable.h>
#include <Basics/QRNComputation.h>
#include <SurfKit/QRNBinaryStream.h>
#include <SurfKit/QRNIOException.h>
#include <SurfKit/QRNLine.h>
#include <SurfKit/QRNPainter.h>

#include <SkinForge/SkinForgeRuntime.h>
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

PainterHook QRNMesh1D::painter{&SkinForgeRuntime::painterHooks, SkinForgeRuntime::Mesh1D};

namespace {

}  // namespace

QRNMesh1D::QRNMesh1D(QRNEdge* edge)
    : QRNMesh(edge ? edge->getParameters() : nullptr, MESH_1D, 1, nullptr), edges{edge}
{
  settings.kind = 4;
  settings.length = 0.0;
}

QRNMesh1D::QRNMesh1D(QRNGroup* owner, QRNSkin* skin)
    : QRNMesh(SkinMeshSections::groupSkin(owner, skin), MESH_1D, 1, owner), edges{nullptr}
{
  settings.kind = 4;
  settings.length = 0.0;
}

QRNMesh1D::~QRNMesh1D()
{
  while (firstWire) {
    QRNMeshWire* following = firstWire->next;
    firstWire->mesh = nullptr;
    delete firstWire;
    firstWire = following;
  }
  numWires = 0;
}

QRNSkin* QRNMesh1D::skin() const
{
  return SkinContext::skinOf(parameters);
}

int QRNMesh1D::getGroup() const
{
  if (firstEdge())
    return firstEdge()->getGroupId();
  return QRNMesh::getGroup();
}

void QRNMesh1D::setGroup(int number)
{
  setGroupNewSkin(number, skin());
}

void QRNMesh1D::setGroupNewSkin(int number, QRNSkin* owner)
{
  group = owner ? SkinContext::of(owner)->getGroup(number) : nullptr;
}

void QRNMesh1D::draw()
{
  if (painter)
    painter->draw(this);
}

void QRNMesh1D::basicDraw()
{
  if (painter)
    painter->basicDraw(this);
}

bool QRNMesh1D::elimElement(QRN::CompGeom::Mesher::MeshElemBase*& element)
{
  auto* wire = dynamic_cast<QRNMeshWire*>(element);
  if (!wire)
    return false;
  elimWire(wire);
  element = nullptr;
  return true;
}

QRN::CompGeom::Mesher::Edge* QRNMesh1D::getEdge(int index)
{
  return index >= 0 && index < getNumEdges() ? edges[index] : nullptr;
}

void QRNMesh1D::allVisible()
{
  for (QRNMeshWire* w = firstWire; w; w = w->next)
    w->setVisible(true);
}

QRNMeshWire* QRNMesh1D::insWire(QRNMeshVert* a, QRNMeshVert* b)
{
  return insWireAfter(a, b, nullptr);
}

QRNMeshWire* QRNMesh1D::insWireAfter(QRNMeshVert* a, QRNMeshVert* b, QRNMeshWire* after)
{
  if (!a || !b || a == b || (after && after->mesh != this))
    return nullptr;
  auto* wire = new QRNMeshWire(parameters);
  wire->verts[0] = a;
  wire->verts[1] = b;
  wire->mesh = this;
  if (after) {
    wire->previous = after;
    wire->next = after->next;
    if (after->next)
      after->next->previous = wire;
    after->next = wire;
  } else {
    wire->next = firstWire;
    if (firstWire)
      firstWire->previous = wire;
    firstWire = wire;
  }
  connect(a, b);
  a->insIncWire(wire);
  b->insIncWire(wire);
  SkinContext* owner = SkinContext::of(skin());
  if (owner) {
    owner->getVolumeTable().clearVolumes();
    owner->refreshPortsAndLoads(wire);
  }
  tellEventHandlers([wire](EventHandler* handler) { handler->elementInserted(wire); });
  if (owner) {
    for (int category : {1, 2, 4, 5, 8, 9, 10, 11, 12, 13, 14})
      owner->invalidateCheck(category);
  }
  ++numWires;
  return wire;
}

void QRNMesh1D::elimWire(QRNMeshWire*& wire)
{
  if (!wire)
    return;
  QRNMeshWire* w = wire;
  SkinMeshSections::tellRemoved(*this, *w);
  if (w->mesh == this) {
    if (w->previous)
      w->previous->next = w->next;
    else if (firstWire == w)
      firstWire = w->next;
    if (w->next)
      w->next->previous = w->previous;
    w->next = nullptr;
    w->previous = nullptr;
    --numWires;
  }
  w->deleteXLink();
  delete w;
  wire = nullptr;
}

void QRNMesh1D::delWire(QRNMeshWire*& wire)
{
  QRNMeshWire* w = wire;
  if (w && w->previous)
    w->previous->next = nullptr;
  else if (w && w == firstWire)
    firstWire = nullptr;
  while (w) {
    QRNMeshWire* following = w->next;
    w->deleteXLink();
    --numWires;
    delete w;
    w = following;
  }
  wire = nullptr;
}

void QRNMesh1D::clear()
{
  QRNMeshWire* head = firstWire;
  delWire(head);
  firstWire = nullptr;
  SkinMeshSections::tellCleared(*this);
}

void QRNMesh1D::clearNoXLink()
{
  while (firstWire) {
    QRNMeshWire* following = firstWire->next;
    delete firstWire;
    firstWire = following;
  }
  numWires = 0;
  delVert(firstVertex);
  firstVertex = nullptr;
  numVertices = 0;
  SkinMeshSections::tellCleared(*this);
}

int QRNMesh1D::splitWire(QRNMeshWire* wire, QRNMesh* target, QRNMeshWire** first, QRNMeshWire** second)
{
  if (!wire || wire->mesh != this || !wire->verts[0] || !wire->verts[1])
    return 1;
  QRNMeshVert* a = wire->verts[0];
  QRNMeshVert* b = wire->verts[1];
  QRNReal3D middle = (a->position + b->position) * 0.5;
  QRNMesh* home = target;
  double t = 0.0;
  bool projected = false;
  if (firstEdge()) {
    QRNReal3D q;
    QRNEdge* nearest = nullptr;
    if (projectPointOnLine(middle, t, q, nearest)) {
      middle = q;
      projected = true;
    }
    home = this;
  }
  if (!home)
    return 1;
  QRNMeshVert* m = home->insVert(middle, true, false);
  if (!m || m == a || m == b)
    return 1;
  if (projected)
    m->curveParameter = t;
  QRNMeshWire* tail = insWireAfter(m, b, wire);
  QRNMeshWire* head = insWireAfter(a, m, wire);
  if (tail)
    tail->value = wire->value;
  if (head)
    head->value = wire->value;
  if (first)
    *first = tail;
  if (second)
    *second = head;
  insertEdgeVertexBetween(a, b, m);
  elimWire(wire);
  return 0;
}

void QRNMesh1D::insertEdgeVertexBetween(const QRNMeshVert* a, const QRNMeshVert* b, QRNMeshVert* m)
{
  for (QRNEdge* edge : edges) {
    if (!edge)
      continue;
    std::vector<QRNMeshVert*> list;
    edge->meshVertices.forEach([&](QRNMeshVert* v) { list.push_back(v); });
    bool changed = false;
    for (std::size_t i = 0; i + 1 < list.size(); ++i) {
      if ((list[i] == a && list[i + 1] == b) || (list[i] == b && list[i + 1] == a)) {
        list.insert(list.begin() + static_cast<long>(i) + 1, m);
        changed = true;
        ++i;
      }
    }
    if (changed) {
      edge->meshVertices.clear();
      for (QRNMeshVert* v : list)
        edge->meshVertices.pushBack(v);
    }
  }
}

QRNMeshWire* QRNMesh1D::copyWire(QRNMeshWire* wire, const QRNMatrix3D& M, const QRNReal3D& t, QRNMesh* vertexMesh)
{
  if (!wire || !vertexMesh || !wire->verts[0] || !wire->verts[1])
    return nullptr;
  QRNMeshVert* a = vertexMesh->insVert(M * wire->verts[0]->position + t, true, false);
  QRNMeshVert* b = vertexMesh->insVert(M * wire->verts[1]->position + t, true, false);
  return insWireAfter(a, b, nullptr);
}

QRNMesh1D* QRNMesh1D::copyToSkin(const QRNMatrix3D& M, const QRNReal3D& t, QRNMesh* vertexMesh, QRNSkin* target,
                                 std::map<int, QRNMeshWire*>& numbering)
{
  if (!firstWire || !target || !vertexMesh)
    return nullptr;
  auto* copy = new QRNMesh1D(SkinContext::of(target)->getGroup(getGroup()), target);
  for (QRNMeshWire* w = firstWire; w; w = w->next) {
    if (!w->verts[0] || !w->verts[1])
      continue;
    QRNMeshVert* a = vertexMesh->insVert(M * w->verts[0]->position + t, true, false);
    QRNMeshVert* b = vertexMesh->insVert(M * w->verts[1]->position + t, true, false);
    bool pointed = false;
    for (auto& entry : numbering) {
      if (entry.second == w) {
        entry.second = copy->insWire(a, b);
        pointed = true;
      }
    }
    if (!pointed)
      copy->insWire(a, b);
  }
  return copy;
}

bool QRNMesh1D::projectPointOnLine(const QRNReal3D& p, double& t, QRNReal3D& q, QRNEdge*& edge) const
{
  double best = std::numeric_limits<double>::max();
  QRNReal3D bestPoint;
  double bestT = 0.0;
  for (QRNEdge* e : edges) {
    if (!e || !e->curve)
      continue;
    const double ti = e->curve->parameterAt(p);
    const QRNReal3D pi = e->curve->evaluateAt(ti);
    const double d = (pi - p).squaredNorm();
    if (d < best) {
      best = d;
      bestPoint = pi;
      bestT = ti;
      edge = e;
    }
  }
  if (best < 1e10) {
    q = bestPoint;
    t = bestT;
    return true;
  }
  return false;
}

bool QRNMesh1D::hasAdjacentMeshedPatch() const
{
  for (QRNEdge* e : edges) {
    if (!e)
      continue;
    bool meshed = false;
    e->incPatches.forEach([&](QRNPatch* p) {
      if (p && p->mesh && p->mesh->getNumElements() > 0)
        meshed = true;
    });
    if (meshed)
      return true;
  }
  return false;
}

namespace {

bool elemHasVertex(const QRNMeshElem* e, const QRNMeshVert* v)
{
  for (int i = 0; i < e->numVerts && i < 4; ++i) {
    if (e->verts[i] == v)
      return true;
  }
  return false;
}

}  // namespace

bool QRNMesh1D::elimTriValentVertex(QRNMeshVert* v, QRNMeshWire*, QRNMesh2D* target)
{
  if (!v || !target || v->numNearVertices != 5 || v->numIncElem() != 3)
    return false;
  QRNMeshElem* around[3];
  int k = 0;
  for (const QRNMeshIncidentElem* r = v->incidentElements; r; r = r->next) {
    if (!r->elem || r->elem->numVerts != 3)
      return false;
    around[k++] = r->elem;
  }
  QRNMeshElem* t = around[0];
  int i = 0;
  while (i < 3 && t->verts[i] != v)
    ++i;
  if (i == 3)
    return false;
  QRNMeshVert* a = t->verts[(i + 1) % 3];
  QRNMeshVert* b = t->verts[(i + 2) % 3];
  QRNMeshVert* c = nullptr;
  for (const QRNMeshNearVert* n = v->nearVertices; n && !c; n = n->next) {
    if (!n->vert || n->vert == a || n->vert == b)
      continue;
    for (QRNMeshElem* e : around) {
      if (elemHasVertex(e, n->vert)) {
        c = n->vert;
        break;
      }
    }
  }
  if (!a || !b || !c)
    return false;
  struct Kept
  {
    QRNMeshVert** slot;
    QRNReal3D position;
    QRNMesh* mesh;
  };
  std::vector<Kept> kept;
  for (QRNMeshVert** slot : {&a, &b, &c}) {
    if ((*slot)->numIncElem() < 3)
      kept.push_back({slot, (*slot)->position, (*slot)->mesh});
  }
  for (QRNMeshElem* e : around) {
    if (e->mesh)
      e->mesh->elimElem(e);
  }
  // A corner left without any link went with the triangles: the same place again.
  for (const Kept& entry : kept) {
    if (entry.mesh)
      *entry.slot = entry.mesh->insVert(entry.position, true, false);
  }
  QRNMeshElem* made = target->insTri(a, b, c, false, false);
  if (!made)
    return false;
  made->reconstructAdjacencyRelations();
  return true;
}

int QRNMesh1D::refineMeshByEliminating3valentVertices(QRNMesh2D* target)
{
  int done = 0;
  for (QRNMeshWire* w = firstWire; w;) {
    if (w->next && elimTriValentVertex(w->verts[1], w, target)) {
      ++done;
      continue;
    }
    w = w->next;
  }
  return done;
}

void QRNMesh1D::laplacianSmoothing(QRNComputation& computation)
{
  QRNEdge* edge = firstEdge();
  if (!edge || !edge->curve)
    return;
  const double tol = std::max(0.05 * settings.length, 1e-8);
  computation.setTotal(numWires);
  for (QRNMeshWire* w = firstWire; w; w = w->next) {
    if (computation.addProgress(1.0))
      return;
    QRNMeshVert* v = w->verts[0];
    if (!v || !v->position.isFinite())
      continue;
    bool nearNode = false;
    for (QRNEdge* e : edges) {
      for (QRNNode* node : {e ? e->firstNode : nullptr, e ? e->lastNode : nullptr}) {
        if (!node || node->suppressed)
          continue;
        const QRNReal3D d = v->position - node->getCoord();
        if (std::fabs(d.x) <= tol && std::fabs(d.y) <= tol && std::fabs(d.z) <= tol && d.squaredNorm() < tol * tol)
          nearNode = true;
      }
    }
    if (nearNode || v->numNearVertices < 3)
      continue;
    std::vector<QRNReal3D> positions;
    std::vector<std::pair<QRNReal3D, std::pair<QRNReal3D, QRNReal3D>>> quads;
    v->ordinateAdiacentVertex(positions, tol, quads, false);
    std::vector<QRNReal3D> proposals;
    edge->curve->hopePoint(positions, v->position, settings.length, proposals, false);
    QRNReal3D point;
    double parameter = 0.0;
    if (!edge->curve->equidistantPoint(proposals, point, parameter, tol, false))
      continue;
    QRNReal3D q;
    double t = 0.0;
    QRNEdge* nearest = nullptr;
    if (!projectPointOnLine(point, t, q, nearest))
      continue;
    if (QRNMesh::checkAdjElementOrientation(*v, *v, q))
      continue;
    v->position = q;
    v->curveParameter = t;
  }
}

void QRNMesh1D::symmetrizeMesh(const QRNReal3D& P, const QRNReal3D& N, double tol, QRNMesh1D* target,
                               QRNMesh* vertexMesh, QRNComputation& computation)
{
  if (!vertexMesh)
    return;
  for (QRNEdge* e : edges) {
    if (e)
      e->meshVertices.clear();
  }
  const double snap = std::max(tol, meshTolerance());
  for (QRNMeshWire* w = firstWire; w; w = w->next) {
    for (QRNMeshVert* x : w->verts) {
      if (x)
        x->workLink = nullptr;
    }
  }
  for (QRNMeshWire* w = firstWire; w; w = w->next) {
    for (QRNMeshVert* x : w->verts) {
      if (!x)
        continue;
      const double d = N.dot(P - x->position);
      if (std::fabs(d) < snap) {
        x->position += d * N;
        x->workLink = x;
        x->changeMesh(vertexMesh);
      }
    }
    if (computation.isCancelled())
      return;
  }
  auto side = [&](const QRNMeshVert* x) { return x->workLink == x ? 0.0 : N.dot(P - x->position); };
  for (QRNMeshWire* w = firstWire; w;) {
    QRNMeshWire* following = w->next;
    QRNMeshVert* a = w->verts[0];
    QRNMeshVert* b = w->verts[1];
    if (a && b) {
      const double da = side(a);
      const double db = side(b);
      if (da == 0.0 && db == 0.0) {
      } else if (da <= 0.0 && db <= 0.0) {
        elimWire(w);
      } else if (da * db < 0.0) {
        const QRNReal3D d = b->position - a->position;
        QRNReal3D x = a->position + (N.dot(P - a->position) / N.dot(d)) * d;
        if (!x.isFinite())
          x = a->position;
        QRNMeshVert* cut = vertexMesh->insVert(x, true, false);
        cut->workLink = cut;
        insWire(cut, da < 0.0 ? b : a);
        elimWire(w);
      }
    }
    if (computation.isCancelled())
      return;
    w = following;
  }
  if (!target)
    return;
  computation.setTotal(numWires);
  for (QRNMeshWire* w = firstWire; w; w = w->next) {
    if (computation.addProgress(1.0))
      return;
    QRNMeshVert* image[2] = {w->verts[0], w->verts[1]};
    bool mirrored = false;
    for (QRNMeshVert*& x : image) {
      if (!x || x->workLink == x)
        continue;
      const QRNReal3D& p = x->position;
      x = vertexMesh->insVert(p + 2.0 * N.dot(P - p) * N, true, false);
      mirrored = true;
    }
    if (mirrored)
      target->insWire(image[0], image[1]);
  }
}

void QRNMesh1D::saveMesh(std::FILE* file, int maxNumber)
{
  saveVertexLines(file, maxNumber, "");
  SkinMeshSections::TextOut out(file);
  for (QRNMeshWire* w = firstWire; w; w = w->next) {
    out.text("\tS").integer(w->number).character(':');
    for (const QRNMeshVert* x : w->verts) {
      const int k = x ? x->number : 0;
      // A bad end is never written: a reader would follow it.
      if (k >= 1 && k <= maxNumber)
        out.text(" V").integer(k);
      else
        SkinMeshSections::reportBadPointer();
    }
    out.character('\n');
    if (w->value == 0 && w->attributeSet().empty()) {
      out.text(" A:\n");
      continue;
    }
    SkinMeshSections::setBulk(*w, w->value != 0 ? std::to_string(w->value) : std::string());
    out.flush();
    w->writeAttributes(file);
  }
}

void QRNMesh1D::save_1DMesh_AsBin(QRNBinaryStream& stream)
{
  const char* bad = "Bad pointer detected in the wire section of the mesh.";
  save_0DMesh_AsBin(stream);
  for (QRNMeshWire* w = firstWire; w; w = w->next) {
    // An end numbered 0 could never be read back.
    if (w->number <= 0 || !w->verts[0] || !w->verts[1] || w->verts[0]->number <= 0 || w->verts[1]->number <= 0)
      throw QRNIOException(3, bad);
    stream.writeInt(w->number);
    stream.writeInt(w->verts[0]->number);
    stream.writeInt(w->verts[1]->number);
    w->writeAttributesBin(stream);
  }
  stream.writeInt(0);
}

void QRNMesh1D::read_1DMesh_AsBin(QRNBinaryStream& stream, int version, const std::vector<QRNMeshVert*>& vertices,
                                  const std::vector<QRNMeshWire*>& wires)
{
  using SkinMeshSections::tableEntry;
  read_0DMesh_AsBin(stream, vertices);
  QRNMeshWire* tail = SkinMeshSections::lastOf(firstWire);
  for (;;) {
    const int n = stream.readInt();
    if (n == 0)
      return;
    QRNMeshWire* w = tableEntry(n, wires, true);
    QRNMeshVert* a = tableEntry(stream.readInt(), vertices, false);
    QRNMeshVert* b = tableEntry(stream.readInt(), vertices, false);
    w->mesh = this;
    w->previous = tail;
    w->next = nullptr;
    if (tail)
      tail->next = w;
    else
      firstWire = w;
    tail = w;
    ++numWires;
    w->verts[0] = a;
    w->verts[1] = b;
    a->insIncWire(w);
    b->insIncWire(w);
    if (version != 20)
      w->readAttributesBin(stream);
  }
}
