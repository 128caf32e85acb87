// 3DS in through lib3ds, its chunk tree checked first.

#include "ReadReport.h"
#include "SkinFormatList.h"

#include <SkinForge/QRNSkinReader.h>

SkinFormatRecord SkinFormatList::threeDS()
{
  SkinFormatRecord record;
  record.name = "3DS";
  record.extensions = {"3ds"};
  // The main chunk (0x4D4D) and a length that holds at least its header.
  record.identify = [](const unsigned char* bytes, std::size_t size) {
    if (size < 6 || bytes[0] != 0x4D || bytes[1] != 0x4D)
      return false;
    return SkinFormatList::wordAt(bytes + 2) >= 6;
  };
  record.read = [](QRNSkinReader& reader, const std::string& path, const SkinFormatOptions& options) {
    return ReadReport::call("3DS", path, SkinReadReport::Refused, "was not read",
                            [&] { return reader.read3DSFile(path.c_str(), options.groupId); });
  };
  record.capabilities = QRN::FormatCanRead | SkinFormatMeshImport;
  return record;
}

bool QRNSkinReader::load3DSFile(const char* path, int groupId)
{
  SkinFormatOptions options;
  options.groupId = groupId;
  return callFormat("3DS", false, path, options);
}
