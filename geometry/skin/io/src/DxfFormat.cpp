// DXF drawings (ASCII): lines, polylines, faces, splines and block inserts in;
// one ENTITIES section out.

#include "ReadReport.h"
#include "SkinFormatList.h"

#include <SkinForge/QRNSkinReader.h>

#include <cctype>
#include <string>

namespace {

// The first two lines: group code 0 and "SECTION", or a 999 comment.
bool identifyDxf(const unsigned char* bytes, std::size_t size)
{
  // Both lines are trimmed of blanks and the carriage return before they are compared, so "
  // 0\r\nSECTION\r\n" gives "0" and "SECTION". The comparison keeps case.
  std::string lines[2];
  std::size_t at = 0;
  for (std::string& line : lines) {
    while (at < size && bytes[at] != '\n')
      line += static_cast<char>(bytes[at++]);
    // Steps over the line feed. At the end of the bytes this goes one past size, which the test at
    // < size still stops, so a missing second line stays empty.
    ++at;
    const std::size_t first = line.find_first_not_of(" \t\r");
    const std::size_t last = line.find_last_not_of(" \t\r");
    // A line of nothing but blanks has no first character to cut from and becomes empty.
    line = first == std::string::npos ? std::string() : line.substr(first, last - first + 1);
  }
  // A 999 comment on the first line is enough, whatever the second line holds.
  return (lines[0] == "0" && lines[1] == "SECTION") || lines[0] == "999";
}

}  // namespace

SkinFormatRecord SkinFormatList::dxf()
{
  SkinFormatRecord record;
  record.name = "DXF";
  record.extensions = {"dxf"};
  record.identify = identifyDxf;
  record.read = [](QRNSkinReader& reader, const std::string& path, const SkinFormatOptions& options) {
    return ReadReport::call("DXF", path, SkinReadReport::Refused, "was not read",
                            [&] { return reader.readDxfFile(path.c_str(), options.groupId); });
  };
  record.write = [](QRNSkinReader& reader, const std::string& path, const SkinFormatOptions&) {
    return ReadReport::call("DXF", path, SkinReadReport::NotWritten, nullptr,
                            [&] { return reader.writeDxfFile(path.c_str()); });
  };
  record.capabilities = QRN::FormatCanRead | QRN::FormatCanWrite | SkinFormatModelImport;
  return record;
}

// The group number travels in the options to the record's read function, which hands it to
// readDxfFile().
bool QRNSkinReader::loadDXFModel(const char* path, int groupId)
{
  SkinFormatOptions options;
  options.groupId = groupId;
  return callFormat("DXF", false, path, options);
}

bool QRNSkinReader::saveDXFModel(const char* path)
{
  return callFormat("DXF", true, path, SkinFormatOptions());
}
