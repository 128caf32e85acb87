// Reads untrusted bytes as the FSS attributes of a patch's surface (the
// lines give "FSS_SIZE", "FSS", "FSS_DIM_X", "FSS_DIM_Y", "FSS_METHOD" and
// "FSS_ORIENTATION" in turn): the points read never outrun the text, both
// lists match, and the keys are gone afterwards.
#include "TopologyFixture.h"

#include <SkinForge/QRNFSS.h>
#include <TestSupport/FuzzCheck.h>

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (lines.size() < 6) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos)
      break;
    start = end + 1;
  }
  static const char* const keys[] = {"FSS_SIZE", "FSS", "FSS_DIM_X", "FSS_DIM_Y", "FSS_METHOD", "FSS_ORIENTATION"};
  QRNSkin skin;
  QRNPatch* patch = skin.insPatch();
  patch->surface = new TestPlane(&skin, QRNGeometricalObject::Type(100000010));
  AttributeImpl& attributes = patch->surface->attributeSet();
  for (std::size_t k = 0; k < lines.size(); ++k)
    attributes.setAttribute(keys[k], lines[k].c_str());
  const bool withPoints = attributes.hasAttribute("FSS");
  patch->loadFSSattributes();
  if (!withPoints) {
    GPR_FUZZ_CHECK(patch->fss == nullptr);
    return 0;
  }
  GPR_FUZZ_CHECK(patch->fss != nullptr);
  const std::size_t read = patch->fss->parameterPositions.size();
  GPR_FUZZ_CHECK(read == patch->fss->positions.size());
  // A pair takes at least twelve characters: five numbers and seven separators.
  GPR_FUZZ_CHECK(read * 12 <= lines[1].size());
  for (const char* key : keys)
    GPR_FUZZ_CHECK(!attributes.hasAttribute(key));
  return 0;
}
