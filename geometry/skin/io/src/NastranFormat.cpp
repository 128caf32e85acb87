// Nastran bulk data: GRID and element cards in and out.

#include "ReadReport.h"
#include "SkinFormatList.h"

#include <SkinForge/QRNSkinReader.h>

#include <cctype>
#include <string>

namespace {

// The first card that is no comment is one a bulk data or executive deck
// begins with.
bool identifyNastran(const unsigned char* bytes, std::size_t size)
{
  // A '$' opens a comment here, so the word is taken from the first position after leading
  // comments.
  std::size_t at = SkinFormatList::pastComments(bytes, size, '$');
  std::string word;
  // The word ends at the first character that is no letter, digit or '*', so "grid*  1" and
  // "GRID,1" give GRID* and GRID. Sixteen characters are enough, as the longest card below has
  // nine.
  for (; at < size && word.size() < 16 && (std::isalnum(bytes[at]) || bytes[at] == '*'); ++at)
    word += static_cast<char>(std::toupper(bytes[at]));
  // The whole word must match: "SOL 101" is accepted through SOL, while "GRIDS" is not. Empty
  // input gives an empty word and so false.
  for (const char* card : {"BEGIN", "CEND", "SOL", "ID", "NASTRAN", "GRID", "GRID*", "CTRIA3", "CTRIA3*", "CQUAD4",
                           "CQUAD4*", "CROD", "CROD*", "TOLERANCE"})
    if (word == card)
      return true;
  return false;
}

}  // namespace

SkinFormatRecord SkinFormatList::nastran()
{
  SkinFormatRecord record;
  record.name = "Nastran";
  record.extensions = {"nas", "bdf"};
  record.identify = identifyNastran;
  // Only the solver letter and the scale are taken from the options; loadMeshNASTRAN fills both
  // from its arguments.
  record.read = [](QRNSkinReader& reader, const std::string& path, const SkinFormatOptions& options) {
    return ReadReport::call("Nastran bulk data", path, SkinReadReport::Refused, "was not read",
                            [&] { return reader.readNastranFile(path.c_str(), options.solverLetter, options.scale); });
  };
  record.write = [](QRNSkinReader& reader, const std::string& path, const SkinFormatOptions&) {
    return ReadReport::call("Nastran bulk data", path, SkinReadReport::NotWritten, nullptr,
                            [&] { return reader.writeNastranFile(path.c_str()); });
  };
  record.capabilities = QRN::FormatCanRead | QRN::FormatCanWrite | SkinFormatMeshImport;
  return record;
}

// The name passed on is the one the record above carries, and false selects reading where
// saveMeshNASTRAN passes true.
bool QRNSkinReader::loadMeshNASTRAN(const char* path, char solverLetter, double scale)
{
  SkinFormatOptions options;
  options.solverLetter = solverLetter;
  options.scale = scale;
  return callFormat("Nastran", false, path, options);
}

bool QRNSkinReader::saveMeshNASTRAN(const char* path)
{
  return callFormat("Nastran", true, path, SkinFormatOptions());
}
