/*
 * Finds one named member in a ZIP image and returns its bytes unpacked. The lookup runs from the
 * end record to the central directory, from the matching entry there to its local header, and from
 * that to the data. Each step checks its range with within() before reading, since u16 and u32 do
 * no checks of their own. The first entry with the name decides: if it is refused, no later one is
 * tried.
 */
#include "ZipArchive.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace PackSteward {

namespace {

constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kLocalSignature = 0x04034b50;
// Sizes of the fixed parts of the three records; names, extra fields and comments follow them.
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kCentralSize = 46;
constexpr std::size_t kLocalSize = 30;

// Little-endian: bytes 34 12 give 0x1234. The cast to uint8_t comes first because a signed char of
// 0x80 or more would otherwise extend its sign into the upper bits. The caller must have checked
// that both bytes exist.
std::uint32_t u16(const std::string& b, std::size_t at)
{
  return static_cast<std::uint8_t>(b[at]) | (static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 1])) << 8);
}

std::uint32_t u32(const std::string& b, std::size_t at)
{
  return u16(b, at) | (u16(b, at + 2) << 16);
}

// [at, at + size) lies inside a buffer of `length` bytes.
bool within(std::size_t length, std::size_t at, std::size_t size)
{
  // Compares by subtraction, since at + size could wrap around; the first test keeps length - at
  // from going below zero.
  return at <= length && size <= length - at;
}

// Negative window bits select raw deflate data without a zlib header, the form ZIP members use.
std::optional<std::string> inflateRaw(const std::string& data, std::size_t expected)
{
  // Allocated at the declared size, which readMember has already limited to kMaxMemberSize;
  // inflate is told this size and cannot write beyond it.
  std::string out(expected, '\0');
  z_stream stream{};
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
    return std::nullopt;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int status = inflate(&stream, Z_FINISH);
  const std::size_t produced = stream.total_out;
  inflateEnd(&stream);
  // Data that unpacks to more than expected does not reach the stream end, and data that unpacks
  // to less fails the count.
  if (status != Z_STREAM_END || produced != expected)
    return std::nullopt;
  return out;
}

}  // namespace

std::optional<std::string> readMember(const std::string& archive, const std::string& name)
{
  const std::size_t length = archive.size();
  if (length < kEndSize)
    return std::nullopt;
  // The end record sits within the last 22 + 65535 bytes (its comment).
  const std::size_t lowest = length > kEndSize + 0xffff ? length - kEndSize - 0xffff : 0;
  std::size_t end = std::string::npos;
  // Searches backwards, so the last signature wins. Starting one too high and decrementing in the
  // condition makes length - 22 the first position tested and lets the unsigned index reach 0
  // without wrapping.
  for (std::size_t at = length - kEndSize + 1; at-- > lowest;) {
    if (u32(archive, at) == kEndSignature) {
      end = at;
      break;
    }
  }
  if (end == std::string::npos)
    return std::nullopt;
  const std::uint32_t entries = u16(archive, end + 10);
  const std::uint32_t directorySize = u32(archive, end + 12);
  const std::uint32_t directoryStart = u32(archive, end + 16);
  // Bounded by the end record's position, not the file length: the directory must finish before
  // that record begins.
  if (!within(end, directoryStart, directorySize))
    return std::nullopt;
  std::size_t at = directoryStart;
  const std::size_t directoryEnd = std::size_t(directoryStart) + directorySize;
  for (std::uint32_t n = 0; n < entries; ++n) {
    if (!within(directoryEnd, at, kCentralSize) || u32(archive, at) != kCentralSignature)
      return std::nullopt;
    const std::uint32_t flags = u16(archive, at + 8);
    const std::uint32_t method = u16(archive, at + 10);
    const std::uint32_t crc = u32(archive, at + 16);
    const std::uint32_t packed = u32(archive, at + 20);
    const std::uint32_t size = u32(archive, at + 24);
    const std::uint32_t nameLength = u16(archive, at + 28);
    const std::uint32_t extraLength = u16(archive, at + 30);
    const std::uint32_t commentLength = u16(archive, at + 32);
    const std::uint32_t local = u32(archive, at + 42);
    // Fixed part plus the three variable parts, which is also the distance to the next entry.
    const std::size_t record = kCentralSize + nameLength + extraLength + commentLength;
    if (!within(directoryEnd, at, record))
      return std::nullopt;
    const std::string entryName = archive.substr(at + kCentralSize, nameLength);
    // Advanced before the name test so that continue moves on to the next entry.
    at += record;
    if (entryName != name)
      continue;
    // Encrypted members and ZIP64 sizes are not read here.
    if ((flags & 1u) != 0 || packed == 0xffffffffu || size == 0xffffffffu || size > kMaxMemberSize)
      return std::nullopt;
    if (!within(length, local, kLocalSize) || u32(archive, local) != kLocalSignature)
      return std::nullopt;
    // The local header has its own name and extra lengths, which may differ from the directory's,
    // so these are the ones used. A header at 0 with the name "info.txt" and no extra field puts
    // the data at 0 + 30 + 8 + 0 = 38.
    const std::size_t data = std::size_t(local) + kLocalSize + u16(archive, local + 26) + u16(archive, local + 28);
    if (!within(length, data, packed))
      return std::nullopt;
    const std::string bytes = archive.substr(data, packed);
    std::optional<std::string> content;
    // A stored member must have equal sizes; any method other than 0 and 8 leaves content empty
    // and is refused below.
    if (method == 0 && packed == size)
      content = bytes;
    else if (method == 8)
      content = inflateRaw(bytes, size);
    if (!content)
      return std::nullopt;
    // The checksum covers the unpacked bytes, so it is taken after inflating.
    const uLong sum = crc32(0L, reinterpret_cast<const Bytef*>(content->data()), static_cast<uInt>(content->size()));
    if (sum != crc)
      return std::nullopt;
    return content;
  }
  return std::nullopt;
}

}  // namespace PackSteward
