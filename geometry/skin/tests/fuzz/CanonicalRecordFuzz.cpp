// Reads untrusted bytes as canonical-object records: a first byte 'B' makes
// the rest one binary record, anything else the rest a skin file's "O"
// record with its attribute line. Nothing read may allocate beyond what the
// bytes back; an object that was read writes a record that reads back to
// the same record.
#include <SkinForge/QRNMeshCanonicalObj.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinReader.h>
#include <SurfKit/QRNBinaryStream.h>
#include <SurfKit/QRNIOException.h>
#include <TestSupport/FuzzCheck.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

std::string text(const QRNMeshCanonicalObj& object)
{
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* f = open_memstream(&buffer, &size);
  object.saveGeometry(f);
  std::fclose(f);
  std::string out(buffer, size);
  std::free(buffer);
  return out;
}

// The body after the keyword line, read through the base dispatcher.
std::unique_ptr<QRNMeshCanonicalObj> readText(const std::string& record, QRNSkinParameters* parameters)
{
  std::FILE* f = fmemopen(const_cast<char*>(record.data()), record.size(), "r");
  char keyword[64] = {};
  std::unique_ptr<QRNMeshCanonicalObj> object;
  if (std::fscanf(f, "\t%63s\n", keyword) == 1)
    object.reset(QRNMeshCanonicalObj::readGeometry(f, keyword, parameters));
  std::fclose(f);
  return object;
}

std::string scratchPath()
{
  return "/tmp/skin-canonical-fuzz-" + std::to_string(::getpid());
}

std::string binary(const QRNMeshCanonicalObj& object)
{
  {
    QRNBinaryStream out(scratchPath().c_str(), "bin", false, true);
    object.saveGeometryAsBin(out);
  }
  std::ifstream in(scratchPath() + ".bin", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::unique_ptr<QRNMeshCanonicalObj> readBinary(const std::string& bytes, QRNSkinParameters* parameters)
{
  {
    std::ofstream out(scratchPath() + ".bin", std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  QRNBinaryStream in(scratchPath().c_str(), "bin", true, false);
  try {
    return std::unique_ptr<QRNMeshCanonicalObj>(QRNMeshCanonicalObj::readGeometryAsBin(in, parameters));
  } catch (const QRNIOException&) {
    return nullptr;
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  if (size == 0)
    return 0;
  const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  QRNSkin skin;
  if (data[0] == 'B') {
    std::unique_ptr<QRNMeshCanonicalObj> object = readBinary(rest, &skin);
    if (object) {
      const std::string written = binary(*object);
      std::unique_ptr<QRNMeshCanonicalObj> again = readBinary(written, &skin);
      GPR_FUZZ_CHECK(again && binary(*again) == written);
    }
    std::remove((scratchPath() + ".bin").c_str());
    return 0;
  }
  std::FILE* f = fmemopen(const_cast<char*>(rest.data()), rest.size(), "r");
  QRNSkinReader reader(&skin);
  const int result = reader.readCanonicalObj(f, true);
  std::fclose(f);
  GPR_FUZZ_CHECK((result == 0) == (skin.getCanonicalObjList().size() == 1));
  if (result == 0) {
    const std::string written = text(*dynamic_cast<QRNMeshCanonicalObj*>(skin.getCanonicalObjList().front()));
    std::unique_ptr<QRNMeshCanonicalObj> again = readText(written, &skin);
    GPR_FUZZ_CHECK(again && text(*again) == written);
  }
  return 0;
}
