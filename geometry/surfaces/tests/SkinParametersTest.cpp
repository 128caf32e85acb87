// The tolerance record: defaults, copies, and a derived record (as the skin is).
#include <SurfKit/QRNSkinParameters.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Exact comparison suits these fields because they are stored and copied, never computed.
void expectFields(const QRNSkinParameters& p, double tol, double mesh, int maxTri, bool smooth)
{
  EXPECT_EQ(p.tolerance, tol);
  EXPECT_EQ(p.meshTolerance, mesh);
  EXPECT_EQ(p.maxNumTriPerPatch, maxTri);
  EXPECT_EQ(p.autosmoothing, smooth);
}

// Keeps a reference to the caller's flag, which must outlive the record.
struct Skin : QRNSkinParameters
{
  explicit Skin(bool& destroyed) : gone(destroyed) {}
  ~Skin() override { gone = true; }
  bool& gone;
};

TEST(SkinParametersTest, DefaultsCopyAndAssignment)
{
  const QRNSkinParameters defaults;
  expectFields(defaults, 0.001, 1e-5, 100000, false);

  // All four fields leave their defaults, so a copy that missed one would show it. Assigning the
  // defaults back later checks that old values are overwritten.
  QRNSkinParameters changed;
  changed.tolerance = 0.25;
  changed.meshTolerance = 3e-7;
  changed.maxNumTriPerPatch = 17;
  changed.autosmoothing = true;
  const QRNSkinParameters copy(changed);
  expectFields(copy, 0.25, 3e-7, 17, true);

  QRNSkinParameters assigned;
  assigned = changed;
  expectFields(assigned, 0.25, 3e-7, 17, true);
  assigned = defaults;
  expectFields(assigned, 0.001, 1e-5, 100000, false);
}

TEST(SkinParametersTest, DerivedRecordIsDestroyedThroughTheBase)
{
  bool destroyed = false;
  std::unique_ptr<QRNSkinParameters> record(new Skin(destroyed));
  expectFields(*record, 0.001, 1e-5, 100000, false);
  // Deletes through a base pointer; the flag turns true only if the destructor call reaches Skin.
  record.reset();
  EXPECT_TRUE(destroyed);
}

}  // namespace
