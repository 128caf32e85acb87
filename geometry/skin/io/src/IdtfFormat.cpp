// IDTF (the U3D converter's text input) of the groups' 2D meshes, out only.

#include "ReadReport.h"
#include "SkinFormatList.h"

#include <SkinForge/QRNSkinReader.h>

// Describes IDTF to the format list: its name, extension, opening text and a writer that runs
// writeIdtfFile inside ReadReport::call, while saveMeshIDTF goes through callFormat under the same
// name.
SkinFormatRecord SkinFormatList::idtf()
{
  SkinFormatRecord record;
  record.name = "IDTF";
  record.extensions = {"idtf"};
  record.identify = [](const unsigned char* bytes, std::size_t size) {
    return SkinFormatList::startsWith(bytes, size, "FILE_FORMAT \"IDTF\"");
  };
  record.write = [](QRNSkinReader& reader, const std::string& path, const SkinFormatOptions&) {
    return ReadReport::call("IDTF", path, SkinReadReport::NotWritten, nullptr,
                            [&] { return reader.writeIdtfFile(path.c_str()); });
  };
  // Only writing is declared, in step with the record having no read function set.
  record.capabilities = QRN::FormatCanWrite;
  return record;
}

bool QRNSkinReader::saveMeshIDTF(const char* path)
{
  return callFormat("IDTF", true, path, SkinFormatOptions());
}
