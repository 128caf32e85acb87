// Loads a material's size and picture in a process of its own, so that the
// library folder (the folder SkinForge was loaded from) can be chosen:
//   SkinForgePackStewardProbe <archive folder/> <name> [<from> <to>]
// prints each message and the result, and with <from> <to> renames one file
// and tries again.
#include <SkinForge/QRNFSSMaterial.h>
#include <SkinForge/QRNSkin.h>

#include <cstdio>

namespace {

bool print(const char* text, QRNSkin::MessageType type)
{
  std::printf("message %d %s\n", static_cast<int>(type), text);
  return true;
}

void attempt(QRNFSSMaterial& material)
{
  const bool ok = material.getPatternSizeAndBitmap(true);
  std::printf("result %d %g %g %d\n", ok ? 1 : 0, material.width, material.height,
              material.isDimensionReadFromFile() ? 1 : 0);
}

}  // namespace

int main(int argc, char** argv)
{
  if (argc != 3 && argc != 5)
    return 2;
  QRNSkin::setMessageCB(print);
  QRNFSSMaterial material(argv[2], "ANIS", argv[1]);
  attempt(material);
  if (argc == 5) {
    if (std::rename(argv[3], argv[4]) != 0)
      return 3;
    attempt(material);
  }
  return 0;
}
