// SGM, the solvers' wire records: SRF's framing, told by its extension.

#include "ReadReport.h"
#include "SkinFormatList.h"

#include <SkinForge/QRNSkinReader.h>

#include <map>

// The generic options change meaning with direction: first is port mapping on read and volumes on
// write, while second is used on write alone, for harness wires.
SkinFormatRecord SkinFormatList::sgm()
{
  SkinFormatRecord record;
  record.name = "SGM";
  record.extensions = {"sgm"};
  // A missing file is refused without a word: the older models probe for
  // each solver's file under one base name.
  record.read = [](QRNSkinReader& reader, const std::string& path, const SkinFormatOptions& options) {
    return ReadReport::call("SGM", path, SkinReadReport::Refused, nullptr, [&] {
      std::map<int, QRNMeshWire*> wires;
      // Without a caller's map the wires are collected in a local one that ends with the call.
      return reader.readSgmFile(path.c_str(), options.wires ? *options.wires : wires, options.first);
    });
  };
  record.write = [](QRNSkinReader& reader, const std::string& path, const SkinFormatOptions& options) {
    return ReadReport::call("SGM", path, SkinReadReport::NotWritten, nullptr, [&] {
      return reader.writeSgmFile(path.c_str(), options.name.c_str(), options.first, options.second);
    });
  };
  record.capabilities = QRN::FormatCanRead | QRN::FormatCanWrite;
  return record;
}

bool QRNSkinReader::loadMeshSGM(const char* path, std::map<int, QRNMeshWire*>& wires, bool mapPorts)
{
  // callFormat would refuse a null path before reaching the reader; going direct still notes the
  // call, then returns false.
  if (!path)
    return readSgmFile(path, wires, mapPorts);
  SkinFormatOptions options;
  // Points at the caller's map, which is filled in place before callFormat returns.
  options.wires = &wires;
  options.first = mapPorts;
  return callFormat("SGM", false, path, options);
}

bool QRNSkinReader::saveMeshSGM(const char* path, const char* name, bool withVolumes, bool harnessWires)
{
  // A null name cannot be put in the options' string, so it bypasses the format list, as a null
  // path does.
  if (!path || !name)
    return writeSgmFile(path, name, withVolumes, harnessWires);
  SkinFormatOptions options;
  options.name = name;
  options.first = withVolumes;
  options.second = harnessWires;
  return callFormat("SGM", true, path, options);
}
