// Reads untrusted bytes as a networks file, the whole-file loader and the
// single-definition reader: whatever they accept, every network inserted
// has as many ports as it declares, matrix records only within n x n,
// and a count within the reader's bound.
#include <SkinForge/QRNNetwork.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinInterfaces.h>
#include <TestSupport/FuzzCheck.h>
#include <TestSupport/FuzzInputFile.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

bool quiet(const char*, QRNSkin::MessageType)
{
  return true;
}

void checkShape(const QRNNetwork& net)
{
  const int n = net.getNumPorts();
  GPR_FUZZ_CHECK(n >= 0 && n <= QRNNetwork::kMostPorts);
  GPR_FUZZ_CHECK(net.getPorts().size() == static_cast<std::size_t>(n));
  for (const auto& entry : net.matrix) {
    const auto& key = entry.first;
    GPR_FUZZ_CHECK(key.first >= 0 && key.second >= 0 && key.first < n && key.second < n);
  }
  for (const QRNNetworkPort& p : net.getPorts())
    GPR_FUZZ_CHECK(p.wire == nullptr && !p.IsConnected());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const TestSupport::FuzzInputFile input(data, size, "skinforge-ntw-fuzz");
  if (input) {
    QRNSkin::setMessageCB(quiet);
    QRNSkin skin;
    QRN::CompGeom::Mesher::AntennaImpl antenna(&skin);
    const int inserted = antenna.loadNTWfile(input.path());
    GPR_FUZZ_CHECK(inserted >= 0 && static_cast<std::size_t>(inserted) == skin.getNetworkList().size());
    for (const QRNNetwork& net : skin.getNetworkList()) {
      checkShape(net);
      GPR_FUZZ_CHECK(net.getSkin() == &skin);
    }
    QRNNetwork single;
    if (single.readBlackBox(input.path()))
      checkShape(single);
    QRNSkin::setMessageCB(nullptr);
  }
  return 0;
}
