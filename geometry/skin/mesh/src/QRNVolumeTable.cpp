/*
 * Maps integer volume ids to records, where a record either carries its own material or points at
 * a bulk in the `bulks` list, which several ids may share. Records and nested bulks hold raw
 * pointers to list nodes, so copying has to translate them and removal has to clear them first.
 * Ids are found by walking the meshes, edges, groups and patches of a skin. Saving and loading
 * replace the pointers by bulk numbers, and loading also hands mesh faces to their bulks. A
 * separate check reports elements and wires whose volumes or materials do not fit together.
 */
#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/SkinContext.h>
#include <SkinForge/QRNVolumeTable.h>

#include <algorithm>
#include <iterator>

namespace {

// A function-local static, so getMaterial can return a reference even if the table has no record
// for volume 0.
const QRNMaterialInfo& freeSpace()
{
  static const QRNMaterialInfo material;
  return material;
}

} // namespace

// Volume 0 exists from the start; setMaterial and freeVolume both refuse to touch it.
QRNVolumeTable::QRNVolumeTable() { volumes.emplace(0, QRNVolumeItem()); }

QRNVolumeTable::QRNVolumeTable(const QRNVolumeTable& other) : QRN::CompGeom::Mesher::VolumeList(other)
{
  copyFrom(other);
}

QRNVolumeTable& QRNVolumeTable::operator=(const QRNVolumeTable& other)
{
  // Assigning a table to itself would empty the source before it is copied. The shells are deleted
  // before the records go, since the records hold the only pointers used to free them here, and
  // `volumes` must be empty because emplace in copyFrom keeps an existing record.
  if (this != &other) {
    clearShells();
    volumes.clear();
    bulks.clear();
    copyFrom(other);
  }
  return *this;
}

void QRNVolumeTable::copyFrom(const QRNVolumeTable& other)
{
  bulks = other.bulks;
  observers = other.observers;
  // The copied bulks still point at containers inside `other`. Both lists have the same order, so
  // walking them in step pairs each old address with its new one.
  std::map<const QRNMeshBulk*, QRNMeshBulk*> mine;
  auto a = other.bulks.begin();
  for (auto b = bulks.begin(); b != bulks.end(); ++a, ++b)
    mine[&*a] = &*b;
  for (QRNMeshBulk& b : bulks) {
    if (b.container)
      b.container = mine.count(b.container) ? mine[b.container] : nullptr;
  }
  for (const auto& [id, item] : other.volumes) {
    QRNVolumeItem copy = item;
    // Shells belong to one reconstruction of one table.
    copy.shell = nullptr;
    // A bulk that is not in the other table's list has no counterpart here, so the record falls
    // back to its own material.
    copy.bulk = item.bulk && mine.count(item.bulk) ? mine[item.bulk] : nullptr;
    volumes.emplace(id, copy);
  }
}

QRNVolumeTable::~QRNVolumeTable()
{
  clearVolumes();
  clearShells();
}

QRNMeshBulk* QRNVolumeTable::getBulk(int id) const
{
  const auto it = volumes.find(id);
  return it == volumes.end() ? nullptr : it->second.bulk;
}

// An unknown id gets the record material of volume 0, or the default material if that record is
// absent too. The reference points into a record or a bulk and ends with it.
const QRNMaterialInfo& QRNVolumeTable::getMaterial(int id) const
{
  const auto it = volumes.find(id);
  if (it == volumes.end())
    return volumes.count(0) ? volumes.at(0).material : freeSpace();
  return it->second.bulk ? it->second.bulk->material : it->second.material;
}

// For a volume with a bulk the change lands in the bulk and so reaches every id sharing it: if 2
// and 5 share one, setting 2 also changes what getMaterial(5) returns. Only name and type are
// copied.
void QRNVolumeTable::setMaterial(int id, const QRNMaterialInfo& material)
{
  const auto it = volumes.find(id);
  if (id == 0 || it == volumes.end())
    return;
  QRNMaterialInfo& target = it->second.bulk ? it->second.bulk->material : it->second.material;
  target.name = material.name;
  target.type = material.type;
}

// The pointers address list nodes, so adding bulks leaves them valid; removing a bulk ends its own
// pointer.
std::vector<QRNMeshBulk*> QRNVolumeTable::getBulkList()
{
  std::vector<QRNMeshBulk*> out;
  for (QRNMeshBulk& b : bulks)
    out.push_back(&b);
  return out;
}

// Removes every registration of this flag, and does nothing if it was not registered.
void QRNVolumeTable::delNotify(volatile bool* flag)
{
  observers.erase(std::remove(observers.begin(), observers.end(), flag), observers.end());
}

// The flags are not owned and are written without a null check, so a flag has to be withdrawn with
// delNotify before its storage ends.
void QRNVolumeTable::notifyAll()
{
  for (volatile bool* flag : observers)
    *flag = true;
}

// Pointers are nulled after the delete, so a repeated call frees nothing twice.
void QRNVolumeTable::clearShells()
{
  for (auto& entry : volumes) {
    delete entry.second.shell;
    entry.second.shell = nullptr;
  }
}

// Each volume except 0 first takes over its bulk's material, so getMaterial gives the same values
// before and after. The pointers must be reset before the list is emptied, or they would dangle.
void QRNVolumeTable::dropBulks()
{
  for (auto& [id, item] : volumes) {
    if (!item.bulk)
      continue;
    if (id != 0)
      item.material = item.bulk->material;
    item.bulk = nullptr;
  }
  bulks.clear();
  notifyAll();
}

// The map is ordered, so the last key is the largest. Gaps are not filled: ids 0, 2 and 7 give 8,
// but once 7 has been freed the next id is 3.
std::map<int, QRNVolumeItem>::iterator QRNVolumeTable::allocVolume()
{
  const int id = volumes.empty() ? 0 : volumes.rbegin()->first + 1;
  return volumes.emplace(id, QRNVolumeItem()).first;
}

void QRNVolumeTable::insertVolumeId(int id)
{
  // Looked up first: nearly every identifier is known already.
  if (volumes.find(id) == volumes.end() && volumes.emplace(id, QRNVolumeItem()).second)
    SkinContext::Message("Warning: the skin contains an invalid volumeId. Fixed.\n", SkinContext::MESSAGE_WARNING);
}

// Frees the bulk along with the volume. Other ids that shared it stay in the table with their own
// material, and bulks nested in it become outermost instead of moving to its container.
void QRNVolumeTable::freeVolume(int id)
{
  const auto it = volumes.find(id);
  if (id == 0 || it == volumes.end())
    return;
  if (QRNMeshBulk* bulk = it->second.bulk) {
    for (auto& entry : volumes) {
      if (entry.second.bulk == bulk)
        entry.second.bulk = nullptr;
    }
    for (QRNMeshBulk& b : bulks) {
      if (b.container == bulk)
        b.container = nullptr;
    }
    // Compares addresses, so exactly this node goes. All pointers to it have been cleared above.
    bulks.remove_if([&](const QRNMeshBulk& b) { return &b == bulk; });
  }
  volumes.erase(it);
}

void QRNVolumeTable::addMissingVolumes(QRNSkin* skin)
{
  addMissingVolumes(skin, nullptr);
}

// With `faces` given, each element adds two entries, front side first; with null only the ids are
// registered.
void QRNVolumeTable::addMissingVolumes(QRNSkin* skin, std::vector<QRNMeshElemFace>* faces)
{
  auto elements = [&](QRNMesh2D* mesh) {
    for (QRNMeshElem* e = mesh ? mesh->firstElement : nullptr; e; e = e->next) {
      insertVolumeId(e->frontVolume);
      insertVolumeId(e->backVolume);
      if (faces) {
        faces->emplace_back(e, true);
        faces->emplace_back(e, false);
      }
    }
  };
  auto wires = [&](QRNMesh1D* mesh) {
    for (QRNMeshWire* w = mesh ? mesh->firstWire : nullptr; w; w = w->next)
      insertVolumeId(w->value);
  };
  // Several patches may share one mesh. Only the patch at the front of the mesh's list walks it,
  // so its elements are not listed once per patch. Edges follow the same rule below.
  SkinContext::of(skin)->getPatchList().forEach([&](QRNPatch* p) {
    if (p->mesh && !p->mesh->patches.empty() && p->mesh->patches.front() == p)
      elements(p->mesh);
  });
  SkinContext::of(skin)->getGroupList().forEach([&](QRNGroup* g) { elements(g->getSurfaceMesh()); });
  SkinContext::of(skin)->getEdgeList().forEach([&](QRNEdge* e) {
    if (e->mesh && !e->mesh->edges.empty() && e->mesh->edges.front() == e)
      wires(e->mesh);
  });
  SkinContext::of(skin)->getGroupList().forEach([&](QRNGroup* g) { wires(g->getWireMesh()); });
  // Patches name volumes themselves, so a patch without a mesh still gets its ids registered.
  SkinContext::of(skin)->getPatchList().forEach([&](QRNPatch* p) {
    insertVolumeId(p->frontVolume);
    insertVolumeId(p->backVolume);
  });
}

// Pointers become bulk ids, and a container of 0 means none. The loader accepts only ids from 1 to
// the bulk count, each once, so the bulks must be numbered that way when this runs.
void QRNVolumeTable::saveOnSkinFile(std::FILE* file) const
{
  std::fprintf(file, "V:I%d B%d\n", static_cast<int>(volumes.size()), static_cast<int>(bulks.size()));
  for (const auto& [id, item] : volumes) {
    std::fprintf(file, "I%d ", id);
    if (item.bulk)
      std::fprintf(file, "B%d\n", item.bulk->id);
    else
      item.material.saveOnSkinFile(file);
  }
  for (const QRNMeshBulk& b : bulks) {
    std::fprintf(file, "B%d P%d ", b.id, b.container ? b.container->id : 0);
    b.material.saveOnSkinFile(file);
  }
}

// Returns false on a malformed section, before the table has been changed. `elements` may be null,
// and so may its entries.
bool QRNVolumeTable::loadFromSkinFile(std::FILE* file, QRNSkin* skin, int count, QRNMeshElem** elements)
{
  int records = 0, bulkCount = 0;
  if (std::fscanf(file, "V:I%d B%d\n", &records, &bulkCount) != 2)
    return false;
  if (records < 0 || bulkCount < 0)
    return false;

  // Read into scratch first, growing only with what the file holds, so that
  // a damaged section links nothing and a huge count allocates nothing.
  std::vector<std::pair<int, QRNVolumeItem>> items;
  std::vector<int> itemBulk;
  for (int k = 0; k < records; ++k) {
    int id = 0;
    char letter = 0;
    // The letter picks the form: B is followed by a bulk number, while M is already consumed here
    // and the material reads on from behind it. Position 0 then stands for no bulk.
    if (std::fscanf(file, "I%d %c", &id, &letter) != 2)
      return false;
    QRNVolumeItem item;
    int position = 0;
    if (letter == 'B') {
      if (std::fscanf(file, "%d\n", &position) != 1 || position < 1 || position > bulkCount)
        return false;
    } else if (letter != 'M' || !item.material.loadFromSkinFile(file)) {
      return false;
    }
    items.emplace_back(id, item);
    itemBulk.push_back(position);
  }
  // Ids are confined to 1..bulkCount and repeats are refused, so after the loop every id is
  // present. The lookups by container and the index b - 1 below depend on that.
  std::map<int, std::pair<int, QRNMaterialInfo>> read;
  for (int k = 0; k < bulkCount; ++k) {
    int b = 0, p = 0;
    QRNMaterialInfo material;
    if (std::fscanf(file, "B%d P%d M", &b, &p) != 2 || b < 1 || b > bulkCount || p < 0 || p > bulkCount ||
        read.count(b) || !material.loadFromSkinFile(file))
      return false;
    read.emplace(b, std::make_pair(p, material));
  }
  // Containers nest: a chain that comes back on itself is damage.
  std::map<int, int> state; // 1 on the current walk, 2 known to end
  // Follows each chain outwards until it reaches 0 or a bulk already seen. With 1 in 2 and 2 in 1,
  // the walk marks 1 and 2 and meets 1 again in state 1, so loading fails. With 1 in 2 and 2 in
  // none, both end in state 2 and the walk from 2 stops at once.
  for (const auto& entry : read) {
    std::vector<int> walk;
    int b = entry.first;
    while (b && !state.count(b)) {
      state[b] = 1;
      walk.push_back(b);
      b = read.at(b).first;
    }
    if (b && state[b] == 1)
      return false;
    for (int w : walk)
      state[w] = 2;
  }
  std::list<QRNMeshBulk> added;
  std::vector<QRNMeshBulk*> at;
  // The map runs in ascending id order, so bulk b lands at index b - 1.
  for (const auto& [b, entry] : read) {
    added.emplace_back(&SkinContext::of(skin)->toleranceRecord());
    added.back().id = b;
    added.back().material = entry.second;
    at.push_back(&added.back());
  }
  for (const auto& [b, entry] : read)
    at[b - 1]->container = entry.first ? at[entry.first - 1] : nullptr;

  // In front of any bulks already held.
  bulks.splice(bulks.begin(), added);
  for (std::size_t k = 0; k < items.size(); ++k) {
    QRNVolumeItem& record = volumes[items[k].first];
    if (itemBulk[k])
      record.bulk = at[itemBulk[k] - 1];
    else
      record.material = items[k].second.material;
  }
  // Faces go only to the bulks the table holds.
  const bool anyBulk = std::any_of(volumes.begin(), volumes.end(), [](const auto& v) { return v.second.bulk; });
  for (int k = 0; anyBulk && elements && k < count; ++k) {
    QRNMeshElem* e = elements[k];
    if (!e)
      continue;
    // An element with the same bulk on both sides gives it two faces, one for each orientation.
    if (QRNMeshBulk* b = getBulk(e->frontVolume))
      b->faces.addFace(QRNMeshElemFace(e, true));
    if (QRNMeshBulk* b = getBulk(e->backVolume))
      b->faces.addFace(QRNMeshElemFace(e, false));
  }
  return true;
}

// Returns a bit mask, 0 when nothing was found: 1 for a side or wire without a bulk, 2 for a bulk
// whose kind is not a half space, 4 for a group with a missing or unsuitable kind, 8 for a
// dielectric boundary with one bulk on both sides. Looking up an unknown name adds an empty entry
// to `kinds`.
int QRNVolumeTable::checkVolumes(QRNSkin* skin, std::map<std::string, std::string>& kinds,
                                 std::set<QRNObject*>& offenders) const
{
  int flags = 0;
  auto groupKind = [&](int number, QRNGroup*& group) -> std::string {
    group = SkinContext::of(skin)->getGroup(number);
    return kinds[group ? group->getMaterial() : ""];
  };
  auto bulkKind = [&](const QRNMeshBulk* b) { return kinds[b->material.name]; };
  for (QRNMeshElem* e : SkinContext::of(skin)->getMeshElements(0)) {
    QRNGroup* g = nullptr;
    const std::string k = groupKind(e->getGroup(), g);
    if (k.empty() || k == "DIELECTRIC HALF SPACE" || k == "DIELECTRIC SLAB" || k == "APERTURE") {
      flags |= 4;
      if (g)
        offenders.insert(g);
    }
    QRNMeshBulk* front = getBulk(e->frontVolume);
    QRNMeshBulk* back = getBulk(e->backVolume);
    if (front && back) {
      if (front == back && k == "DIELECTRIC BOUNDARY") {
        flags |= 8;
        offenders.insert(e);
      }
    } else {
      flags |= 1;
      offenders.insert(e);
    }
    // A bulk whose material name has no kind yields an empty string and is reported here as well.
    for (QRNMeshBulk* b : {front, back}) {
      if (b && bulkKind(b) != "DIELECTRIC HALF SPACE") {
        flags |= 2;
        offenders.insert(b);
      }
    }
  }
  for (QRNMeshWire* w : SkinContext::of(skin)->getMeshWires(0)) {
    QRNGroup* g = nullptr;
    const std::string k = groupKind(w->mesh ? w->mesh->getGroup() : 0, g);
    // A wire names a single volume, so unlike an element it may not be a dielectric boundary.
    if (k.empty() || k == "DIELECTRIC HALF SPACE" || k == "DIELECTRIC SLAB" || k == "APERTURE" ||
        k == "DIELECTRIC BOUNDARY") {
      flags |= 4;
      if (g)
        offenders.insert(g);
    }
    QRNMeshBulk* b = getBulk(w->value);
    if (b && bulkKind(b) != "DIELECTRIC HALF SPACE") {
      flags |= 2;
      offenders.insert(b);
    } else if (!b) {
      flags |= 1;
      offenders.insert(w);
    }
  }
  return flags;
}
