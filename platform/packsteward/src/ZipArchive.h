#pragma once
// The members of a ZIP archive held in memory, read as untrusted bytes:
// the central directory is found from the end record, every offset and
// size is checked against the buffer, members are stored or deflated
// (zlib) and their CRC-32 is checked. No ZIP64, no encryption, no spanning.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace PackSteward {

// Refuses members larger than this when inflated.
constexpr std::size_t kMaxMemberSize = 64u << 20;

// The member's bytes, or nothing when the archive is damaged, lacks the
// member or holds it in a form not read here.
std::optional<std::string> readMember(const std::string& archive, const std::string& name);

}  // namespace PackSteward
