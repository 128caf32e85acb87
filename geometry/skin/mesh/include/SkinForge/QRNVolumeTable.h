#pragma once
// The skin's volumes: for each identifier its material and, once volumes
// have been rebuilt from the mesh, its bulk. Identifier 0 is the free space
// and always has a record. Owns the bulks and the reconstruction shells.

#include <SkinForge/QRNMaterialInfo.h>
#include <SkinForge/QRNMeshBulk.h>
#include <SkinForge/QRNMeshFaces.h>
#include <SkinForge/SkinForgeExport.h>
#include <SkinForge/VolumeInterfaces.h>

#include <cstdint>
#include <cstdio>
#include <list>
#include <map>
#include <set>
#include <string>
#include <vector>

class QRNMeshElem;
class QRNObject;
class QRNSkin;

struct QRNVolumeItem
{
  QRNMeshShell* shell = nullptr;
  QRNMeshBulk* bulk = nullptr;
  QRNMaterialInfo material;
  bool usedByUnmeshedPatch = false;
};

class SKINFORGE_EXPORT QRNVolumeTable : public QRN::CompGeom::Mesher::VolumeList
{
public:
  QRNVolumeTable();
  // Records refer to the copy's own bulks, at the same list positions.
  QRNVolumeTable(const QRNVolumeTable& other);
  QRNVolumeTable& operator=(const QRNVolumeTable& other);
  ~QRNVolumeTable() override;

  QRN::CompGeom::Mesher::Volume* getVolume(int id) const override { return getBulk(id); }
  QRNMeshBulk* getBulk(int id) const;
  // The bulk's material when there is a bulk; the free space's record for
  // an identifier without a record.
  const QRNMaterialInfo& getMaterial(int id) const;
  // Nothing for 0 or an identifier without a record.
  void setMaterial(int id, const QRNMaterialInfo& material);
  std::vector<QRNMeshBulk*> getBulkList();
  const std::map<int, QRNVolumeItem>& getVolumes() const { return volumes; }

  void addNotify(volatile bool* flag) { observers.push_back(flag); }
  void delNotify(volatile bool* flag);
  void notifyAll();

  void clearShells();
  // Drops the bulks, their materials moving back into the records. Every
  // element made or freed asks, mostly with no bulk: that is a compare here.
  void clearVolumes()
  {
    if (!bulks.empty())
      dropBulks();
  }
  // A record, with one warning each, for every identifier the model uses.
  void addMissingVolumes(QRNSkin* skin);

  void saveOnSkinFile(std::FILE* file) const;
  // The "V:" section; elements[k] (k < count) join the faces of their
  // sides' bulks. False, with nothing of the section linked, for a damaged
  // section.
  bool loadFromSkinFile(std::FILE* file, QRNSkin* skin, int count, QRNMeshElem** elements);

  // Flags 1, 2, 4, 8 (see the checks); the objects found go into offenders.
  int checkVolumes(QRNSkin* skin, std::map<std::string, std::string>& kinds, std::set<QRNObject*>& offenders) const;

  // Rebuilds every volume from the surface mesh; false (no bulks left)
  // when the nesting cannot be decided. Without clearing, the mesh shells
  // stay in the records for the caller.
  bool reconstructVolumes(QRNSkin* skin, bool clearShellsAfterwards);

private:
  // The same, appending the front and then the back face of each surface
  // element it meets to `faces` (when given), in the order reconstruction
  // collects them.
  void addMissingVolumes(QRNSkin* skin, std::vector<QRNMeshElemFace>* faces);
  void propagation(const std::vector<QRNMeshElemFace>& faces, QRNMeshBlockList& blocks, bool ground,
                   double groundHeight);
  bool containment(QRNMeshBlockList& blocks);
  void bulkCreation(QRNSkin* skin);
  void assignWireVolumes(QRNSkin* skin) const;
  void assignPatchVolumes(QRNSkin* skin);
  void computeSavefileBulkIds();
  std::map<int, QRNVolumeItem>::iterator allocVolume();
  void insertVolumeId(int id);
  void freeVolume(int id);
  void copyFrom(const QRNVolumeTable& other);
  // clearVolumes with bulks to drop.
  void dropBulks();

  std::map<int, QRNVolumeItem> volumes;
  std::list<QRNMeshBulk> bulks;
  std::vector<volatile bool*> observers;

  friend class QRNVolumeTableAccess;
};
