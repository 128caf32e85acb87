/*
 * Supplies the record's default values, memberwise copying and the null skin context of a plain
 * record.
 */
#include <SurfKit/QRNSkinParameters.h>

// With these defaults 100 times meshTolerance is 100 * 1e-5 = 0.001, the same distance as
// tolerance.
QRNSkinParameters::QRNSkinParameters()
    : tolerance(0.001), meshTolerance(1e-5), maxNumTriPerPatch(100000), autosmoothing(false)
{
}

QRNSkinParameters::QRNSkinParameters(const QRNSkinParameters& other) = default;

QRNSkinParameters& QRNSkinParameters::operator=(const QRNSkinParameters& other) = default;

QRNSkinParameters::~QRNSkinParameters() = default;

SkinContext* QRNSkinParameters::skinContext()
{
  return nullptr;
}
