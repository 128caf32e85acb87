// The skin model file (".skin"): version 1.9 written, every version read.

#include "ReadReport.h"
#include "SkinFormatList.h"

#include <SkinForge/QRNSkinReader.h>

// Fills the record by which a skin model file is recognised, read and written; its read and write
// functions hand the path to the reader's file methods through ReadReport::call. loadSkinModel and
// saveSkinModel reach the format by name through callFormat and differ only in the flag: false
// loads, true saves.
SkinFormatRecord SkinFormatList::skinModel()
{
  SkinFormatRecord record;
  record.name = "Skin model";
  record.extensions = {"skin"};
  // "Skin_Model_v1.<minor>" on the first line.
  record.identify = [](const unsigned char* bytes, std::size_t size) {
    static const char kFirst[] = "Skin_Model_v1.";
    const std::size_t length = sizeof kFirst - 1;
    // The size test comes first, so that the byte at index 14 exists when it is read. Only one
    // digit is looked at, so "Skin_Model_v1.12" is accepted here too.
    return size > length && std::string(reinterpret_cast<const char*>(bytes), length) == kFirst &&
           bytes[length] >= '0' && bytes[length] <= '9';
  };
  record.read = [](QRNSkinReader& reader, const std::string& path, const SkinFormatOptions&) {
    return ReadReport::call("Skin model file", path, SkinReadReport::Refused, "was not read",
                            [&] { return reader.loadSkinModelFile(path.c_str()); });
  };
  record.write = [](QRNSkinReader& reader, const std::string& path, const SkinFormatOptions&) {
    return ReadReport::call("Skin model file", path, SkinReadReport::NotWritten, nullptr,
                            [&] { return reader.saveSkinModelFile(path.c_str()); });
  };
  record.capabilities = QRN::FormatCanRead | QRN::FormatCanWrite | SkinFormatModelImport;
  return record;
}

bool QRNSkinReader::loadSkinModel(const char* fileName)
{
  return callFormat("Skin model", false, fileName, SkinFormatOptions());
}

bool QRNSkinReader::saveSkinModel(const char* fileName)
{
  return callFormat("Skin model", true, fileName, SkinFormatOptions());
}
