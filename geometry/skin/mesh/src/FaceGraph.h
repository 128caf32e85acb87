#pragma once
// The faces a volume reconstruction fills, as arrays: element k's front face
// is face 2k and its back face 2k + 1, and each face's neighbours are the
// numbers of the faces QRNMeshElemFace::getAdjacentFaces gives, in its
// order. Built once, in the elements' order, the graph lets the flood fill
// walk compact arrays instead of waiting on the adjacency records and the
// neighbours' elements face after face.

#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshFaces.h>
#include <SkinForge/QRNMeshVert.h>

#include <cstdint>
#include <vector>

class FaceGraph
{
public:
  struct Range
  {
    const std::uint32_t* from;
    const std::uint32_t* to;
    const std::uint32_t* begin() const { return from; }
    const std::uint32_t* end() const { return to; }
  };

  // `faces` in the order the fills start from them; an element reached
  // across a side but not among them joins after them. The elements'
  // `number` fields are borrowed while the graph is built and restored.
  FaceGraph(const std::vector<QRNMeshElemFace>& faces, bool ground, double groundHeight)
  {
    elements.reserve(faces.size() / 2 + 1);
    initialVolumes.reserve(faces.size() + 2);
    Numbering numbering(*this);
    startFaces.reserve(faces.size());
    for (const QRNMeshElemFace& f : faces)
      startFaces.push_back(numbering.faceOf(f));
    firsts.reserve(2 * elements.size() + 1);
    // Three neighbours a face for triangles: room made once, not doubled
    // and copied into while the list grows.
    next.reserve(6 * elements.size());
    shares.reserve(elements.size());
    std::vector<QRNMeshElemFace> front, back;
    firsts.push_back(0);
    // The list grows while it is read when a side leads out of the faces given.
    for (std::size_t k = 0; k < elements.size(); ++k) {
      prefetchAhead(k);
      QRNMeshElem* e = elements[k];
      front.clear();
      back.clear();
      QRNMeshElemFace::getAdjacentFacesOfBoth(e, front, back, ground, groundHeight);
      for (const auto* faces : {&front, &back}) {
        for (const QRNMeshElemFace& a : *faces)
          next.push_back(numbering.faceOf(a));
        firsts.push_back(static_cast<std::uint32_t>(next.size()));
      }
      shares.push_back(QRNFaceList::shareOf(e));
    }
  }

  // The faces given, by number, in their order.
  const std::vector<std::uint32_t>& starts() const { return startFaces; }
  Range neighbours(std::uint32_t f) const { return {next.data() + firsts[f], next.data() + firsts[f + 1]}; }
  QRNMeshElemFace face(std::uint32_t f) const { return QRNMeshElemFace(elements[f >> 1], (f & 1) == 0); }
  static std::uint32_t opposite(std::uint32_t f) { return f ^ 1; }
  // What the face's element adds to a face list.
  const QRNFaceList::Share& share(std::uint32_t f) const { return shares[f >> 1]; }
  // The largest x of the face's element's vertices, as compare() takes it
  // (the box holds every vertex, a missing one at the origin).
  double reach(std::uint32_t f) const { return shares[f >> 1].box.max.x; }

  // The faces' volume identifiers when the graph was built, and the
  // identifiers given written into the elements.
  const std::vector<std::int32_t>& volumes() const { return initialVolumes; }
  void store(const std::vector<std::int32_t>& volumes) const
  {
    for (std::size_t k = 0; k < elements.size(); ++k) {
      elements[k]->frontVolume = volumes[2 * k];
      elements[k]->backVolume = volumes[2 * k + 1];
    }
  }

private:
  // The records and vertices of an element some places on, and the
  // neighbours of one nearer, are asked for before they are read: their
  // addresses need not follow the elements' order.
  void prefetchAhead(std::size_t k) const
  {
    constexpr std::size_t far = 16, near = 8;
    if (k + far < elements.size()) {
      const QRNMeshElem* e = elements[k + far];
      for (int i = 0; i < e->numVerts && i < 4; ++i) {
        __builtin_prefetch(e->adjacent[i]);
        if (const QRNMeshVert* v = e->verts[i])
          __builtin_prefetch(&v->position);
      }
    }
    if (k + near < elements.size()) {
      const QRNMeshElem* e = elements[k + near];
      for (int i = 0; i < e->numVerts && i < 4; ++i) {
        const QRNMeshAdjElem* a = e->adjacent[i];
        if (const QRNMeshElem* q = a ? a->elem : nullptr) {
          __builtin_prefetch(&q->numVerts);
          __builtin_prefetch(&q->number);
        }
      }
    }
  }

  // Each element's place in `elements` held in its `number` while the
  // graph is built, so that a neighbour's place is read from the element
  // the adjacency walk has just read; a number is trusted only where the
  // list holds that element there.
  class Numbering
  {
  public:
    explicit Numbering(FaceGraph& g) : graph(g) {}
    Numbering(const Numbering&) = delete;
    Numbering& operator=(const Numbering&) = delete;
    ~Numbering()
    {
      for (std::size_t k = 0; k < graph.elements.size(); ++k)
        graph.elements[k]->number = saved[k];
    }

    std::uint32_t faceOf(const QRNMeshElemFace& f)
    {
      QRNMeshElem* e = f.getElement();
      const std::int32_t k = e->number;
      auto place = static_cast<std::uint32_t>(k);
      std::vector<QRNMeshElem*>& elements = graph.elements;
      if (k < 0 || static_cast<std::size_t>(k) >= elements.size() || elements[place] != e) {
        place = static_cast<std::uint32_t>(elements.size());
        saved.push_back(k);
        elements.push_back(e);
        e->number = static_cast<std::int32_t>(place);
        graph.initialVolumes.push_back(e->frontVolume);
        graph.initialVolumes.push_back(e->backVolume);
      }
      return 2 * place + (f.getSide() ? 0 : 1);
    }

  private:
    FaceGraph& graph;
    std::vector<std::int32_t> saved;
  };

  std::vector<QRNMeshElem*> elements;
  std::vector<std::int32_t> initialVolumes;
  std::vector<std::uint32_t> startFaces;
  std::vector<std::uint32_t> firsts;
  std::vector<std::uint32_t> next;
  std::vector<QRNFaceList::Share> shares;
};
