#pragma once
// log4cxx's HTML layout with a UTF-8 declaration after the page header.

#include <log4cxx/htmllayout.h>

namespace QRN {
namespace Lumeno {

class Utf8HtmlLayout : public log4cxx::HTMLLayout
{
public:
  void appendHeader(log4cxx::LogString& output, log4cxx::helpers::Pool& pool) override;
};

}  // namespace Lumeno
}  // namespace QRN
