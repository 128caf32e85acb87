// The volume table: records, bulks, observers, the "V:" section and checks.

#include "FaceMeshFixture.h"
#include "MessageRecorder.h"

#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNVolumeTable.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

// Takes a volume table through its life: records are made, given materials and bulks, written as
// text, read back and dropped. The access class forwards to the table's own allocation, insertion
// and freeing, and ties a bulk to several records at once. The helpers saved and load turn a table
// into a string and back through in-memory C streams, so the tests can compare a section character
// by character. Each test starts from a fresh table, which already holds the free space as record
// 0.
class QRNVolumeTableAccess
{
public:
  static int alloc(QRNVolumeTable& t) { return t.allocVolume()->first; }
  static void insert(QRNVolumeTable& t, int id) { t.insertVolumeId(id); }
  static void free(QRNVolumeTable& t, int id) { t.freeVolume(id); }
  // A bulk at the front of the list, given to each of the identifiers.
  static QRNMeshBulk* bulk(QRNVolumeTable& t, QRNSkinParameters* p, int number, std::initializer_list<int> ids)
  {
    t.bulks.emplace_back(p);
    QRNMeshBulk* b = &t.bulks.back();
    b->id = number;
    for (int id : ids)
      t.volumes[id].bulk = b;
    return b;
  }
};
using Access = QRNVolumeTableAccess;

namespace {

std::string saved(const QRNVolumeTable& t)
{
  char* text = nullptr;
  std::size_t size = 0;
  std::FILE* f = open_memstream(&text, &size);
  t.saveOnSkinFile(f);
  // The buffer and its size are settled only once the stream is flushed or closed, so the string
  // is built after this; the buffer then belongs to the caller, who frees it.
  std::fclose(f);
  std::string out(text, size);
  std::free(text);
  return out;
}

// Reads the text into the table through a file of its own.
bool load(QRNVolumeTable& t, const std::string& text, QRNSkin* skin, std::vector<QRNMeshElem*> elems = {})
{
  // The cast only satisfies the signature: the stream is opened for reading, so the text is not
  // written to.
  std::FILE* f = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
  const bool ok = t.loadFromSkinFile(f, skin, static_cast<int>(elems.size()), elems.data());
  std::fclose(f);
  return ok;
}

} // namespace

TEST(VolumeTable, RecordsMaterialsAndFreeing)
{
  QRNSkinParameters p;
  QRNVolumeTable t;
  ASSERT_EQ(t.getVolumes().size(), 1u);
  EXPECT_EQ(t.getMaterial(0).name, "Free Space");
  EXPECT_EQ(t.getVolume(0), nullptr);
  EXPECT_TRUE(t.getBulkList().empty());

  Access::insert(t, 3);
  Access::insert(t, 7);
  // The new identifier is one past the largest in use: with 0, 3 and 7 present it is 8, and the
  // gaps are not filled.
  EXPECT_EQ(Access::alloc(t), 8);

  // Record 0 has to stay the free space, so setting its material changes nothing.
  t.setMaterial(0, QRNMaterialInfo("Glass", "DIELECTRIC"));
  EXPECT_EQ(t.getMaterial(0).name, "Free Space");
  t.setMaterial(3, QRNMaterialInfo("Glass", "DIELECTRIC"));
  EXPECT_EQ(t.getMaterial(3).type, "DIELECTRIC");
  // Without a record: the free space, and nothing made.
  t.setMaterial(42, QRNMaterialInfo("Wood", "X"));
  EXPECT_EQ(t.getMaterial(42).name, "Free Space");
  EXPECT_EQ(t.getVolumes().count(42), 0u);

  // Records 7 and 8 share one bulk, so a material set through 7 must also be read through 8.
  QRNMeshBulk* shared = Access::bulk(t, &p, 1, {7, 8});
  t.setMaterial(7, QRNMaterialInfo("Oil", "DIELECTRIC"));
  EXPECT_EQ(shared->material.name, "Oil");
  EXPECT_EQ(t.getMaterial(8).name, "Oil");
  // Freeing 0 must leave its record in place.
  Access::free(t, 0);
  EXPECT_EQ(t.getVolumes().count(0), 1u);
  // Freeing 7 takes the shared bulk with it, and record 8 must lose its pointer too or it would
  // dangle.
  Access::free(t, 7);
  EXPECT_EQ(t.getVolumes().count(7), 0u);
  EXPECT_EQ(t.getBulk(8), nullptr);
  EXPECT_TRUE(t.getBulkList().empty());
}

TEST(VolumeTable, ClearVolumesHandsMaterialsBackAndTellsObserversOnce)
{
  QRNSkinParameters p;
  QRNVolumeTable t;
  volatile bool a = false, b = false;
  t.addNotify(&a);
  t.addNotify(&b);
  // The second flag is registered twice, yet a single delNotify must silence it.
  t.addNotify(&b);
  // With nothing but the free space in the table there is nothing to clear, so no flag is raised.
  t.clearVolumes();
  EXPECT_FALSE(a);
  Access::insert(t, 2);
  Access::bulk(t, &p, 1, {2})->material = QRNMaterialInfo("Glass", "DIELECTRIC");
  t.delNotify(&b);
  // The bulk goes, but its material must first pass to record 2, which still answers "Glass"
  // afterwards.
  t.clearVolumes();
  EXPECT_TRUE(a);
  EXPECT_FALSE(b);
  EXPECT_EQ(t.getBulk(2), nullptr);
  EXPECT_EQ(t.getMaterial(2).name, "Glass");
}

TEST(VolumeTable, AddMissingVolumesWarnsOncePerIdentifier)
{
  SkinMessages::Recorder recorder;
  QRNSkin skin;
  QRNPatch* p = skin.insPatch();
  p->frontVolume = 5;
  p->backVolume = 5;
  QRNPatch* q = skin.insPatch();
  q->frontVolume = 0;
  q->backVolume = 6;
  skin.insertNewEntitiesWithoutComputation();
  skin.clearTempList();
  QRNVolumeTable t;
  t.addMissingVolumes(&skin);
  EXPECT_EQ(t.getVolumes().size(), 3u);
  // Identifier 5 stands on both sides of the first patch but is reported once; 6 gives the second
  // message, and 0 gives none because its record exists. The leading 5 is the message type, not
  // the volume.
  EXPECT_EQ(recorder.texts(), std::vector<std::string>(2, "5:Warning: the skin contains an invalid volumeId. Fixed.\n"));
  t.addMissingVolumes(&skin);
  EXPECT_EQ(recorder.texts().size(), 2u);
}

TEST(VolumeTable, SectionWrittenReadAndWrittenAgainIsIdentical)
{
  QRNSkin skin;
  FaceMesh m;
  m.box(QRNReal3D(0, 0, 0), QRNReal3D(1, 1, 1), 2, 0);
  std::vector<QRNMeshElem*> elems;
  for (auto& e : m.elems)
    elems.push_back(e.get());
  // The null entry makes 13 elements for 12 triangles; loading must pass over it, as the face
  // count of 12 shows.
  elems.push_back(nullptr);

  QRNVolumeTable t;
  Access::insert(t, 2);
  QRNMeshBulk* outside = Access::bulk(t, &skin, 1, {2});
  outside->material = QRNMaterialInfo("Air with spaces", "DIELECTRIC HALF SPACE");
  const std::string text = saved(t);
  // The header counts two records and one bulk. Record 0 has no bulk and carries its material
  // itself, while record 2 names bulk position 1; P0 means that the bulk has no container.
  EXPECT_EQ(text, "V:I2 B1\nI0 M\nFree Space\nFree Space\nI2 B1\nB1 P0 M\nAir with spaces\nDIELECTRIC HALF SPACE\n");

  QRNVolumeTable back;
  ASSERT_TRUE(load(back, text, &skin, elems));
  EXPECT_EQ(saved(back), text);
  ASSERT_NE(back.getBulk(2), nullptr);
  EXPECT_EQ(back.getBulk(2)->faces.count(), 12u);
  // The triangles are wound outward with volume 2 in front, so the volume is the space around the
  // unit box and (3, 3, 3) lies in it.
  EXPECT_EQ(back.getBulk(2)->containsPoint(QRNReal3D(3, 3, 3)), 1);

  // A copy's records point into the copy's own bulks.
  QRNVolumeTable copy(back);
  EXPECT_NE(copy.getBulk(2), back.getBulk(2));
  EXPECT_EQ(copy.getBulk(2), copy.getBulkList().front());
  EXPECT_EQ(saved(copy), text);
}

TEST(VolumeTable, DamagedSectionsFailAndLinkNothing)
{
  QRNSkin skin;
  const char* damaged[] = {
      "",                                        // no header
      "V:I1\n",                                 // half a header
      "V:I-1 B0\n",                             // negative count
      "V:I1 B99999999\n",                       // absurd count
      "V:I1 B1\nI2 B2\nB1 P0 M\nA\nB\n",    // position past B
      "V:I1 B1\nI2 B0\nB1 P0 M\nA\nB\n",    // position 0
      "V:I1 B1\nI2 X\nB1 P0 M\nA\nB\n",     // neither B nor a material
      "V:I1 B1\nI2 B1\nB3 P0 M\nA\nB\n",    // bulk position past B
      "V:I1 B1\nI2 B1\nB1 P5 M\nA\nB\n",    // container past B
      "V:I1 B1\nI2 B1\nB1 P0 M\nA\n",        // cut short
      "V:I2 B0\nI3 M\nA\nB\n",               // one record short
      "V:I1 B2\nI2 B1\nB1 P0 M\nA\nB\nB1 P0 M\nA\nB\n", // one position twice
      "V:I1 B2\nI2 B1\nB1 P2 M\nA\nB\nB2 P1 M\nA\nB\n", // containers in a ring
      "V:I1 B1\nI2 B1\nB1 P1 M\nA\nB\n",  // its own container
  };
  for (const char* text : damaged) {
    // A new table per text shows that a failure halfway, even after valid records, leaves just
    // record 0 and no bulk.
    QRNVolumeTable t;
    EXPECT_FALSE(load(t, text, &skin)) << text;
    EXPECT_EQ(t.getVolumes().size(), 1u) << text;
    EXPECT_TRUE(t.getBulkList().empty()) << text;
  }
}
