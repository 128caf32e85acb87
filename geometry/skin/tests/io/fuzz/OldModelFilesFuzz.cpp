// Untrusted bytes as an older multi-file model: an SGM file and SRF files of
// the five solver letters under one base name, with ports and loads that
// name mesh objects by number. The input is a list of files, each an
// extension number (0 "sgm", 1 "srf", 2 "posrf", 3 "gtdsrf", 4 "sbrsrf",
// 5 "irsrf"), a 16-bit length and the bytes; its first four bytes are the
// numbers the two ports and two loads name. Every port and load left names
// only mesh objects the files made.
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNPort.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinReader.h>
#include <TestSupport/FuzzCheck.h>
#include <TestSupport/TempFolder.h>

#include <cstdint>
#include <cstdio>
#include <set>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  if (size < 4)
    return 0;
  static const char* const kExtensions[] = {".sgm", ".srf", ".posrf", ".gtdsrf", ".sbrsrf", ".irsrf"};
  const TestSupport::TempFolder folder("skinforge-old-model-fuzz");
  if (folder.path().empty())
    return 0;
  const std::string base = folder.file("model");
  std::size_t at = 4;
  while (at + 3 <= size) {
    const int kind = data[at] % 6;
    const std::size_t length = data[at + 1] | static_cast<std::size_t>(data[at + 2]) << 8;
    at += 3;
    const std::size_t n = length < size - at ? length : size - at;
    std::FILE* f = std::fopen((base + kExtensions[kind]).c_str(), "ab");
    if (f) {
      std::fwrite(data + at, 1, n, f);
      std::fclose(f);
    }
    at += n;
  }
  QRNSkin::setMessageCB([](const char*, QRNSkin::MessageType) { return true; });
  {
    QRNSkin skin;
    for (int k = 0; k < 2; ++k) {
      QRNPort port;
      port.name = "port" + std::to_string(k);
      port.kind = k;
      port.extra = {data[k], data[k] / 2};
      skin.getPortList().push_back(port);
      QRNLoad load;
      load.name = "load" + std::to_string(k);
      load.kind = k;
      load.extra = {data[2 + k]};
      skin.getLoadList().push_back(load);
    }
    if (QRNSkinReader(&skin).loadOldModel(base.c_str())) {
      std::set<const QRNObject*> made;
      for (QRNMeshElem* e : skin.getMeshElements(0))
        made.insert(e);
      for (QRNMeshWire* w : skin.getMeshWires(0))
        made.insert(w);
      for (const QRNPort& p : skin.getPortList()) {
        GPR_FUZZ_CHECK(p.extra.empty());
        for (const QRNObject* o : p.meshObjects)
          GPR_FUZZ_CHECK(made.count(o) == 1);
      }
      for (const QRNLoad& l : skin.getLoadList())
        for (const QRNObject* o : l.meshObjects)
          GPR_FUZZ_CHECK(made.count(o) == 1);
    }
  }
  QRNSkin::setMessageCB(nullptr);
  return 0;
}
