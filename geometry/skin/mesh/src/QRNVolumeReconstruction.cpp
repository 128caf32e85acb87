/*
 * Rebuilds the table of volumes from the faces of the surface mesh, two per element. Propagation
 * fills connected faces with a new identifier and makes a shell of each fill, and shells found on
 * the two sides of an element join one block. Containment then finds which inner shell of one
 * block encloses the external shell of another, and bulk creation turns inner shells plus what
 * they enclose into bulks. Wires and patches get their volumes from that result, so the steps must
 * run in this order. A failure in containment empties the table and ends the run.
 */
#include "FaceGraph.h"

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/SkinContext.h>
#include <SkinForge/QRNVolumeTable.h>
#include <SurfKit/QRNSurface.h>

#include <algorithm>
#include <limits>
#include <memory>

namespace {

// Counts per material name, in first-seen order; the most counted wins,
// the first met on equal counts.
struct MaterialTally
{
  std::vector<std::pair<QRNMaterialInfo, long>> entries;

  // Materials are told apart by name alone; the first record met under a name is the one kept.
  void add(const QRNMaterialInfo& m, long n)
  {
    auto it = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.first.name == m.name; });
    if (it == entries.end())
      entries.emplace_back(m, n);
    else
      it->second += n;
  }
  // The strict comparison keeps the earlier entry on a tie: counts 3, 5, 5 give the second. The
  // pointer leads into entries, so it ends with the tally or the next add. An empty tally gives
  // null.
  const QRNMaterialInfo* best() const
  {
    const std::pair<QRNMaterialInfo, long>* top = nullptr;
    for (const auto& e : entries) {
      if (!top || e.second > top->second)
        top = &e;
    }
    return top ? &top->first : nullptr;
  }
};

// The callback is optional, and without one the progress is dropped.
void progress(int value)
{
  if (SkinContext::showProgress)
    SkinContext::showProgress(value);
}

} // namespace

// Returns false only when containment fails, after clearing shells and volumes and without calling
// notifyAll.
bool QRNVolumeTable::reconstructVolumes(QRNSkin* skin, bool clearShellsAfterwards)
{
  // The faces are collected on the walk that adds the missing identifiers:
  // the same meshes in the same order, the elements read once.
  std::vector<QRNMeshElemFace> faces;
  std::size_t elements = 0;
  auto count = [&](QRNMesh2D* mesh) {
    if (mesh)
      elements += static_cast<std::size_t>(std::max(0, mesh->getNumElements()));
  };
  // A mesh can belong to several patches. It is counted at the first of them only, so its elements
  // are not counted twice.
  SkinContext::of(skin)->getPatchList().forEach([&](QRNPatch* p) {
    if (p->mesh && !p->mesh->patches.empty() && p->mesh->patches.front() == p)
      count(p->mesh);
  });
  SkinContext::of(skin)->getGroupList().forEach([&](QRNGroup* g) { count(g->getSurfaceMesh()); });
  // Two faces per element are reserved up front, one for each side.
  faces.reserve(2 * elements);
  addMissingVolumes(skin, &faces);
  clearVolumes();
  progress(0);
  progress(10);
  progress(20);
  QRNMeshBlockList blocks;
  propagation(faces, blocks, SkinContext::of(skin)->getGroundFlag(), SkinContext::of(skin)->getGroundHeight());
  progress(40);
  const bool ok = containment(blocks);
  blocks.clear();
  if (!ok) {
    clearShells();
    clearVolumes();
    progress(100);
    return false;
  }
  progress(60);
  // The shells may be cleared only after this call, which merges their faces into the bulks and
  // reads their outer links.
  bulkCreation(skin);
  if (clearShellsAfterwards)
    clearShells();
  assignWireVolumes(skin);
  assignPatchVolumes(skin);
  progress(80);
  // Drops volumes that ended without a bulk, except identifier 0 and those an unmeshed patch still
  // names. assignPatchVolumes has just set that flag, so it has to run first. The shell is deleted
  // with its entry.
  for (auto it = volumes.begin(); it != volumes.end();) {
    if (it->first != 0 && !it->second.bulk && !it->second.usedByUnmeshedPatch) {
      delete it->second.shell;
      it = volumes.erase(it);
    } else {
      ++it;
    }
  }
  progress(90);
  computeSavefileBulkIds();
  progress(100);
  notifyAll();
  return true;
}

// Works on a copy of the faces' identifiers, which is written back at the end. Each start face
// whose volume has no shell yet begins a fill that gives all faces connected to it one new
// identifier.
void QRNVolumeTable::propagation(const std::vector<QRNMeshElemFace>& faces, QRNMeshBlockList& blocks, bool ground,
                                 double groundHeight)
{
  const FaceGraph graph(faces, ground, groundHeight);
  std::vector<std::int32_t> volume = graph.volumes();
  std::vector<std::uint32_t> stack;
  // A shell once made is never taken away here: the last two identifiers
  // found with one (an element's two sides) are not looked up again.
  std::int32_t filled[2] = {0, 0};
  bool haveFilled[2] = {false, false};
  for (const std::uint32_t start : graph.starts()) {
    const std::int32_t startVolume = volume[start];
    if ((haveFilled[0] && startVolume == filled[0]) || (haveFilled[1] && startVolume == filled[1]))
      continue;
    const auto current = volumes.find(startVolume);
    if (current != volumes.end() && current->second.shell) {
      filled[1] = filled[0];
      haveFilled[1] = haveFilled[0];
      filled[0] = startVolume;
      haveFilled[0] = true;
      continue;
    }
    const auto record = allocVolume();
    const int n = record->first;
    auto* shell = new QRNMeshShell(n);
    record->second.shell = shell;
    blocks.newBlock(shell);
    MaterialTally tally;
    // Runs of faces from one old volume are counted together.
    int runVolume = 0;
    long run = 0;
    // Books the current run under the material of its old volume, or a default material if that
    // volume is unknown. The new volume takes the material with the most faces: 5 faces from a
    // volume of one material and 2 from another give it the first.
    auto flush = [&]() {
      if (run == 0)
        return;
      const auto old = volumes.find(runVolume);
      tally.add(old != volumes.end() ? old->second.material : QRNMaterialInfo(), run);
      run = 0;
    };
    // No volume is made during one fill: the shell of the last volume met
    // across a face stays the shell of that identifier, and once merged it
    // stays in this shell's block.
    int lastOther = n;
    bool haveLast = false;
    double extremeReach = 0.0;
    stack.assign(1, start);
    while (!stack.empty()) {
      const std::uint32_t g = stack.back();
      stack.pop_back();
      std::int32_t& id = volume[g];
      // The new identifier doubles as the visited mark, since a face can be pushed by several
      // neighbours before it is taken up.
      if (id == n)
        continue;
      for (const std::uint32_t a : graph.neighbours(g)) {
        if (volume[a] != n)
          stack.push_back(a);
      }
      // The old identifier must be read for the run before it is overwritten below.
      if (run > 0 && runVolume != id)
        flush();
      runVolume = id;
      ++run;
      id = n;
      const QRNMeshElemFace face = graph.face(g);
      // compare() with the extreme face's reach towards +x kept aside.
      const double reach = graph.reach(g);
      // The empty test recognises the first face, for which extremeReach holds nothing yet. It
      // works only because the face is added after this comparison.
      if (shell->faces.empty() || reach > extremeReach ||
          (reach == extremeReach && face.compare(shell->extremeFace))) {
        shell->extremeFace = face;
        extremeReach = reach;
      }
      shell->faces.addFace(face, graph.share(g));
      // The other side of the element lies in a neighbouring volume, and the two shells belong in
      // one block. If that side has no shell yet, the merge follows when it is filled in its turn.
      const int across = volume[FaceGraph::opposite(g)];
      // Whether an identifier has a shell does not change during the fill,
      // and merging the same shells again changes nothing: an identifier
      // met again is not looked up again, with a shell or without.
      if (across != lastOther || !haveLast) {
        const auto other = volumes.find(across);
        QRNMeshShell* otherShell = other != volumes.end() ? other->second.shell : nullptr;
        if (otherShell)
          blocks.mergeShells(shell, otherShell);
        lastOther = across;
        haveLast = true;
      }
    }
    // The last run has no change of identifier after it, so it is booked here.
    flush();
    if (const QRNMaterialInfo* m = tally.best())
      volumes[n].material = *m;
  }
  graph.store(volume);
}

// Sets the outer link of each external shell that lies inside another block. The test can also
// answer -1, which aborts the whole reconstruction.
bool QRNVolumeTable::containment(QRNMeshBlockList& blocks)
{
  const unsigned n = blocks.markExternal();
  std::vector<std::vector<char>> contains(n, std::vector<char>(n, 0));
  for (unsigned i = 0; i < n; ++i) {
    for (unsigned j = 0; j < n; ++j) {
      if (i == j)
        continue;
      const int r = blocks.getExternal(i)->faces.containsFaces(blocks.getExternal(j)->faces);
      if (r == -1)
        return false;
      contains[i][j] = r == 1;
    }
  }
  // The depth of a shell is the number of external shells around it. If A holds B and B holds C,
  // the depths are 0, 1 and 2. C lies in both, but only B is exactly one level above it, so only B
  // is taken as its direct surroundings.
  std::vector<int> depth(n, 0);
  for (unsigned i = 0; i < n; ++i)
    for (unsigned j = 0; j < n; ++j)
      depth[j] += contains[i][j];
  for (unsigned i = 0; i < n; ++i) {
    for (unsigned j = 0; j < n; ++j) {
      if (!contains[i][j] || depth[j] != depth[i] + 1)
        continue;
      QRNMeshShell* inner = blocks.getExternal(j);
      bool placed = false;
      const std::vector<QRNMeshShell*>& block = blocks.getBlocks()[i];
      // Within the surrounding block the enclosing inner shell is wanted, so the search starts
      // past the block's first shell. If none holds the inner one, the shell tree cannot be built.
      for (std::size_t k = 1; k < block.size() && !placed; ++k) {
        const int r = block[k]->faces.containsFaces(inner->faces);
        if (r == -1)
          return false;
        if (r == 1) {
          inner->outer = block[k];
          placed = true;
        }
      }
      if (!placed) {
        SkinContext::Message("Error building the shell tree: volume reconstruction aborted.\n", SkinContext::MESSAGE_WARNING);
        return false;
      }
    }
  }
  return true;
}

// Inner shells get a bulk of their own first. External shells then join the bulk of the shell
// around them, which must exist by then, or the unbounded bulk if nothing surrounds them.
void QRNVolumeTable::bulkCreation(QRNSkin* skin)
{
  for (auto& [id, item] : volumes) {
    if (!item.shell || item.shell->external)
      continue;
    bulks.emplace_back(&SkinContext::of(skin)->toleranceRecord());
    QRNMeshBulk& b = bulks.back();
    b.material = item.material;
    b.faces.merge(item.shell->faces);
    item.bulk = &b;
  }
  bulks.emplace_back(&SkinContext::of(skin)->toleranceRecord());
  QRNMeshBulk* unbounded = &bulks.back();
  MaterialTally tally;
  for (auto& [id, item] : volumes) {
    if (!item.shell || !item.shell->external)
      continue;
    if (item.shell->outer) {
      const auto around = volumes.find(item.shell->outer->id);
      item.bulk = around != volumes.end() ? around->second.bulk : nullptr;
    } else {
      item.bulk = unbounded;
      // The unbounded bulk takes the material that covers the most faces among the outermost
      // shells.
      tally.add(item.material, static_cast<long>(item.shell->faces.count()));
    }
    if (item.bulk)
      item.bulk->faces.merge(item.shell->faces);
  }
  // With no face around it, the unbounded bulk would have no volume pointing at it, so one is
  // allocated for it.
  if (unbounded->faces.empty())
    allocVolume()->second.bulk = unbounded;
  if (const QRNMaterialInfo* m = tally.best())
    unbounded->material = *m;
  // Containers are linked in a separate pass, once the volumes with shells have been given their
  // bulks.
  for (auto& [id, item] : volumes) {
    if (!item.shell || item.shell->external || !item.bulk)
      continue;
    const auto around = item.shell->outer ? volumes.find(item.shell->outer->id) : volumes.end();
    item.bulk->container = around != volumes.end() ? around->second.bulk : nullptr;
  }
}

// Wires whose value already leads to a bulk are kept. The others get the volume of the first bulk
// that contains them, and 0 if none does.
void QRNVolumeTable::assignWireVolumes(QRNSkin* skin) const
{
  std::vector<QRNMeshWire*> wires;
  auto collect = [&](QRNMesh1D* mesh) {
    for (QRNMeshWire* w = mesh ? mesh->firstWire : nullptr; w; w = w->next)
      wires.push_back(w);
  };
  SkinContext::of(skin)->getEdgeList().forEach([&](QRNEdge* e) {
    // An edge mesh shared by several edges is collected at its first edge only, as with the
    // patches above.
    if (e->getTopologicalType() == 0 && e->mesh && !e->mesh->edges.empty() && e->mesh->edges.front() == e)
      collect(e->mesh);
  });
  SkinContext::of(skin)->getGroupList().forEach([&](QRNGroup* g) { collect(g->getWireMesh()); });
  std::vector<QRNMeshWire*> stack;
  for (QRNMeshWire* wire : wires) {
    if (getBulk(wire->value))
      continue;
    const QRNMeshBulk* found = nullptr;
    for (const QRNMeshBulk& b : bulks) {
      if (b.containsWire(wire) == 1) {
        found = &b;
        break;
      }
    }
    if (!found) {
      wire->value = 0;
      continue;
    }
    int k = 0;
    // Several volumes can share one bulk; the first in table order is used.
    for (const auto& [id, item] : volumes) {
      if (item.bulk == found) {
        k = id;
        break;
      }
    }
    stack.assign(1, wire);
    while (!stack.empty()) {
      QRNMeshWire* w = stack.back();
      stack.pop_back();
      if (w->value == k)
        continue;
      w->value = k;
      for (QRNMeshVert* v : w->verts) {
        // The value spreads to connected wires without another containment test, but not past a
        // vertex with elements, where the wire beyond may lie in a different volume.
        if (!v || v->incidentElements)
          continue;
        for (QRNMeshIncidentWire* i = v->incidentWires; i; i = i->next) {
          if (i->wire && i->wire->value != k)
            stack.push_back(i->wire);
        }
      }
    }
  }
}

// Copies the volumes of a patch's first mesh element to the patch. A patch without elements
// instead flags the volumes it names, so that they survive the clean-up in reconstructVolumes.
void QRNVolumeTable::assignPatchVolumes(QRNSkin* skin)
{
  for (auto& entry : volumes)
    entry.second.usedByUnmeshedPatch = false;
  SkinContext::of(skin)->getPatchList().forEach([&](QRNPatch* p) {
    QRNMeshElem* e = p->mesh ? p->mesh->firstElement : nullptr;
    if (!e) {
      for (int id : {p->frontVolume, p->backVolume}) {
        const auto it = volumes.find(id);
        if (it != volumes.end())
          it->second.usedByUnmeshedPatch = true;
      }
      return;
    }
    bool same = true;
    // Front and back are swapped when the element faces against the surface. The surface normal is
    // taken at the element's centre and turned round if the surface is not co-oriented; a dot
    // product of 0 counts as opposed. Without a surface the sides are taken over unchanged.
    if (p->surface) {
      QRNReal3D c;
      for (int i = 0; i < e->numVerts; ++i)
        c += e->verts[i]->coord();
      c = c / e->numVerts;
      const QRNReal2D uv = p->surface->parametricPointAt(c);
      QRNReal3D n = p->surface->normalAt(uv.x, uv.y);
      if (!p->surface->isCoOriented())
        n = -n;
      same = e->getNormal().dot(n) > 0.0;
    }
    p->frontVolume = same ? e->frontVolume : e->backVolume;
    p->backVolume = same ? e->backVolume : e->frontVolume;
  });
}

// Bulks without a container all get number 1, the free space material and are hidden; the others
// count up from 2 in list order. Numbers 2, 3, 1 are then sorted to 1, 2, 3, which brings the
// unbounded bulk, appended last, to the front.
void QRNVolumeTable::computeSavefileBulkIds()
{
  int next = 2;
  for (QRNMeshBulk& b : bulks) {
    if (b.container) {
      b.id = next++;
    } else {
      b.id = 1;
      b.material.name = QRNMaterialInfo::freeSpaceMaterial;
      b.setVisible(false);
    }
  }
  // std::list::sort is stable, and the bulks stay where they are in memory.
  bulks.sort([](const QRNMeshBulk& a, const QRNMeshBulk& b) { return a.id < b.id; });
}
