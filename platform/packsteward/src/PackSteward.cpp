// The stand-in for the outside frequency-selective material library. A test
// build defines PACKSTEWARD_WITHOUT_<entry> to leave one entry point out.

#include "ZipArchive.h"

#include <PackSteward/PackSteward.h>

#include <clocale>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <locale>
#include <sstream>
#include <string>

// C linkage keeps the names unmangled for dlsym, and default visibility exports them even when the
// build hides symbols.
#define PACKSTEWARD_API extern "C" __attribute__((visibility("default")))

namespace {

// The selected archive's members; empty while none is selected.
struct Selection
{
  bool valid = false;
  std::string info;
  std::string pattern;
};

Selection& selection()
{
  static Selection current;
  return current;
}

// The classic locale keeps the point as decimal separator whatever the global locale is. Both
// numbers must read before either output is written.
bool readSize(const std::string& info, float& width, float& height)
{
  std::istringstream in(info);
  in.imbue(std::locale::classic());
  double w = 0.0, h = 0.0;
  if (!(in >> w >> h))
    return false;
  width = static_cast<float>(w);
  height = static_cast<float>(h);
  return true;
}

}  // namespace

#ifndef PACKSTEWARD_WITHOUT_SetFilePath
PACKSTEWARD_API int SetFilePath(const char* path)
{
  Selection& current = selection();
  // Dropped before anything can fail, so each early return below leaves no archive selected.
  current = Selection();
  if (!path)
    return 0;
  std::ifstream file(path, std::ios::binary);
  if (!file)
    return 0;
  // The extra parentheses keep this from being parsed as a function declaration.
  const std::string archive((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  auto info = PackSteward::readMember(archive, "info.txt");
  auto pattern = PackSteward::readMember(archive, "pattern.png");
  float w = 0.0f, h = 0.0f;
  // The size is parsed here only to refuse an archive whose text has none; the numbers are
  // discarded and GetFSSInfo parses them again.
  if (!info || !pattern || !readSize(*info, w, h))
    return 0;
  current.valid = true;
  current.info = std::move(*info);
  current.pattern = std::move(*pattern);
  return 1;
}
#endif

#ifndef PACKSTEWARD_WITHOUT_GetFSSInfo
PACKSTEWARD_API int GetFSSInfo(char* text, int length, int* first, int* second, int* third, float* width,
                               float* height)
{
  const Selection& current = selection();
  if (!current.valid)
    return 0;
  float w = 0.0f, h = 0.0f;
  if (!readSize(current.info, w, h))
    return 0;
  if (text && length > 0) {
    // One byte is kept for the terminator: with length 5, "512 256" is cut to "512 " and a zero;
    // length 1 gives an empty string.
    const std::size_t n = std::min(current.info.size(), static_cast<std::size_t>(length - 1));
    std::memcpy(text, current.info.data(), n);
    text[n] = '\0';
  }
  // Each output is optional: a null pointer is skipped.
  for (int* value : {first, second, third})
    if (value)
      *value = 0;
  if (width)
    *width = w;
  if (height)
    *height = h;
  return 1;
}
#endif

#ifndef PACKSTEWARD_WITHOUT_GetFSSBitmap
PACKSTEWARD_API int GetFSSBitmap(const char* path)
{
  const Selection& current = selection();
  if (!current.valid || !path)
    return 0;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out)
    return 0;
  out.write(current.pattern.data(), static_cast<std::streamsize>(current.pattern.size()));
  // Closed before the state is tested, so that a failure to flush the last bytes also returns 0.
  out.close();
  return out ? 1 : 0;
}
#endif
