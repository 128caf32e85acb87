// The networks file writer, in its least form: the file of a skin without
// networks (created empty); the format itself is not part of this build.

#include <SkinForge/QRNNetwork.h>
#include <SkinForge/QRNSkin.h>

#include <cstdio>

int QRNNetwork::makeNTWfile(const char* path, QRNSkin* skin)
{
  if (!skin || !path)
    return -1;
  if (skin->getNetworkList().empty()) {
    if (std::FILE* file = std::fopen(path, "w"))
      std::fclose(file);
    return -2;
  }
  QRNSkin::Message("Not available in this build.", QRNSkin::Notice);
  return -1;
}
