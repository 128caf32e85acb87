// Reading the networks file: its version line, then one definition per
// ".NET_DEF:" line, each read by the network itself, up to the end line.

#include "AntennaTokens.h"

#include <SkinForge/QRNNetwork.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinInterfaces.h>

#include <memory>

namespace {

constexpr std::size_t kLongestLine = 1023;

bool isComment(const std::string& line)
{
  return !line.empty() && (line[0] == '!' || line[0] == '*');
}

bool validVersion(std::string line)
{
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
    line.pop_back();
  line = AntennaTokens::upper(line);
  return line == ">NETWORKS FILE: V.2.0" || line == ">NETWORKS FILE: V.1.0";
}

}  // namespace

int QRN::CompGeom::Mesher::AntennaImpl::loadNTWfile(const char* path)
{
  if (!skin || !path)
    return 0;
  AntennaTokens::File file(std::fopen(path, "r"));
  if (!file)
    return 0;
  std::string line;
  if (!AntennaTokens::readLine(file.get(), line, kLongestLine) || !validVersion(line)) {
    QRNSkin::Message("Invalid version number!", QRNSkin::ImportTrace);
    return 0;
  }
  int inserted = 0;
  while (AntennaTokens::readLine(file.get(), line, kLongestLine)) {
    if (isComment(line))
      continue;
    const std::string upper = AntennaTokens::upper(line);
    if (!AntennaTokens::startsWith(upper, ".NET_DEF:")) {
      if (!AntennaTokens::startsWith(upper, ">END_OF_NETWORKS_FILE"))
        QRNSkin::Message("Configuration file not valid!", QRNSkin::ImportTrace);
      return inserted;
    }
    QRNNetwork network;
    if (network.readNetworkDefinition(file.get())) {
      // A name already in the skin is dropped and not counted.
      const std::size_t before = skin->getNetworkList().size();
      skin->insNetwork(network, true);
      inserted += static_cast<int>(skin->getNetworkList().size() - before);
    }
  }
  return inserted;
}
