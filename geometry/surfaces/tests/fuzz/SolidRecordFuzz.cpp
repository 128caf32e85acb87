// Reads untrusted bytes as solid records through the solid dispatcher. A
// solid read back must survive its own writer and reader and write the same
// text again.
#include <SurfKit/QRNSkinParameters.h>
#include <SurfKit/QRNSolid.h>

#include <TestSupport/FuzzCheck.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

std::string written(const QRNSolid& solid)
{
  std::FILE* file = std::tmpfile();
  if (!file)
    return std::string();
  solid.saveGeometry(file);
  std::string text(static_cast<std::size_t>(std::ftell(file)), '\0');
  std::rewind(file);
  text.resize(std::fread(&text[0], 1, text.size(), file));
  std::fclose(file);
  return text;
}

std::unique_ptr<QRNSolid> read(std::FILE* file, QRNSkinParameters* record)
{
  char keyword[64];
  if (std::fscanf(file, "\t%63s", keyword) != 1)
    return nullptr;
  return std::unique_ptr<QRNSolid>(QRNSolid::readGeometry(file, keyword, record));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  std::FILE* in = std::tmpfile();
  if (!in)
    return 0;
  std::fwrite(data, 1, size, in);
  std::rewind(in);
  QRNSkinParameters record;
  for (int records = 0; records < 4; ++records) {
    std::unique_ptr<QRNSolid> solid = read(in, &record);
    if (!solid)
      break;
    const std::string first = written(*solid);
    std::FILE* again = std::tmpfile();
    GPR_FUZZ_CHECK(again != nullptr);
    std::fwrite(first.data(), 1, first.size(), again);
    std::rewind(again);
    std::unique_ptr<QRNSolid> copy = read(again, &record);
    std::fclose(again);
    GPR_FUZZ_CHECK(copy && copy->getType() == solid->getType());
    // A frame read is orthonormal already, and stays so bit for bit: the
    // record is a fixed point.
    GPR_FUZZ_CHECK(written(*copy) == first);
  }
  std::fclose(in);
  return 0;
}
