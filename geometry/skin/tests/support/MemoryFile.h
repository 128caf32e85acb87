#pragma once
// What a writer of C streams puts into a file, as text, without a file.

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

inline std::string writtenBy(const std::function<void(std::FILE*)>& write)
{
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* f = open_memstream(&buffer, &size);
  if (!f)
    return std::string();
  write(f);
  std::fclose(f);
  std::string out(buffer, size);
  std::free(buffer);
  return out;
}
