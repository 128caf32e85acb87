#pragma once
// What the topology tests share: a flat test surface over the kit's base
// class (the plane z = 0 with u = x, v = y, of any kind code, trimmed by its
// loops), and a skin that builds nodes, edges with segment curves, and
// loops of tracts, all owned by the skin.

#include <SkinForge/ListImpl.h>
#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNLoop.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>
#include <SurfKit/QRNSegment.h>
#include <SurfKit/QRNSurface.h>

#include <algorithm>
#include <cfloat>
#include <initializer_list>
#include <utility>
#include <vector>

class TestPlane : public QRNSurface
{
public:
  TestPlane(QRNSkinParameters* parameters, QRNGeometricalObject::Type kind) : QRNSurface(parameters, kind)
  {
    computeBoundingBox();
  }

  TestPlane* copy() const override { return new TestPlane(*this); }
  bool saveGeometry(std::FILE*) const override { return true; }
  void computeBoundingBox() override
  {
    boundingBox = QRNBox(QRNReal3D(0, 0, 0), QRNReal3D(1, 1, 0));
    const QRNBoundaryLoop* outer = getExternalBoundaryLoop();
    if (!outer || outer->points.empty())
      return;
    boundingBox = QRNBox(QRNReal3D(DBL_MAX, DBL_MAX, 0), QRNReal3D(-DBL_MAX, -DBL_MAX, 0));
    for (const QRNReal2D& p : outer->points) {
      boundingBox.min.x = std::min(boundingBox.min.x, p.x);
      boundingBox.min.y = std::min(boundingBox.min.y, p.y);
      boundingBox.max.x = std::max(boundingBox.max.x, p.x);
      boundingBox.max.y = std::max(boundingBox.max.y, p.y);
    }
  }
  bool init(bool) override { return true; }
  bool equals(QRNSurface& other, double tol, bool) override { return equalsEvaluate(other, tol); }
  bool isPlanar(double) override { return true; }
  QRNReal3D evaluateAt(double u, double v) override { return QRNReal3D(u, v, 0); }
  using QRNSurface::evaluateAt;
  QRNReal3D uDerivativeAt(double, double) override { return QRNReal3D(1, 0, 0); }
  QRNReal3D vDerivativeAt(double, double) override { return QRNReal3D(0, 1, 0); }
  bool firstDerivativesAt(double u, double v, QRNReal3D& p, QRNReal3D& su, QRNReal3D& sv) override
  {
    p = evaluateAt(u, v);
    su = QRNReal3D(1, 0, 0);
    sv = QRNReal3D(0, 1, 0);
    return true;
  }
  bool derivativesAt(double u, double v, QRNReal3D& p, QRNReal3D& su, QRNReal3D& sv, QRNReal3D& suu, QRNReal3D& svv,
                     QRNReal3D& suv) override
  {
    suu = svv = suv = QRNReal3D();
    return firstDerivativesAt(u, v, p, su, sv);
  }
  bool parametersAt(const QRNReal3D& p, double& u, double& v) override
  {
    u = p.x;
    v = p.y;
    return true;
  }
  // The plane's one pre-image (a list handed in is refined to it).
  int pointInversionAt(const QRNReal3D& p, std::vector<QRNReal2D>& parameters, double) override
  {
    parameters.assign(1, QRNReal2D(p.x, p.y));
    return 1;
  }
  void addCanonicalHorizontalBoundaryIntersections(double, std::vector<double>&) override {}
  using QRNSurface::contains;
  int contains(double u, double v, double tol) override
  {
    int result = 1;
    for (const QRNBoundaryLoop& loop : boundaryLoops) {
      const int r = loop.contains(u, v, tol);
      if (r == 2)
        return 2;
      if ((loop.external && r == 0) || (!loop.external && r == 1))
        result = 0;
    }
    return result;
  }
  int computeXYShadow(double*&, bool) override { return 0; }
  int intersectsStraightLine(const QRNReal3D&, const QRNReal3D&, double&, double&, double&, double) override
  {
    return 0;
  }
  bool coarseSegmentIntersection(QRNSegment&, double&, double&) override { return false; }
  void move(const QRNReal3D&) override {}
  void rotate(const QRNMatrix3D&) override {}
  void scale(double) override {}
};

template <typename T>
std::vector<T> listItems(const ListImpl<T>& list)
{
  std::vector<T> out;
  list.forEach([&](T item) { out.push_back(item); });
  return out;
}

struct TopologyFixture
{
  QRNSkin skin;

  QRNNode* node(double x, double y = 0.0, double z = 0.0) { return skin.insNode(QRNReal3D(x, y, z)); }
  // An edge with a segment curve between the nodes, listed at both nodes.
  QRNEdge* edge(QRNNode* a, QRNNode* b)
  {
    QRNEdge* e = skin.insEdge(a, b);
    e->curve = new QRNSegment(&skin, a->coord, b->coord);
    e->curve->init(true);
    a->incEdges.pushFront(e);
    if (b != a)
      b->incEdges.pushFront(e);
    return e;
  }
  QRNPatch* patch(int group = 0)
  {
    QRNPatch* p = skin.insPatch();
    p->group = group;
    return p;
  }
  // A loop of tracts (edge, sense) in ring order; given to the patch when
  // there is one, which then lists itself at each edge.
  QRNLoop* loop(std::initializer_list<std::pair<QRNEdge*, bool>> tracts, QRNPatch* owner = nullptr, bool outer = true)
  {
    auto* l = new QRNLoop();
    l->outer = outer ? 1 : 0;
    QRNTract* last = nullptr;
    for (const auto& [e, sense] : tracts) {
      auto* t = new QRNTract(e, sense);
      if (last)
        last->next = t;
      else
        l->head = t;
      last = t;
    }
    if (last)
      last->next = l->head;
    if (owner) {
      owner->insLoop(l);
      for (const auto& [e, sense] : tracts) {
        if (!e->incPatches.contains(owner))
          e->incPatches.pushFront(owner);
        e->group = -1;
      }
    }
    return l;
  }
  // The ring from head as (edge, sense) pairs.
  static std::vector<std::pair<QRNEdge*, bool>> ring(const QRNLoop* l)
  {
    std::vector<std::pair<QRNEdge*, bool>> out;
    if (!l->head)
      return out;
    const QRNTract* t = l->head;
    do {
      out.emplace_back(t->edge, t->sense);
      t = t->next;
    } while (t && t != l->head && out.size() < 1000);
    return out;
  }
};
