// Reads untrusted bytes as an FSS material archive: whatever it accepts,
// a member found is never larger than the reader's limit, and reading the
// same bytes again gives the same answer.
#include "ZipArchive.h"

#include <TestSupport/FuzzCheck.h>

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const std::string archive(reinterpret_cast<const char*>(data), size);
  for (const char* name : {"info.txt", "pattern.png"}) {
    const auto member = PackSteward::readMember(archive, name);
    if (member)
      GPR_FUZZ_CHECK(member->size() <= PackSteward::kMaxMemberSize);
    GPR_FUZZ_CHECK(PackSteward::readMember(archive, name) == member);
  }
  return 0;
}
