#pragma once
// The failure of a binary stream operation: 1 end of file, 2 a failed read,
// 3 a string buffer that could not be allocated, 4 a failed write. Thrown and
// caught by value; the message is empty when a stream raises it.

#include <cstdint>
#include <string>

struct QRNIOException
{
  std::int32_t code = 0;
  std::string message;

  QRNIOException() = default;
  explicit QRNIOException(std::int32_t failure, std::string text = std::string())
      : code(failure), message(std::move(text))
  {
  }
};
