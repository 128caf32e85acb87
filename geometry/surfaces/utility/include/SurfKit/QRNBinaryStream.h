#pragma once
// A binary file stream with typed little-endian reads and writes; every failure
// raises a QRNIOException with its code. Files are untrusted: a stored string
// length is checked against the bytes the file still holds before any buffer
// is allocated.

#include <SurfKit/QRNIOException.h>
#include <SurfKit/QRNReal3D.h>
#include <SurfKit/SurfKitExport.h>

#include <fstream>
#include <string>

class SURFKIT_EXPORT QRNBinaryStream : public std::fstream
{
public:
  QRNBinaryStream() = default;
  // Opens as `open` does; callers test the stream.
  QRNBinaryStream(const char* name, const char* extension, bool read, bool write);
  ~QRNBinaryStream() override;

  // withExtension(name, extension), opened for reading and writing (the file
  // must exist), reading or writing (created or truncated); neither flag opens
  // nothing. Returns whether a file is open.
  bool open(const char* name, const char* extension, bool read, bool write);
  void close();

  char readChar();
  int readInt();
  double readDouble();
  QRNReal3D readPoint();
  // Up to capacity - 1 characters and a terminating zero in `buffer`.
  void readCString(char* buffer, int capacity);
  std::string readString();
  void readBytes(void* buffer, int count);

  void writeChar(char value);
  void writeInt(int value);
  void writeDouble(double value);
  void writePoint(const QRNReal3D& value);
  void writeCString(const char* text);
  void writeString(const std::string& text);
  void writeBytes(const void* bytes, int count);

private:
  template <typename T>
  T readFixed();
  void writeRaw(const void* bytes, std::streamsize count);
  void checkRead();
};
