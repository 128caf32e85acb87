/*
 * Stores a material as three text lines, the tag, the name and the type, and reads them back in
 * that order, so neither text may contain a line feed.
 */
#include <SkinForge/QRNMaterialInfo.h>

const std::string QRNMaterialInfo::freeSpaceMaterial = "Free Space";

namespace {

// The rest of the line, its line feed dropped; false when nothing was left.
bool readLine(std::FILE* file, std::string& out)
{
  out.clear();
  int c = 0;
  bool any = false;
  while ((c = std::fgetc(file)) != EOF) {
    any = true;
    if (c == '\n')
      break;
    out.push_back(static_cast<char>(c));
  }
  return any;
}

std::string trimLineFeeds(const std::string& s)
{
  const auto first = s.find_first_not_of('\n');
  if (first == std::string::npos)
    return std::string();
  return s.substr(first, s.find_last_not_of('\n') - first + 1);
}

} // namespace

void QRNMaterialInfo::saveOnSkinFile(std::FILE* file) const
{
  std::fprintf(file, "M\n%s\n%s\n", name.c_str(), type.c_str());
}

bool QRNMaterialInfo::loadFromSkinFile(std::FILE* file)
{
  std::string rest, n, t;
  // The first read discards what is left of the tag line. The fields are set only after all three
  // reads succeed, so a short file leaves the object unchanged.
  if (!readLine(file, rest) || !readLine(file, n) || !readLine(file, t))
    return false;
  name = trimLineFeeds(n);
  type = trimLineFeeds(t);
  return true;
}
