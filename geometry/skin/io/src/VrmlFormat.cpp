// VRML 2.0 scenes of the patch surfaces and free edges, out only.

#include "ReadReport.h"
#include "SkinFormatList.h"

#include <SkinForge/QRNSkinReader.h>

// Describes the format as a record whose callbacks recognise a file and write one; saveWRLFile
// reaches the writer by the record's name through callFormat.
SkinFormatRecord SkinFormatList::vrml()
{
  SkinFormatRecord record;
  record.name = "VRML";
  record.extensions = {"wrl"};
  record.identify = [](const unsigned char* bytes, std::size_t size) {
    // The size test comes first, so the five-byte string is never built from a shorter buffer.
    return size >= 5 && std::string(reinterpret_cast<const char*>(bytes), 5) == "#VRML";
  };
  record.write = [](QRNSkinReader& reader, const std::string& path, const SkinFormatOptions&) {
    return ReadReport::call("VRML", path, SkinReadReport::NotWritten, nullptr,
                            [&] { return reader.writeWrlFile(path.c_str()); });
  };
  record.capabilities = QRN::FormatCanWrite;
  return record;
}

bool QRNSkinReader::saveWRLFile(const char* path)
{
  return callFormat("VRML", true, path, SkinFormatOptions());
}
