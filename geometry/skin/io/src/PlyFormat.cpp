// PLY of any encoding in, ASCII out.

#include "ReadReport.h"
#include "SkinFormatList.h"

#include <SkinForge/QRNSkinReader.h>

#include <cstring>

SkinFormatRecord SkinFormatList::ply()
{
  SkinFormatRecord record;
  record.name = "PLY";
  record.extensions = {"ply"};
  // "ply" must be followed at once by a line end, LF or CRLF, so text that merely starts with
  // those letters is not taken. The size is tested first, which keeps memcmp inside the buffer.
  record.identify = [](const unsigned char* bytes, std::size_t size) {
    return (size >= 4 && std::memcmp(bytes, "ply\n", 4) == 0) || (size >= 5 && std::memcmp(bytes, "ply\r\n", 5) == 0);
  };
  // Of the options only the group id is used; loadMeshPly fills it from its argument.
  record.read = [](QRNSkinReader& reader, const std::string& path, const SkinFormatOptions& options) {
    return ReadReport::call("PLY", path, SkinReadReport::Refused, "was not read",
                            [&] { return reader.readPlyFile(path.c_str(), options.groupId); });
  };
  record.write = [](QRNSkinReader& reader, const std::string& path, const SkinFormatOptions&) {
    return ReadReport::call("PLY", path, SkinReadReport::NotWritten, nullptr,
                            [&] { return reader.writePlyFile(path.c_str()); });
  };
  record.capabilities = QRN::FormatCanRead | QRN::FormatCanWrite | SkinFormatMeshImport;
  return record;
}

bool QRNSkinReader::loadMeshPly(const char* path, int groupId)
{
  SkinFormatOptions options;
  options.groupId = groupId;
  return callFormat("PLY", false, path, options);
}

// Saving has no settings, so default options are passed and the write function above ignores them.
bool QRNSkinReader::saveMeshPly(const char* path)
{
  return callFormat("PLY", true, path, SkinFormatOptions());
}
