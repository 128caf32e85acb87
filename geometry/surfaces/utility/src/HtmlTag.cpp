#include <SurfKit/HtmlTag.h>

const int HtmlTag::pointKind = std::ios_base::xalloc();
const int HtmlTag::listKind = std::ios_base::xalloc();
const int HtmlTag::matrixKind = std::ios_base::xalloc();

HtmlTag::HtmlTag(int kind, const std::string& opening, const std::string& separator, const std::string& closing)
    : m_kind(kind), m_texts{opening, separator, closing, std::string()}
{
}

HtmlTag::HtmlTag(int kind, const std::string& t0, const std::string& t1, const std::string& t2,
                 const std::string& t3)
    : m_kind(kind), m_texts{t0, t1, t2, t3}
{
}

HtmlTag HtmlTag::forPoints(const std::string& opening, const std::string& separator, const std::string& closing)
{
  return HtmlTag(pointKind, opening, separator, closing);
}

HtmlTag HtmlTag::forLists(const std::string& opening, const std::string& separator, const std::string& closing)
{
  return HtmlTag(listKind, opening, separator, closing);
}

HtmlTag HtmlTag::forMatrices(const std::string& opening, const std::string& columnSeparator,
                             const std::string& rowSeparator, const std::string& closing)
{
  return HtmlTag(matrixKind, opening, columnSeparator, rowSeparator, closing);
}

const HtmlTag& HtmlTag::current(std::ios_base& stream, int kind)
{
  const bool known = kind == pointKind || kind == listKind || kind == matrixKind;
  if (known)
    if (const auto* own = static_cast<const HtmlTag*>(stream.pword(kind)))
      return *own;
  // Function-local statics: the first use from two threads at once is safe.
  static const HtmlTag points(pointKind, "", " ", "");
  static const HtmlTag lists(listKind, "(", ",", ")");
  static const HtmlTag matrices(matrixKind, "", ",", "\n", "");
  if (kind == pointKind)
    return points;
  if (kind == listKind)
    return lists;
  return matrices;
}

void HtmlTag::streamEvent(std::ios_base::event event, std::ios_base& stream, int kind)
{
  void*& slot = stream.pword(kind);
  if (event == std::ios_base::erase_event) {
    delete static_cast<HtmlTag*>(slot);
    slot = nullptr;
  } else if (event == std::ios_base::copyfmt_event) {
    // The slot holds the other stream's pointer: this stream gets its own copy.
    if (slot)
      slot = new HtmlTag(*static_cast<const HtmlTag*>(slot));
  }
}

std::ostream& operator<<(std::ostream& out, const HtmlTag& tag)
{
  const int kind = tag.m_kind;
  if (kind != HtmlTag::pointKind && kind != HtmlTag::listKind && kind != HtmlTag::matrixKind)
    return out;
  void*& slot = out.pword(kind);
  if (slot) {
    *static_cast<HtmlTag*>(slot) = tag;
  } else {
    slot = new HtmlTag(tag);
    out.register_callback(&HtmlTag::streamEvent, kind);
  }
  return out;
}

std::ostream& operator<<(std::ostream& out, const QRNReal2D& p)
{
  const HtmlTag& t = HtmlTag::current(out, HtmlTag::pointKind);
  return out << t.text(0) << p.x << t.text(1) << p.y << t.text(2);
}

std::ostream& operator<<(std::ostream& out, const QRNReal3D& p)
{
  const HtmlTag& t = HtmlTag::current(out, HtmlTag::pointKind);
  return out << t.text(0) << p.x << t.text(1) << p.y << t.text(1) << p.z << t.text(2);
}

std::ostream& writeHtmlInfo(std::ostream& out, const QRNMatrix& m)
{
  const HtmlTag& t = HtmlTag::current(out, HtmlTag::matrixKind);
  out << t.text(0);
  if (m.getRowCount() > 0 && m.getColumnCount() > 0)
    for (int r = 0; r < m.getRowCount(); ++r) {
      if (r > 0)
        out << t.text(2);
      for (int c = 0; c < m.getColumnCount(); ++c) {
        if (c > 0)
          out << t.text(1);
        out << m(r, c);
      }
    }
  return out << t.text(3);
}

std::ostream& operator<<(std::ostream& out, const QRNMatrix3D& m)
{
  const HtmlTag& t = HtmlTag::current(out, HtmlTag::matrixKind);
  out << t.text(0);
  for (int r = 0; r < 3; ++r) {
    if (r > 0)
      out << t.text(2);
    for (int c = 0; c < 3; ++c) {
      if (c > 0)
        out << t.text(1);
      out << m.m[r * 3 + c];
    }
  }
  return out << t.text(3);
}

namespace {

template <typename T>
std::ostream& writeList(std::ostream& out, const std::vector<T>& values)
{
  const HtmlTag& t = HtmlTag::current(out, HtmlTag::listKind);
  out << t.text(0);
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0)
      out << t.text(1);
    out << values[i];
  }
  return out << t.text(2);
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const std::vector<int>& values)
{
  return writeList(out, values);
}

std::ostream& operator<<(std::ostream& out, const std::vector<double>& values)
{
  return writeList(out, values);
}

std::ostream& operator<<(std::ostream& out, const std::vector<QRNReal2D>& points)
{
  return writeList(out, points);
}

std::ostream& operator<<(std::ostream& out, const std::vector<QRNReal3D>& points)
{
  return writeList(out, points);
}

std::ostream& operator<<(std::ostream& out, const QRNTensor<QRNReal3D, 2>& net)
{
  const HtmlTag& t = HtmlTag::current(out, HtmlTag::matrixKind);
  out << t.text(0);
  const int rows = net.size(0), columns = net.size(1);
  if (rows > 0 && columns > 0)
    for (int i = 0; i < rows; ++i) {
      if (i > 0)
        out << t.text(2);
      for (int j = 0; j < columns; ++j) {
        if (j > 0)
          out << t.text(1);
        out << net.data()[static_cast<long long>(i) * columns + j];
      }
    }
  return out << t.text(3);
}
