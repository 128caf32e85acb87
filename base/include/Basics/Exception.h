#pragma once
// The exception base of the geometric and GIS libraries. The message is stored
// as UTF-8 and offered narrow and wide. The stack-trace text is carried but never
// filled by any operation: every exception of this family has an empty one.

#include <Basics/BasicsExport.h>

#include <exception>
#include <string>

namespace QRN {
namespace EXCEPTION {

class BASICS_EXPORT Exception : public std::exception
{
public:
  Exception();
  // The bytes are kept as they are (taken to be UTF-8).
  explicit Exception(const std::string& message);
  explicit Exception(const std::wstring& message);
  Exception(const Exception& other);
  Exception& operator=(const Exception& other);
  ~Exception() override;

  // The UTF-8 message; never null, valid while the message is not replaced.
  const char* what() const noexcept override;
  virtual const std::string& getStackTrace() const;
  virtual const std::string& getMessage() const;
  virtual const std::wstring getMessageW() const;
  virtual void setMessage(const std::wstring& message);
  virtual void setMessage(const std::string& message);

  // The wide message of any exception: getMessageW for this family, otherwise
  // each byte of what() as one character (no UTF-8 decoding).
  static std::wstring getMessage(const std::exception& exception);

private:
  std::string stackTrace;
  std::string message;
};

}  // namespace EXCEPTION
}  // namespace QRN
