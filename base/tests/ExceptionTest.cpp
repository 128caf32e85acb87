/*
 * Checks how the exception base class stores its message as bytes, converts it to and from wide
 * text, and behaves when copied, assigned or caught as std::exception. The static getMessage is
 * tried on foreign exceptions and on a derived class, since it treats their texts differently.
 */
#include <Basics/Exception.h>
#include <Basics/ThreadExitException.h>

#include <gtest/gtest.h>

#include <stdexcept>

using QRN::EXCEPTION::Exception;

namespace {

// A library's own exception, derived the way the other libraries derive theirs.
class KernelError : public Exception
{
public:
  explicit KernelError(const std::wstring& message) : Exception(message) {}
};

}  // namespace

TEST(Exception, DefaultIsEmpty)
{
  const Exception e;
  EXPECT_STREQ(e.what(), "");
  EXPECT_EQ(e.getMessage(), "");
  EXPECT_EQ(e.getStackTrace(), "");
  EXPECT_EQ(e.getMessageW(), L"");
}

TEST(Exception, WideMessageIsStoredAsUtf8)
{
  // Mixes characters that take two, three and four bytes in UTF-8.
  const std::wstring text = L"Gr\u00f6\u00dfe \u6771 \U0001F600";
  const Exception e(text);
  // The literal is split before the "e" because a hex escape takes in every hex digit that follows
  // it.
  EXPECT_STREQ(e.what(), "Gr\xC3\xB6\xC3\x9F" "e \xE6\x9D\xB1 \xF0\x9F\x98\x80");
  EXPECT_EQ(e.getMessageW(), text);
}

TEST(Exception, NarrowMessageIsKeptByteForByte)
{
  // FF cannot occur in UTF-8. The stored bytes stay untouched, and the wide form shows U+FFFD in
  // its place.
  const Exception e(std::string("bad \xFF byte"));
  EXPECT_STREQ(e.what(), "bad \xFF byte");
  EXPECT_EQ(e.getMessageW(), L"bad \uFFFD byte");
}

TEST(Exception, SetMessageCopyAndAssignment)
{
  Exception e(std::string("first"));
  e.setMessage(L"zw\u00f6lf");
  EXPECT_STREQ(e.what(), "zw\xC3\xB6lf");
  EXPECT_EQ(e.getMessageW(), L"zw\u00f6lf");
  e.setMessage(std::string("raw"));
  EXPECT_EQ(e.getMessage(), "raw");
  EXPECT_EQ(e.getStackTrace(), "");

  const Exception copy(e);
  EXPECT_EQ(copy.getMessage(), "raw");
  Exception assigned(std::string("other"));
  assigned = e;
  EXPECT_EQ(assigned.getMessage(), "raw");
  EXPECT_EQ(assigned.getStackTrace(), e.getStackTrace());
  e.setMessage(std::string("changed"));
  // The copy was made before the change and must own its text.
  EXPECT_EQ(copy.getMessage(), "raw");
}

TEST(Exception, StaticGetMessageOfAnyException)
{
  EXPECT_EQ(Exception::getMessage(std::runtime_error("abc")), L"abc");
  // Foreign texts are widened byte by byte, not decoded.
  EXPECT_EQ(Exception::getMessage(std::runtime_error("\xC3\xA9")), L"\u00c3\u00a9");
  const KernelError kernel(L"Invalid geometric object \u00e9");
  EXPECT_EQ(Exception::getMessage(kernel), L"Invalid geometric object \u00e9");
  // The dynamic type decides, not the type of the reference: treated as foreign, the last
  // character would come out as two.
  const std::exception& base = kernel;
  EXPECT_EQ(Exception::getMessage(base), L"Invalid geometric object \u00e9");
}

TEST(Exception, FamilyIsCaughtAsStdExceptionAndHasNoTrace)
{
  try {
    throw KernelError(L"Incompatible geometry");
  } catch (const std::exception& e) {
    // Catching by reference keeps the derived type, which the dynamic_cast below depends on; it
    // throws if the cast fails.
    EXPECT_STREQ(e.what(), "Incompatible geometry");
    EXPECT_EQ(dynamic_cast<const Exception&>(e).getStackTrace(), "");
  }
  const QRN::Threads::ThreadExitException exit;
  EXPECT_EQ(exit.getMessage(), "");
  EXPECT_EQ(exit.getStackTrace(), "");
}
