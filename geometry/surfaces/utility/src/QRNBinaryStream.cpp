#include <SurfKit/QRNBinaryStream.h>
#include <SurfKit/TextHelpers.h>

#include <cstring>
#include <memory>
#include <new>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the binary encoding is little-endian, written natively");
static_assert(sizeof(int) == 4 && sizeof(double) == 8, "the binary encoding needs 4-byte ints and 8-byte doubles");

QRNBinaryStream::QRNBinaryStream(const char* name, const char* extension, bool read, bool write)
{
  open(name, extension, read, write);
}

QRNBinaryStream::~QRNBinaryStream()
{
  clear();
  if (is_open())
    std::fstream::close();
}

bool QRNBinaryStream::open(const char* name, const char* extension, bool read, bool write)
{
  const std::string file = withExtension(name, extension);
  clear();
  if (is_open())
    std::fstream::close();
  std::ios_base::openmode mode = std::ios_base::binary;
  if (read)
    mode |= std::ios_base::in;
  if (write)
    mode |= std::ios_base::out;
  if (!read && !write)
    return false;
  if (write && !read)
    mode |= std::ios_base::trunc;
  std::fstream::open(file, mode);
  return is_open();
}

void QRNBinaryStream::close()
{
  clear();
  if (is_open())
    std::fstream::close();
}

template <typename T>
T QRNBinaryStream::readFixed()
{
  if (eof())
    throw QRNIOException(1);
  T value{};
  read(reinterpret_cast<char*>(&value), sizeof value);
  if (fail() || bad())
    throw QRNIOException(2);
  return value;
}

char QRNBinaryStream::readChar()
{
  return readFixed<char>();
}

int QRNBinaryStream::readInt()
{
  return readFixed<int>();
}

double QRNBinaryStream::readDouble()
{
  return readFixed<double>();
}

QRNReal3D QRNBinaryStream::readPoint()
{
  if (eof())
    throw QRNIOException(1);
  double xyz[3] = {0.0, 0.0, 0.0};
  read(reinterpret_cast<char*>(xyz), sizeof xyz);
  if (fail() || bad())
    throw QRNIOException(2);
  return QRNReal3D(xyz[0], xyz[1], xyz[2]);
}

void QRNBinaryStream::checkRead()
{
  if (eof())
    throw QRNIOException(1);
  if (fail() || bad())
    throw QRNIOException(2);
}

void QRNBinaryStream::readCString(char* buffer, int capacity)
{
  // Always zero-terminated for a capacity of at least 1, even when the read fails.
  getline(buffer, capacity, '\0');
  checkRead();
}

std::string QRNBinaryStream::readString()
{
  const int length = readInt();
  if (length < 0)
    throw QRNIOException(2);
  // Never more than the file still holds: a stored length is not trusted.
  long long room = length;
  const std::streampos here = tellg();
  if (here != std::streampos(-1)) {
    seekg(0, std::ios_base::end);
    const std::streampos end = tellg();
    seekg(here);
    if (end != std::streampos(-1) && end - here < room)
      room = end - here;
  }
  std::unique_ptr<char[]> buffer;
  try {
    buffer.reset(new char[static_cast<std::size_t>(room) + 1]());
  } catch (const std::bad_alloc&) {
    throw QRNIOException(3);
  }
  readCString(buffer.get(), static_cast<int>(room) + 1);
  return std::string(buffer.get());
}

void QRNBinaryStream::readBytes(void* buffer, int count)
{
  read(static_cast<char*>(buffer), count > 0 ? count : 0);
  checkRead();
}

void QRNBinaryStream::writeRaw(const void* bytes, std::streamsize count)
{
  write(static_cast<const char*>(bytes), count);
  if (fail() || bad())
    throw QRNIOException(4);
}

void QRNBinaryStream::writeChar(char value)
{
  writeRaw(&value, 1);
}

void QRNBinaryStream::writeInt(int value)
{
  writeRaw(&value, sizeof value);
}

void QRNBinaryStream::writeDouble(double value)
{
  writeRaw(&value, sizeof value);
}

void QRNBinaryStream::writePoint(const QRNReal3D& value)
{
  const double xyz[3] = {value.x, value.y, value.z};
  writeRaw(xyz, sizeof xyz);
}

void QRNBinaryStream::writeCString(const char* text)
{
  writeRaw(text, static_cast<std::streamsize>(std::strlen(text)) + 1);
}

void QRNBinaryStream::writeString(const std::string& text)
{
  writeInt(static_cast<int>(text.size()));
  writeCString(text.c_str());
}

void QRNBinaryStream::writeBytes(const void* bytes, int count)
{
  writeRaw(bytes, count > 0 ? count : 0);
}
