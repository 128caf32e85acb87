// Reads untrusted bytes as a binary stream: a command byte picks each typed read.
#include <SurfKit/QRNBinaryStream.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

// Stores the input in a temporary file and lets it steer a reader: one byte modulo 7 selects the
// next typed read, which consumes the bytes behind it. A QRNIOException is an expected end, while
// other exceptions reach the fuzzer as findings.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  char name[] = "/tmp/surfkit-fuzz-XXXXXX";
  const int fd = mkstemp(name);
  if (fd < 0)
    return 0;
  const bool written = ::write(fd, data, size) == static_cast<ssize_t>(size);
  ::close(fd);
  if (written) {
    // mkstemp needs its X characters at the end of the name, so the extension is added by renaming
    // afterwards.
    const std::string file = std::string(name) + ".bin";
    std::rename(name, file.c_str());
    QRNBinaryStream in(name, "bin", true, false);
    try {
      // At most 64 reads; a byte of 9 leaves 2 and reads a point.
      for (int step = 0; step < 64 && in.is_open(); ++step) {
        switch (static_cast<unsigned char>(in.readChar()) % 7) {
          case 0: in.readInt(); break;
          case 1: in.readDouble(); break;
          case 2: in.readPoint(); break;
          case 3: in.readString(); break;
          case 4: {
            char buffer[8];
            in.readCString(buffer, sizeof buffer);
            break;
          }
          case 5: {
            char buffer[5];
            in.readBytes(buffer, sizeof buffer);
            break;
          }
          default: in.readChar(); break;
        }
      }
    } catch (const QRNIOException&) {
    }
    in.close();
    std::remove(file.c_str());
  } else {
    std::remove(name);
  }
  return 0;
}
