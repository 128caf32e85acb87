// Reads untrusted bytes as the volume section of a skin file: a failed read
// leaves the table as it was; a successful one leaves every record's bulk
// in the table's own list, and the section it writes reads back the same.
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNVolumeTable.h>
#include <TestSupport/FuzzCheck.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string saved(const QRNVolumeTable& t)
{
  char* text = nullptr;
  std::size_t size = 0;
  std::FILE* f = open_memstream(&text, &size);
  t.saveOnSkinFile(f);
  std::fclose(f);
  std::string out(text, size);
  std::free(text);
  return out;
}

bool load(QRNVolumeTable& t, const std::string& text, QRNSkin* skin)
{
  std::FILE* f = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
  const bool ok = t.loadFromSkinFile(f, skin, 0, nullptr);
  std::fclose(f);
  return ok;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  if (size == 0)
    return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  QRNSkin skin;
  QRNVolumeTable t;
  if (!load(t, text, &skin)) {
    GPR_FUZZ_CHECK(t.getVolumes().size() == 1 && t.getBulkList().empty());
    return 0;
  }
  const std::vector<QRNMeshBulk*> bulks = t.getBulkList();
  for (const auto& entry : t.getVolumes())
    GPR_FUZZ_CHECK(!entry.second.bulk || std::count(bulks.begin(), bulks.end(), entry.second.bulk) == 1);
  const std::string written = saved(t);
  QRNVolumeTable again;
  GPR_FUZZ_CHECK(load(again, written, &skin));
  GPR_FUZZ_CHECK(saved(again) == written);
  return 0;
}
