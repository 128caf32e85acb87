// STL, ASCII or binary: the kind told from the first bytes, in and out.

#include "ReadReport.h"
#include "SkinFormatList.h"

#include <SkinForge/QRNSkinReader.h>

#include <cctype>
#include <cstdint>
#include <cstdio>

namespace {

constexpr long long kHeader = 80;
constexpr long long kRecord = 50;

// 1 ASCII, 2 binary, 3 nothing before the end, from the first bytes of a
// file of `fileSize` bytes (negative: unknown, the bytes may be a part).
int stlKind(const unsigned char* bytes, std::size_t size, long long fileSize)
{
  std::size_t at = 0;
  while (at < size && std::isspace(bytes[at]))
    ++at;
  std::size_t end = at;
  for (; end < size && !std::isspace(bytes[end]); ++end)
    if (!std::isprint(bytes[end]))
      return 2;
  const bool whole = fileSize >= 0 && static_cast<long long>(size) >= fileSize;
  if (end == size && whole)
    return 3;
  if (std::string(reinterpret_cast<const char*>(bytes) + at, end - at) != "solid")
    return 2;
  // CAD exporters often begin a binary header with "solid ": a size that is
  // exactly that of the count's records makes it binary.
  if (fileSize >= kHeader + 4 && size >= kHeader + 4 &&
      fileSize == kHeader + 4 + kRecord * static_cast<long long>(SkinFormatList::wordAt(bytes + kHeader)))
    return 2;
  return 1;
}

bool identifyStl(const unsigned char* bytes, std::size_t size)
{
  if (stlKind(bytes, size, -1) == 1)
    return true;
  // A binary file has no signature: its count must fit the bytes seen.
  if (size < kHeader + 4)
    return false;
  const long long needed = kHeader + 4 + kRecord * static_cast<long long>(SkinFormatList::wordAt(bytes + kHeader));
  return size < SkinFormatRegistry::probeSize ? needed == static_cast<long long>(size)
                                              : needed >= static_cast<long long>(size);
}

}  // namespace

int QRNSkinReader::detectStlKind(const char* path)
{
  if (!path)
    return 0;
  std::FILE* file = std::fopen(path, "rb");
  if (!file)
    return 0;
  unsigned char head[SkinFormatRegistry::probeSize];
  const std::size_t size = std::fread(head, 1, sizeof head, file);
  long long fileSize = -1;
  if (std::fseek(file, 0, SEEK_END) == 0)
    fileSize = std::ftell(file);
  std::fclose(file);
  return stlKind(head, size, fileSize);
}

SkinFormatRecord SkinFormatList::stl()
{
  SkinFormatRecord record;
  record.name = "STL";
  record.extensions = {"stl"};
  record.identify = identifyStl;
  record.read = [](QRNSkinReader& reader, const std::string& path, const SkinFormatOptions& options) {
    return ReadReport::call("STL", path, SkinReadReport::Refused, "was not read",
                            [&] { return reader.readStlFile(path.c_str(), options.groupId); });
  };
  record.write = [](QRNSkinReader& reader, const std::string& path, const SkinFormatOptions&) {
    return ReadReport::call("STL", path, SkinReadReport::NotWritten, nullptr,
                            [&] { return reader.writeStlFile(path.c_str()); });
  };
  record.capabilities = QRN::FormatCanRead | QRN::FormatCanWrite | SkinFormatMeshImport;
  return record;
}

bool QRNSkinReader::loadMeshStl(const char* path, int groupId)
{
  SkinFormatOptions options;
  options.groupId = groupId;
  return callFormat("STL", false, path, options);
}

bool QRNSkinReader::saveMeshStl(const char* path)
{
  return callFormat("STL", true, path, SkinFormatOptions());
}
