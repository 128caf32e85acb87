#include "LinkRecords.h"
#include "NastranFields.h"

#include <SkinForge/QRNFSS.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMesh2DCell.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNPort.h>
#include <SkinForge/SkinContext.h>
#include <SkinForge/QRNVolumeTable.h>
#include <SkinForge/QRNUSSCell.h>
#include <SkinForge/QRNUSSGrid.h>
#include <SurfKit/HtmlTable.h>
#include <SurfKit/HtmlTag.h>

#include <boost/container/small_vector.hpp>
#include <boost/pool/pool.hpp>

#include <algorithm>
#include <set>
#include <unordered_set>
#include <utility>
#include <cmath>

namespace {

bool inList(const QRNMeshAdjElem* head, const QRNMeshElem* e)
{
  return LinkRecords::holds(head, &QRNMeshAdjElem::elem, e);
}

// Whether the list holds more than `most` entries, walking at most that far.
bool longerThan(const QRNMeshAdjElem* head, int most)
{
  int n = 0;
  for (const QRNMeshAdjElem* r = head; r; r = r->next)
    if (++n > most)
      return true;
  return false;
}

void unlinkFirst(QRNMeshAdjElem*& head, QRNMeshElem* e)
{
  LinkRecords::dropRecord(head, &QRNMeshAdjElem::elem, e);
}

bool validSide(int side)
{
  return side >= 0 && side < 4;
}

// QRNMeshElem::pushAdjacent, inline where side adjacency makes every
// element's records: `element` at the front of e's side list, unchecked.
[[gnu::always_inline]] inline void pushSide(QRNMeshElem& e, int side, QRNMeshElem* element)
{
  QRNMeshAdjElem*& head = e.adjacent[side];
  if (e.mesh && longerThan(head, 20))
    e.mesh->aborted = true;
  LinkRecords::pushRecord(head, &QRNMeshAdjElem::elem, element);
}

// The elements' pool, never destroyed: an element freed during the
// program's exit still finds it.
struct ElementPool
{
  boost::pool<boost::default_user_allocator_new_delete> blocks{sizeof(QRNMeshElem), 64, 4096};
  std::size_t live = 0;
};

ElementPool& elementPool()
{
  static ElementPool* pool = new ElementPool;
  return *pool;
}

}  // namespace

void* QRNMeshElem::operator new(std::size_t size)
{
  if (size != sizeof(QRNMeshElem))
    return ::operator new(size);
  ElementPool& pool = elementPool();
  void* block = pool.blocks.malloc();
  if (!block)
    throw std::bad_alloc();
  ++pool.live;
  return block;
}

void QRNMeshElem::operator delete(void* block, std::size_t size)
{
  if (!block)
    return;
  if (size != sizeof(QRNMeshElem)) {
    ::operator delete(block);
    return;
  }
  ElementPool& pool = elementPool();
  pool.blocks.free(block);
  if (--pool.live == 0)
    pool.blocks.purge_memory();
}

std::ostream& writeAttributesHTML(std::ostream& out)
{
  return htmlTable(out);
}

QRNMeshElem::QRNMeshElem(QRNSkinParameters* record) : QRNMeshObject(record, MESH_ELEM) {}

QRNMeshElem::QRNMeshElem(const QRNMeshElem& other)
    : QRN::CompGeom::Utility::Object(other), QRN::CompGeom::Mesher::MeshElement(other), QRNMeshObject(other)
{
  copyFields(other);
}

QRNMeshElem& QRNMeshElem::operator=(const QRNMeshElem& other)
{
  if (this != &other) {
    QRNMeshObject::operator=(other);
    freeAdjacent();
    delete fssOrientation;
    fssOrientation = nullptr;
    delete fss;
    fss = nullptr;
    copyFields(other);
  }
  return *this;
}

QRNMeshElem::~QRNMeshElem()
{
  freeAdjacent();
  if (SkinContext* s = SkinContext::of(parameters))
    s->getVolumeTable().clearVolumes();
  delete fssOrientation;
  delete fss;
}

// Where only the skin's context is wanted, SkinContext::of(parameters)
// gives the same without the round trip through the skin.
QRNSkin* QRNMeshElem::skin() const
{
  return SkinContext::skinOf(parameters);
}

void QRNMeshElem::copyFields(const QRNMeshElem& other)
{
  numVerts = other.numVerts;
  for (int i = 0; i < 4; ++i) {
    verts[i] = other.verts[i];
    // Own records: shared heads would be freed twice.
    QRNMeshAdjElem** tail = &adjacent[i];
    *tail = nullptr;
    for (const QRNMeshAdjElem* r = other.adjacent[i]; r; r = r->next) {
      *tail = new QRNMeshAdjElem;
      (*tail)->elem = r->elem;
      tail = &(*tail)->next;
    }
  }
  mesh = other.mesh;
  cell = other.cell;
  fssOrientation = other.fssOrientation ? new QRNReal3D(*other.fssOrientation) : nullptr;
  fss = other.fss ? other.fss->copy() : nullptr;
  if (fss)
    fss->element = this;
  next = other.next;
  previous = other.previous;
  searchLink = other.searchLink;
  number = other.number;
  frontVolume = other.frontVolume;
  backVolume = other.backVolume;
  doubleFace = other.doubleFace;
}

void QRNMeshElem::freeAdjacent()
{
  // Mostly empty already: an element removed from its mesh has dropped them.
  for (QRNMeshAdjElem*& head : adjacent)
    LinkRecords::dropAll(head);
}

QRN::CompGeom::Mesher::MeshVert* QRNMeshElem::getVert(int index)
{
  return index >= 0 && index < numVerts && index < 4 ? verts[index] : nullptr;
}

QRN::CompGeom::Mesher::Mesh* QRNMeshElem::getMesh()
{
  return mesh;
}

QRN::CompGeom::Mesher::Mesh2D* QRNMeshElem::getMesh2D()
{
  return mesh;
}

int QRNMeshElem::getGroup() const
{
  return mesh ? static_cast<const QRNMesh*>(mesh)->getGroup() : 0;
}

void QRNMeshElem::insAdjElem(char side, QRNMeshElem* element)
{
  if (!element || !validSide(side) || inList(adjacent[static_cast<int>(side)], element))
    return;
  pushAdjacent(static_cast<int>(side), element);
}

void QRNMeshElem::insAdjElems(char side, const std::vector<QRNMeshElem*>& listed)
{
  if (!validSide(side))
    return;
  if (listed.size() <= 16) {
    for (QRNMeshElem* e : listed)
      insAdjElem(side, e);
    return;
  }
  // A long list: what is on the side already is looked up in a set.
  QRNMeshAdjElem*& head = adjacent[static_cast<int>(side)];
  std::unordered_set<const QRNMeshElem*> present;
  std::size_t length = 0;
  for (const QRNMeshAdjElem* r = head; r; r = r->next, ++length)
    present.insert(r->elem);
  for (QRNMeshElem* e : listed) {
    if (!e || !present.insert(e).second)
      continue;
    if (mesh && length > 20)
      mesh->aborted = true;
    QRNMeshAdjElem* record = new QRNMeshAdjElem;
    record->elem = e;
    record->next = head;
    head = record;
    ++length;
  }
}

void QRNMeshElem::pushAdjacent(int side, QRNMeshElem* element)
{
  pushSide(*this, side, element);
}

void QRNMeshElem::elimAdjElem(char side, QRNMeshElem* element)
{
  if (validSide(side))
    unlinkFirst(adjacent[static_cast<int>(side)], element);
}

void QRNMeshElem::elimAdjElem(QRNMeshElem* element)
{
  for (int side = 0; side < 4; ++side)
    unlinkFirst(adjacent[side], element);
}

bool QRNMeshElem::isBoundaryEdge(char side) const
{
  if (numVerts < 1)
    return true;
  const int s = ((side % numVerts) + numVerts) % numVerts;
  if (!validSide(s))
    return true;
  for (const QRNMeshAdjElem* r = adjacent[s]; r; r = r->next)
    if (r->elem && r->elem->mesh == mesh)
      return false;
  return true;
}

void QRNMeshElem::reconstructAdjacencyRelations()
{
  const int n = numVerts;
  // An element that starts with no neighbour is named by no neighbour's
  // list either (adjacency is kept both ways), so the records this call
  // adds are the only ones to look for: sets of them stand in for walking
  // whole lists, which elements sharing one side by the hundred (a
  // non-manifold fan of triangles) made quadratic per insertion. The
  // records and their order are those of the plain insertion. The sets
  // are sorted vectors: a few entries for most elements, held in place.
  const bool alone = !adjacent[0] && !adjacent[1] && !adjacent[2] && !adjacent[3];
  using Link = std::pair<const QRNMeshElem*, int>;
  using Links = boost::container::small_vector<Link, 8>;
  Links own, theirs;
  const auto added = [](Links& set, const Link& entry) {
    const auto at = std::lower_bound(set.begin(), set.end(), entry, [](const Link& x, const Link& y) {
      return std::less<const QRNMeshElem*>()(x.first, y.first) || (x.first == y.first && x.second < y.second);
    });
    if (at != set.end() && *at == entry)
      return false;
    set.insert(at, entry);
    return true;
  };
  // With distinct corners no two sides are one pair of vertices, so a
  // neighbour's side is met again only where a corner's list names the
  // neighbour twice, and then on the same side of this element, whose list
  // holds only what this call added: a look there stands in for both sets.
  // Triangles, most of what comes here, by three compares.
  bool distinct = alone && n <= 4;
  if (distinct && n == 3)
    distinct = verts[0] != verts[1] && verts[0] != verts[2] && verts[1] != verts[2];
  else
    for (int i = 0; i < n && distinct; ++i)
      for (int k = i + 1; k < n; ++k)
        distinct = distinct && verts[i] != verts[k];
  const auto link = [&](int i, QRNMeshElem* e, int j) {
    if (!alone) {
      insAdjElem(static_cast<char>(i), e);
      e->insAdjElem(static_cast<char>(j), this);
      return;
    }
    if (distinct) {
      if (!inList(adjacent[i], e)) {
        pushSide(*this, i, e);
        if (validSide(j))
          pushSide(*e, j, this);
      }
      return;
    }
    if (validSide(i) && added(own, {e, i}))
      pushSide(*this, i, e);
    if (validSide(j) && added(theirs, {e, j}))
      pushSide(*e, j, this);
  };
  // The next and previous corners by a compare, not a division: this runs
  // for every element a collapse makes.
  for (int i = 0; i < n; ++i) {
    QRNMeshVert* a = verts[i];
    const QRNMeshVert* b = verts[i + 1 == n ? 0 : i + 1];
    if (!a || !b)
      continue;
    for (const QRNMeshIncidentElem* r = a->incidentElements; r; r = r->next) {
      QRNMeshElem* e = r->elem;
      if (!e || e == this)
        continue;
      const int m = e->numVerts;
      QRNMeshVert* const* corners = e->verts;
      int j = 0;
      if (m == 3) {
        // Most neighbours are triangles: their first corner at a by compares.
        j = corners[0] == a ? 0 : (corners[1] == a ? 1 : (corners[2] == a ? 2 : 3));
      } else {
        while (j < m && corners[j] != a)
          ++j;
      }
      if (j == m)
        continue;
      const int before = j == 0 ? m - 1 : j - 1;
      if (corners[j + 1 == m ? 0 : j + 1] == b)
        link(i, e, j);
      else if (corners[before] == b)
        link(i, e, before);
    }
  }
}

bool QRNMeshElem::isIsolated(bool split, bool* splitFailed)
{
  for (int i = 0; i < numVerts && i < 4; ++i) {
    if ((verts[i] && verts[i]->numRealIncWire() > 0) || adjacent[i])
      return false;
  }
  if (split && mesh) {
    SkinContext* s = SkinContext::of(parameters);
    // 0 is a split: the element was refused when the result is not 0.
    const int result = mesh->splitWithCross(this, s ? s->getGlobalMesh() : nullptr, nullptr, 0);
    if (splitFailed)
      *splitFailed = result != 0;
  }
  return true;
}

bool QRNMeshElem::reverseOrientation()
{
  const int n = numVerts;
  for (int side = 0; side < 4; ++side) {
    for (const QRNMeshAdjElem* r = adjacent[side]; r; r = r->next)
      if (r->elem && r->elem != this)
        r->elem->elimAdjElem(this);
  }
  freeAdjacent();
  for (int k = 0; k < n / 2; ++k)
    std::swap(verts[k], verts[n - 1 - k]);
  reconstructAdjacencyRelations();
  std::swap(frontVolume, backVolume);
  if (SkinContext* s = SkinContext::of(parameters)) {
    // Ports and loads keep their pair of vertices: after the reversal side 0
    // runs where side n - 2 ran, and the other way round.
    const auto remap = [this, n](auto& item) {
      for (std::size_t k = 0; k < item.meshObjects.size() && k < item.indices.size(); ++k) {
        if (item.meshObjects[k] != this)
          continue;
        int& side = item.indices[k];
        if (side == 0)
          side = n - 2;
        else if (side == n - 2)
          side = 0;
      }
    };
    std::vector<QRNPort>& ports = s->getPortList();
    for (std::size_t i = ports.size(); i-- > 0;) {
      if (ports[i].isDefinedOn(this)) {
        QRNPort port = ports[i];
        remap(port);
        s->replacePort(port);
      }
    }
    std::vector<QRNLoad>& loads = s->getLoadList();
    for (std::size_t i = loads.size(); i-- > 0;) {
      if (loads[i].isDefinedOn(this)) {
        QRNLoad load = loads[i];
        s->deleteLoad(static_cast<int>(i));
        remap(load);
        s->insLoad(load);
      }
    }
    s->invalidateCheck(8);
    s->clearMeshWedges(false, true);
  }
  return true;
}

void QRNMeshElem::changeMesh(QRNMesh2D* target, QRNMesh* vertexMesh)
{
  for (int i = 0; i < numVerts && i < 4; ++i)
    if (verts[i])
      verts[i]->changeMesh(vertexMesh);
  if (mesh) {
    if (cell) {
      cell->RemoveElem(this);
    } else {
      if (previous)
        previous->next = next;
      if (next)
        next->previous = previous;
      if (mesh->firstElement == this)
        mesh->firstElement = next;
    }
    if (numVerts == 4)
      --mesh->numQuadrilaterals;
    else
      --mesh->numTriangles;
  }
  next = nullptr;
  previous = nullptr;
  cell = nullptr;
  mesh = target;
  if (target) {
    if (target->cellRoot) {
      target->cellRoot->AddElem(this);
    } else {
      next = target->firstElement;
      if (next)
        next->previous = this;
      target->firstElement = this;
    }
    if (numVerts == 4)
      ++target->numQuadrilaterals;
    else
      ++target->numTriangles;
  }
}

void QRNMeshElem::setDoubleFace(bool value)
{
  doubleFace = value;
  if (SkinContext* s = SkinContext::of(parameters))
    s->invalidateCheck(8);
}

void QRNMeshElem::deleteXLink()
{
  SkinContext* s = SkinContext::of(parameters);
  if (s) {
    s->clearMeshWedges(true, true);
    s->erasePortsAndLoads(this, "");
  }
  const int n = numVerts;
  for (int i = 0; i < n && i < 4; ++i) {
    QRNMeshVert* a = verts[i];
    QRNMeshVert* b = verts[i + 1 == n ? 0 : i + 1];
    if (a)
      a->elimIncElem(this);
    if (!adjacent[i] && a && b) {
      // A wire along the side keeps the two vertices joined.
      bool wire = false;
      for (const QRNMeshIncidentWire* r = a->incidentWires; r && !wire; r = r->next)
        wire = r->wire && ((r->wire->verts[0] == a && r->wire->verts[1] == b) ||
                           (r->wire->verts[0] == b && r->wire->verts[1] == a));
      if (!wire)
        QRNMesh::disconnect(a, b);
    }
    for (const QRNMeshAdjElem* r = adjacent[i]; r; r = r->next)
      if (r->elem && r->elem != this)
        r->elem->elimAdjElem(this);
    QRNMeshVert::delIncElem(adjacent[i]);
  }
  for (int i = 0; i < n && i < 4; ++i) {
    QRNMeshVert* v = verts[i];
    if (!v || v->nearVertices || v->incidentWires || v->incidentElements || !v->mesh)
      continue;
    for (int k = i + 1; k < n && k < 4; ++k)
      if (verts[k] == v)
        verts[k] = nullptr;
    v->mesh->elimVert(verts[i]);
  }
  if (s) {
    // Words made once: every collapse removes about ten elements.
    constexpr std::uint64_t quadrilateral = CheckCategories::bitsOf({1, 2, 4, 5, 6, 8, 10, 11, 12, 13, 14, 18});
    constexpr std::uint64_t triangle = CheckCategories::bitsOf({1, 2, 4, 5, 8, 10, 11, 12, 13, 14, 18});
    s->invalidateCheckBits(n == 4 ? quadrilateral : triangle);
  }
}

std::vector<int> QRNMeshElem::getCelles() const
{
  std::vector<int> out(6, 0);
  SkinContext* s = SkinContext::of(parameters);
  if (!s)
    return out;
  const QRNUSSGrid& grid = s->getCellGrid();
  const QRNBox box = getBoundingBox();
  const QRNReal3D& origin = s->getBox().min;
  const double tol = s->toleranceRecord().meshTolerance;
  for (int axis = 0; axis < 3; ++axis) {
    const double step = grid.size[axis];
    const int count = grid.count[axis];
    if (!(step > 0.0) || count < 1)
      continue;
    const double low = std::floor((box.min[axis] - origin[axis] - tol) / step);
    const double high = std::floor((box.max[axis] - origin[axis] + tol) / step);
    out[axis] = low < 0.0 || !std::isfinite(low) ? 0 : static_cast<int>(std::min<double>(low, count - 1));
    out[axis + 3] = high > count - 1 || !std::isfinite(high) ? count - 1 : static_cast<int>(std::max(high, 0.0));
  }
  return out;
}

namespace {

// Each cell of the index range, x slowest.
template <typename F>
void forEachCell(QRNSkin* s, const std::vector<int>& range, F f)
{
  if (!s)
    return;
  QRNUSSGrid& grid = SkinContext::of(s)->getCellGrid();
  for (int i = range[0]; i <= range[3]; ++i)
    for (int j = range[1]; j <= range[4]; ++j)
      for (int k = range[2]; k <= range[5]; ++k)
        if (const QRNUSSCell* cell = grid.cellAt(i, j, k))
          f(*cell);
}

template <typename T>
void appendNew(std::vector<T*>& out, const std::vector<T*>& items, const T* except, int group)
{
  for (T* item : items) {
    if (item == except || (group != 0 && (!item->mesh || item->mesh->getGroup() != group)))
      continue;
    if (std::find(out.begin(), out.end(), item) == out.end())
      out.push_back(item);
  }
}

}  // namespace

std::vector<QRNMeshElem*> QRNMeshElem::getElemsOfCell() const
{
  return getElemsOfCell(0);
}

std::vector<QRNMeshElem*> QRNMeshElem::getElemsOfCell(int group) const
{
  std::vector<QRNMeshElem*> out;
  forEachCell(skin(), getCelles(), [&](const QRNUSSCell& c) { appendNew(out, c.getMeshElements(0), this, group); });
  return out;
}

std::vector<QRNMeshWire*> QRNMeshElem::getWiresOfCell() const
{
  std::vector<QRNMeshWire*> out;
  forEachCell(skin(), getCelles(),
              [&](const QRNUSSCell& c) { appendNew<QRNMeshWire>(out, c.getMeshWires(0), nullptr, 0); });
  return out;
}

void QRNMeshElem::saveNASTRAN(std::FILE* file) const
{
  if (!file)
    return;
  std::string card = numVerts == 3 ? "CTRIA3  " : "CQUAD4  ";
  bool fits = NastranFields::appendInt(card, number);
  card += "1       ";
  for (int i = 0; i < numVerts && i < 4 && fits; ++i)
    fits = NastranFields::appendInt(card, verts[i] ? verts[i]->number : 0);
  if (!fits) {
    NastranFields::refuseIndex();
    return;
  }
  for (int i = numVerts; i < 5; ++i)
    card += NastranFields::kBlank;
  for (int i = 0; i < 3; ++i)
    card += NastranFields::kBlank;
  card += "\n";
  std::fputs(card.c_str(), file);
}

std::ostream& QRNMeshElem::getHTMLInfo(std::ostream& out) const
{
  out << writeAttributesHTML << "<h2>Mesh element</h2>";
  const int group = getGroup();
  if (group != 0)
    out << "Group: " << group << "<br />";
  out << "<br /><b>Mesh element vertices: </b><br />";
  for (int i = 0; i < numVerts && i < 4; ++i)
    if (verts[i])
      out << verts[i]->coord() << "<br />";
  double minSide, maxSide, perimeter, quality, area, minAngle, maxAngle;
  getQualityPameters(minSide, maxSide, perimeter, quality, area, minAngle, maxAngle);
  out << "<br /><b>Normal:</b> " << getNormal() << "<br />" << "<b>Area:</b> " << area << "<br />"
      << "<b>Quality:</b> " << quality << "<br />";
  if (fssOrientation) {
    const QRNReal3D& d = *fssOrientation;
    const bool zero = std::fabs(d.x) <= 1e-8 && std::fabs(d.y) <= 1e-8 && std::fabs(d.z) <= 1e-8 &&
                      d.squaredNorm() <= 1e-16;
    if (!zero)
      out << "<b>FSS Orientation:</b> " << d << "<br />";
  }
  return out;
}
