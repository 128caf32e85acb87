// SRF, the solvers' surface mesh records (Fortran-framed binary records: a
// length, the record, the length again), in and out.

#include "ReadReport.h"
#include "SkinFormatList.h"

#include <SkinForge/QRNSkinReader.h>

#include <cctype>
#include <cstdint>
#include <map>

// The bytes match when the length word in front is repeated right behind the record and the record
// opens with a letter. Nine bytes hold the smallest frame: 4 of length, 1 of record, 4 of length.
static bool identifySrfFrame(const unsigned char* bytes, std::size_t size)
{
  if (size < 9)
    return false;
  const std::uint32_t length = SkinFormatList::wordAt(bytes);
  // size - 8 cannot wrap, as sizes below 9 have already left, and the bound keeps the closing word
  // inside the bytes. With size 40, a length of 32 puts that word at bytes 36 to 39; 33 is
  // refused.
  if (length == 0 || length > size - 8 || !std::isalpha(bytes[4]))
    return false;
  return SkinFormatList::wordAt(bytes + 4 + length) == length;
}

SkinFormatRecord SkinFormatList::srf()
{
  SkinFormatRecord record;
  record.name = "SRF";
  record.extensions = {"srf", "posrf", "gtdsrf", "irsrf", "sbrsrf"};
  record.identify = identifySrfFrame;
  // A missing file is refused without a word: the older models probe for
  // each solver's file under one base name.
  record.read = [](QRNSkinReader& reader, const std::string& path, const SkinFormatOptions& options) {
    return ReadReport::call("SRF", path, SkinReadReport::Refused, nullptr, [&] {
      std::map<int, QRNMeshElem*> elements;
      std::map<int, QRNMeshWire*> wires;
      return reader.readSrfFile(path.c_str(), options.solverLetter, options.elements ? *options.elements : elements,
                                options.wires ? *options.wires : wires, options.first, options.second);
    });
  };
  record.write = [](QRNSkinReader& reader, const std::string& path, const SkinFormatOptions& options) {
    return ReadReport::call("SRF", path, SkinReadReport::NotWritten, nullptr, [&] {
      return reader.writeSrfFile(path.c_str(), options.solverLetter, options.name.c_str(), options.first,
                                 options.second);
    });
  };
  record.capabilities = QRN::FormatCanRead | QRN::FormatCanWrite | SkinFormatMeshImport;
  return record;
}

bool QRNSkinReader::loadMeshSRF(const char* path, char solverLetter, std::map<int, QRNMeshElem*>& elements,
                                std::map<int, QRNMeshWire*>& wires, bool matchExisting, bool mapPorts)
{
  // The registered read takes its path as a std::string, which cannot be made from null;
  // readSrfFile notes the call and returns false.
  if (!path)
    return readSrfFile(path, solverLetter, elements, wires, matchExisting, mapPorts);
  SkinFormatOptions options;
  options.solverLetter = solverLetter;
  options.elements = &elements;
  options.wires = &wires;
  // first and second depend on the direction: matchExisting and mapPorts for a read, withVolumes
  // and withWedges for a write.
  options.first = matchExisting;
  options.second = mapPorts;
  return callFormat("SRF", false, path, options);
}

bool QRNSkinReader::saveMeshSRF(const char* path, char solverLetter, const char* name, bool withVolumes,
                                bool withWedges)
{
  // A null path or name skips the options and the registry, which carry both as strings.
  if (!path || !name)
    return writeSrfFile(path, solverLetter, name, withVolumes, withWedges);
  SkinFormatOptions options;
  options.solverLetter = solverLetter;
  options.name = name;
  options.first = withVolumes;
  options.second = withWedges;
  return callFormat("SRF", true, path, options);
}
