/*
 * Puts a stream into general number notation with six significant digits and sends it the HTML
 * markup for points, lists and matrices.
 */
#include <SurfKit/HtmlTable.h>

#include <SurfKit/HtmlTag.h>

std::ostream& htmlTable(std::ostream& out)
{
  out.unsetf(std::ios_base::floatfield);
  out.precision(6);
  out << HtmlTag::forPoints("", " ", "") << HtmlTag::forLists("", "<br />", "<br />")
      << HtmlTag::forMatrices("<table border=\"1\"><tr><td>", "</td><td>", "</td></tr><tr><td>",
                              "</td></tr></table>");
  return out;
}
