#include "Utf8HtmlLayout.h"

namespace QRN {
namespace Lumeno {

void Utf8HtmlLayout::appendHeader(log4cxx::LogString& output, log4cxx::helpers::Pool& pool)
{
  log4cxx::HTMLLayout::appendHeader(output, pool);
  output.append(LOG4CXX_STR("<meta http-equiv='Content-Type' content='text/html; charset=utf8' />"));
}

}  // namespace Lumeno
}  // namespace QRN
