// GiD mesh files in: the first three nodes of each element.

#include "ReadReport.h"
#include "SkinFormatList.h"

#include <SkinForge/QRNSkinReader.h>

namespace {

// Past comment lines ("#"), the "MESH" line or a "Coordinates" block.
bool identifyGiD(const unsigned char* bytes, std::size_t size)
{
  // The offset of the first text after the comments; the tests below get only the bytes left from
  // there.
  const std::size_t at = SkinFormatList::pastComments(bytes, size, '#');
  // The blank after "mesh" belongs to the match, so a longer word that merely begins with these
  // letters is not taken for the keyword.
  return SkinFormatList::startsWith(bytes + at, size - at, "mesh ", true) ||
         SkinFormatList::startsWith(bytes + at, size - at, "coordinates", true);
}

}  // namespace

SkinFormatRecord SkinFormatList::gid()
{
  SkinFormatRecord record;
  record.name = "GiD";
  record.extensions = {"msh"};
  record.identify = identifyGiD;
  record.read = [](QRNSkinReader& reader, const std::string& path, const SkinFormatOptions& options) {
    return ReadReport::call("GiD mesh", path, SkinReadReport::Refused, "was not read",
                            [&] { return reader.readGiDFile(path.c_str(), options.solverLetter, options.scale); });
  };
  // No write function is set, so only reading is declared.
  record.capabilities = QRN::FormatCanRead | SkinFormatMeshImport;
  return record;
}

// The solver letter and the scale reach readGiDFile() through the options; the group id keeps its
// default and is not passed on.
bool QRNSkinReader::loadMeshGiD(const char* path, char solverLetter, double scale)
{
  SkinFormatOptions options;
  options.solverLetter = solverLetter;
  options.scale = scale;
  return callFormat("GiD", false, path, options);
}
