// The antenna list (.Afl) and the equipment list (.Efl): the placed
// sub-models of a skin for the solver side.

#include "ExchangeFiles.h"

#include <SkinForge/QRNMeshRef.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinReader.h>
#include <SurfKit/AttributeImpl.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Builds two text lists from a skin's mesh references: one record per reference that carries the
// ANTENNA attribute, or per one that carries EQUIPMENT. Both writers walk a copy of the skin's
// reference list and take their texts from each reference's attributes. Output goes through
// ExchangeFiles::OutputFile, so commit() has to be the last step and decides the result. A missing
// skin, a file that does not open or a failed commit ends in failWith(), which sends one of these
// messages and answers false.
const char* const kAflError = "Error: Unable to correctly write the .Afl file !";
const char* const kEflError = "Error: Unable to correctly write the .Efl file !";

// A key that is not there reads as an empty text, not as an error, so callers need no check of
// their own.
std::string referenceText(const AttributeImpl& attributes, const char* key)
{
  const auto found = attributes.find(key);
  return found == attributes.end() ? std::string() : AttributeImpl::getString(found->second);
}

// A copy of the list, so that the walk does not hold the skin's list.
std::vector<QRNMeshRef*> meshReferenceCopy(QRNSkin& skin)
{
  std::vector<QRNMeshRef*> out;
  skin.getMeshRefList().forEach([&out](QRN::CompGeom::Utility::Object* object) {
    // Objects of another type in the list are passed over. The copy holds plain pointers and owns
    // nothing, so the references must outlive the walk.
    if (auto* reference = dynamic_cast<QRNMeshRef*>(object))
      out.push_back(reference);
  });
  return out;
}

// Each character from the start up to i is checked, so a text shorter than i is never read past
// its terminator. With "YN", i = 1 gives 'N' from the text, and i = 3 stops at k = 2 and gives 'N'
// as well. A null text gives 'N' for every i.
char modelFlagAt(const char* flags, int i)
{
  // A short text reads as "N" past its end.
  for (int k = 0; k <= i; ++k)
    if (!flags || !flags[k])
      return 'N';
  return flags[i];
}

}  // namespace

bool QRNSkinReader::saveAFLFile(const char* path, const char* model, const char* flags, bool withHarness,
                                bool forceModelEntry)
{
  if (!skin)
    return ExchangeFiles::failWith(kAflError);
  ExchangeFiles::OutputFile out(path, "wt");
  if (!out)
    return ExchangeFiles::failWith(kAflError);
  std::FILE* file = out.get();
  const char* name = model ? model : "";
  std::fprintf(file, ".FILE_VERSION: 02.00.000\n");
  std::fprintf(file, "#C 1 %s 0 0 0 0 0 0 0 0 90 0 %s\n", name, name);
  char flag[5];
  // Only a capital 'Y' counts here; other characters are still written to the record as they
  // stand.
  bool anyYes = false;
  for (int i = 0; i < 5; ++i) {
    flag[i] = modelFlagAt(flags, i);
    anyYes = anyYes || flag[i] == 'Y';
  }
  int counter = 0;
  // The model's own entry takes number 1 when it is written; without it the first antenna gets
  // number 1.
  if (forceModelEntry || anyYes) {
    counter = 1;
    std::fprintf(file, "#M %d %s 0 0 0 0 0 0 0 0 90 0 %s %c %c %c %c %c\n", counter, name, name, flag[0], flag[1],
                 flag[2], flag[3], flag[4]);
  }
  for (QRNMeshRef* reference : meshReferenceCopy(*skin)) {
    const AttributeImpl& attributes = reference->attributeSet();
    if (!attributes.hasAttribute("ANTENNA"))
      continue;
    ++counter;
    double thetaZ = 0, phiZ = 0, thetaX = 0, phiX = 0;
    reference->rotAntennaFromMatrix(thetaZ, phiZ, thetaX, phiX);
    const QRNReal3D& second = reference->secondPoint;
    const QRNReal3D& origin = reference->getOrigin();
    // The second point comes before the origin, then the four angles: ten reals for the ten %f,
    // followed by six texts. The temporary strings behind c_str() live until the call returns.
    std::fprintf(file, "#M %d %s %f %f %f %f %f %f %f %f %f %f %s %s %s %s %s %s\n", counter,
                 referenceText(attributes, "ANTENNA_NAME").c_str(), second.x, second.y, second.z, origin.x, origin.y,
                 origin.z, thetaZ, phiZ, thetaX, phiX, referenceText(attributes, "ANTENNA_FILE_NAME").c_str(),
                 referenceText(attributes, "ANTENNA_MODEL_SGM").c_str(), referenceText(attributes, "ANTENNA_MODEL_SRF").c_str(),
                 referenceText(attributes, "ANTENNA_MODEL_PTS").c_str(), referenceText(attributes, "ANTENNA_MODEL_NTW").c_str(),
                 referenceText(attributes, "ANTENNA_MODEL_LDS").c_str());
  }
  // The harness entry comes last and takes the next free number. With a model entry and two
  // antennas the numbers run 1, 2, 3, and the harness gets 4.
  if (withHarness)
    std::fprintf(file, "#M %d %s%s 0 0 0 0 0 0 0 0 90 0 %s%s Y N N N N\n", counter + 1, name, "[H]", name, "[H]");
  std::fprintf(file, ".END_OF_FILE\n");
  // The fprintf results are not looked at one by one; commit() finds a failed write through the
  // stream's error flag.
  if (!out.commit())
    return ExchangeFiles::failWith(kAflError);
  return true;
}

bool QRNSkinReader::saveEquipmentEFLFile(const char* path)
{
  if (!skin)
    return ExchangeFiles::failWith(kEflError);
  ExchangeFiles::OutputFile out(path, "w+");
  if (!out)
    return ExchangeFiles::failWith(kEflError);
  std::FILE* file = out.get();
  std::fprintf(file, ".FILE_VERSION: 01.00.000\n");
  // Unlike the antenna records, these carry no running number; the unique id attribute stands in
  // the first field.
  for (QRNMeshRef* reference : meshReferenceCopy(*skin)) {
    const AttributeImpl& attributes = reference->attributeSet();
    if (!attributes.hasAttribute("EQUIPMENT"))
      continue;
    const QRNReal3D& origin = reference->getOrigin();
    const double* angles = reference->getAngles();
    // The quotes keep a model name with blanks in it together as one field.
    std::fprintf(file, "#E %s %s %f %f %f %f %f %f \"%s\"\n", referenceText(attributes, "EQUIPMENT_UNIQUEID").c_str(),
                 referenceText(attributes, "EQUIPMENT_TYPE").c_str(), origin.x, origin.y, origin.z, angles[0], angles[1],
                 angles[2], referenceText(attributes, "EQUIPMENT_MODEL_NAME").c_str());
  }
  std::fprintf(file, ".END_OF_FILE\n");
  if (!out.commit())
    return ExchangeFiles::failWith(kEflError);
  return true;
}
