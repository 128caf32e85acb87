#pragma once
// The one bound every reader of outside bytes in the library works within:
// what the input's bytes can back. A count read from a file is checked
// against the bytes present before anything is sized by it, and work that
// a few bytes can multiply (block inserts, declared records) is charged
// against a multiple of the input's size. A reader that fails tells the
// host what failed and where through the message callback.

#include <SkinForge/QRNSkin.h>

#include <cstdio>
#include <string>

class ReadBudget
{
public:
  // Work units each input byte may buy (one unit: an entity made, a record
  // walked).
  static constexpr long long kUnitsPerByte = 16;

  explicit ReadBudget(long long inputBytes) : input(inputBytes < 0 ? 0 : inputBytes), left(kUnitsPerByte * input) {}

  long long bytes() const { return input; }
  // `count` items of at least `each` bytes fit in `available` bytes.
  static bool holds(long long count, long long each, long long available)
  {
    return count >= 0 && each > 0 && available >= 0 && count <= available / each;
  }
  bool holds(long long count, long long each) const { return holds(count, each, input); }
  // Charges the units; false (and nothing charged) when they are not left.
  bool spend(long long units)
  {
    if (units < 0 || units > left)
      return false;
    left -= units;
    return true;
  }

  // The whole file, at most `most` bytes; false when it cannot be read.
  static bool readFile(const char* path, std::string& bytes, long long most = 1LL << 31)
  {
    bytes.clear();
    std::FILE* f = path ? std::fopen(path, "rb") : nullptr;
    if (!f)
      return false;
    char buffer[65536];
    std::size_t n = 0;
    bool fits = true;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
      if (static_cast<long long>(bytes.size() + n) > most) {
        fits = false;
        break;
      }
      bytes.append(buffer, n);
    }
    const bool good = fits && !std::ferror(f);
    std::fclose(f);
    return good;
  }

  // "<format>: <what> at <where> of <path>" as an error to the host.
  static void report(const char* format, const std::string& what, const std::string& where, const char* path)
  {
    std::string text = std::string(format) + ": " + what;
    if (!where.empty())
      text += " at " + where;
    if (path)
      text += std::string(where.empty() ? " in " : " of ") + path;
    QRNSkin::Message(text.c_str(), QRNSkin::Error);
  }

private:
  long long input;
  long long left;
};
