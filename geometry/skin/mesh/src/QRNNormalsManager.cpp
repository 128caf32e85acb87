/*
 * Uses the volumes enclosed by the mesh to orient its elements and to find those that lie inside.
 * Both methods hand their work to one helper, which rebuilds the volume table with the ground flag
 * off, lets them walk the shells and then tidies up. If the rebuild fails, the user gets a
 * message, the work is not run and the method returns false.
 */
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNNormalsManager.h>
#include <SkinForge/QRNVolumeTable.h>
#include <SkinForge/SkinContext.h>

#include <functional>
#include <set>

namespace {

// Rebuilds the volumes on the mesh alone, runs `use` on the table, then
// leaves no volumes that were not there before; the ground flag comes back
// on every path.
bool withVolumes(QRNSkin* skin, const std::function<void(QRNVolumeTable&)>& use)
{
  QRNVolumeTable& table = SkinContext::of(skin)->getVolumeTable();
  // Read before the rebuild, which fills the table and would hide whether volumes were there
  // already.
  const bool hadBulks = !table.getBulkList().empty();
  const bool ground = SkinContext::of(skin)->getGroundFlag();
  SkinContext::of(skin)->setGroundFlag(false);
  if (!table.reconstructVolumes(skin, false)) {
    SkinContext::Message("Normals alignment failed.\n\nPlease, use the 'Checks on the Mesh' tool from the Mesh Inspection "
                     "Toolbar and remove all the degenerate and intersecting elements.",
                     SkinContext::MESSAGE_NOTICE);
    SkinContext::of(skin)->setGroundFlag(ground);
    return false;
  }
  use(table);
  // The shells can go only now, because the callback walks their faces.
  table.clearShells();
  if (!hadBulks)
    table.clearVolumes();
  SkinContext::of(skin)->setGroundFlag(ground);
  return true;
}

} // namespace

bool QRNNormalsManager::alignNormals(QRNSkin* skin)
{
  return withVolumes(skin, [](QRNVolumeTable& table) {
    for (const auto& [id, item] : table.getVolumes()) {
      if (!item.shell || !item.shell->external)
        continue;
      for (const QRNMeshElemFace& face : item.shell->faces.getFaces()) {
        QRNMeshElem* e = face.getElement();
        e->setDoubleFace(false);
        // With the same volume on both sides neither direction is outward, so the element is
        // marked double and its orientation kept. Otherwise it is reversed when its normal opposes
        // that of the shell's face.
        if (face.getOppositeFace().getVolumeId() == id)
          e->setDoubleFace(true);
        else if (e->getNormal().dot(face.getNormal()) < 0.0)
          e->reverseOrientation();
      }
    }
  });
}

bool QRNNormalsManager::getInternalElements(QRNSkin* skin, std::vector<QRNMeshElem*>& out)
{
  return withVolumes(skin, [&](QRNVolumeTable& table) {
    // Volumes with an external shell that is not the outer one; faces towards them do not make an
    // element internal.
    std::set<int> outsides;
    for (const auto& [id, item] : table.getVolumes()) {
      if (item.shell && item.shell->external && !item.shell->outer)
        outsides.insert(id);
    }
    for (const auto& [id, item] : table.getVolumes()) {
      if (!item.shell || item.shell->external)
        continue;
      for (const QRNMeshElemFace& face : item.shell->faces.getFaces()) {
        // Elements are appended to out, and what it held before stays.
        if (!outsides.count(face.getOppositeFace().getVolumeId()))
          out.push_back(face.getElement());
      }
    }
  });
}
