// IGES models: the surfaces, curves and points of the entities read.

#include "ReadReport.h"
#include "SkinFormatList.h"

#include <SkinForge/QRNIgesReader.h>
#include <SkinForge/QRNSkinReader.h>

#include <memory>

SkinFormatRecord SkinFormatList::iges()
{
  SkinFormatRecord record;
  record.name = "IGES";
  record.extensions = {"igs", "iges"};
  // Fixed 80-column lines, the first of the start section ("S" in column 73).
  record.identify = [](const unsigned char* bytes, std::size_t size) {
    return size >= 80 && bytes[72] == 'S' && (size == 80 || bytes[80] == '\n' || bytes[80] == '\r');
  };
  record.read = [](QRNSkinReader& reader, const std::string& path, const SkinFormatOptions&) {
    return ReadReport::call("IGES", path, SkinReadReport::Refused, "was not read", [&] {
      const auto iges = std::make_unique<QRNIgesReader>();
      return iges->readIgesModel(path.c_str(), reader.getSkin());
    });
  };
  record.capabilities = QRN::FormatCanRead | SkinFormatModelImport;
  return record;
}

bool QRNSkinReader::loadIGESModel(const char* path)
{
  return callFormat("IGES", false, path, SkinFormatOptions());
}
