#pragma once
// Per-stream delimiter texts of the point, list and matrix writers. Inserting
// an HtmlTag into a stream installs (or overwrites) the stream's own copy for
// that kind; a stream without one uses the process-wide default of the kind.

#include <SurfKit/QRNMatrix.h>
#include <SurfKit/QRNReal2D.h>
#include <SurfKit/QRNReal3D.h>
#include <SurfKit/QRNTensor.h>
#include <SurfKit/SurfKitExport.h>

#include <ios>
#include <ostream>
#include <string>
#include <vector>

class SURFKIT_EXPORT HtmlTag
{
public:
  // Per-stream storage indices, taken at start-up in this order.
  static const int pointKind;
  static const int listKind;
  static const int matrixKind;

  // Points and lists: opening, separator, closing.
  HtmlTag(int kind, const std::string& opening, const std::string& separator, const std::string& closing);
  // Matrices: opening, column separator, row separator, closing.
  HtmlTag(int kind, const std::string& t0, const std::string& t1, const std::string& t2, const std::string& t3);

  static HtmlTag forPoints(const std::string& opening, const std::string& separator, const std::string& closing);
  static HtmlTag forLists(const std::string& opening, const std::string& separator, const std::string& closing);
  static HtmlTag forMatrices(const std::string& opening, const std::string& columnSeparator,
                             const std::string& rowSeparator, const std::string& closing);

  // The stream's record of the kind, or the default record (the matrix default
  // for any index other than the point and list kinds).
  static const HtmlTag& current(std::ios_base& stream, int kind);
  // Frees a stream's copy on erase and deep-copies it on copyfmt.
  static void streamEvent(std::ios_base::event event, std::ios_base& stream, int kind);

  int kind() const { return m_kind; }
  const std::string& text(int i) const { return m_texts[i]; }

private:
  friend SURFKIT_EXPORT std::ostream& operator<<(std::ostream& out, const HtmlTag& tag);

  int m_kind;
  std::string m_texts[4];
};

// Installs the record in the stream; a record of an unknown kind is ignored.
SURFKIT_EXPORT std::ostream& operator<<(std::ostream& out, const HtmlTag& tag);

SURFKIT_EXPORT std::ostream& operator<<(std::ostream& out, const QRNReal2D& p);
SURFKIT_EXPORT std::ostream& operator<<(std::ostream& out, const QRNReal3D& p);
SURFKIT_EXPORT std::ostream& writeHtmlInfo(std::ostream& out, const QRNMatrix& m);
SURFKIT_EXPORT std::ostream& operator<<(std::ostream& out, const QRNMatrix3D& m);
SURFKIT_EXPORT std::ostream& operator<<(std::ostream& out, const std::vector<int>& values);
SURFKIT_EXPORT std::ostream& operator<<(std::ostream& out, const std::vector<double>& values);
SURFKIT_EXPORT std::ostream& operator<<(std::ostream& out, const std::vector<QRNReal2D>& points);
SURFKIT_EXPORT std::ostream& operator<<(std::ostream& out, const std::vector<QRNReal3D>& points);
SURFKIT_EXPORT std::ostream& operator<<(std::ostream& out, const QRNTensor<QRNReal3D, 2>& net);
