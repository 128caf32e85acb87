/*
 * Carries an error message and a stack trace, with the message held as narrow text. Wide text is
 * encoded to UTF-8 on the way in and decoded on the way out, so narrow text passed in should be
 * UTF-8 too if it is to survive getMessageW.
 */
#include <Basics/Exception.h>
#include <Basics/FileUtility.h>
#include <Basics/Utility.h>

namespace QRN {
namespace EXCEPTION {

Exception::Exception() = default;

Exception::Exception(const std::string& text) : message(text) {}

Exception::Exception(const std::wstring& text) : message(FileUtility::utf8_encode(text)) {}

Exception::Exception(const Exception& other)
  : std::exception(other), stackTrace(other.stackTrace), message(other.message)
{
}

Exception& Exception::operator=(const Exception& other)
{
  std::exception::operator=(other);
  stackTrace = other.stackTrace;
  message = other.message;
  return *this;
}

Exception::~Exception() = default;

// The pointer refers to the stored message and is valid until that changes or the exception is
// destroyed.
const char* Exception::what() const noexcept
{
  return message.c_str();
}

const std::string& Exception::getStackTrace() const
{
  return stackTrace;
}

const std::string& Exception::getMessage() const
{
  return message;
}

const std::wstring Exception::getMessageW() const
{
  return FileUtility::utf8_decode(message);
}

void Exception::setMessage(const std::wstring& text)
{
  message = FileUtility::utf8_encode(text);
}

void Exception::setMessage(const std::string& text)
{
  message = text;
}

std::wstring Exception::getMessage(const std::exception& exception)
{
  // The cast picks the UTF-8 decoding for this class; other exceptions have their what() text
  // widened by Utility, with null treated as empty.
  if (const Exception* own = dynamic_cast<const Exception*>(&exception))
    return own->getMessageW();
  const char* text = exception.what();
  return Utility::stringToWString(text != nullptr ? text : "");
}

}  // namespace EXCEPTION
}  // namespace QRN
