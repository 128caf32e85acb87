/*
 * Writes and reads the lines of text records through printC and scanC, which hold the C locale for
 * the one call. Readers compare the number of conversions with the expected one; those for points,
 * pairs, triples, lists and frames fill a local value first, so a failure leaves the caller's
 * value untouched. The file position may have moved by then, so retrying a line needs a seek back.
 */
#include <SurfKit/RecordGrammar.h>

#include "RecordFrame.h"

#include <Basics/CLocaleScope.h>
#include <SurfKit/Rotations.h>

#include <cstdarg>

namespace RecordGrammar {

namespace {

// Room for the largest count a line may announce: each element takes at least
// two characters, so a count beyond the file's remaining bytes is a lie.
bool plausibleCount(std::FILE* file, int count)
{
  // A negative count would become a huge size in the list readers' casts.
  if (count < 0)
    return false;
  const long here = std::ftell(file);
  // A stream that cannot tell or seek its position is not measured: the count is accepted, and the
  // element loop has to find the shortage.
  if (here < 0 || std::fseek(file, 0, SEEK_END) != 0)
    return true;
  const long end = std::ftell(file);
  std::fseek(file, here, SEEK_SET);
  // With 40 bytes left at most 20 elements pass; the wide type keeps count * 2 from overflowing.
  return end < 0 || static_cast<long long>(count) * 2 <= static_cast<long long>(end - here);
}

}  // namespace

int printC(std::FILE* file, const char* format, ...)
{
  // In a comma locale the pair 0.5 and 2 would be written as 0,5,2 and read back as 0 and 5.
  const QRN::CLocaleScope scope;
  va_list args;
  va_start(args, format);
  const int result = std::vfprintf(file, format, args);
  va_end(args);
  return result;
}

int scanC(std::FILE* file, const char* format, ...)
{
  const QRN::CLocaleScope scope;
  va_list args;
  va_start(args, format);
  const int result = std::vfscanf(file, format, args);
  va_end(args);
  return result;
}

void writeKeyword(std::FILE* file, const char* keyword)
{
  printC(file, "\t%s\n", keyword);
}

void writeCount(std::FILE* file, int count)
{
  printC(file, "\t%d\n", count);
}

bool readCount(std::FILE* file, int& count)
{
  return scanC(file, "\t%d\n", &count) == 1;
}

void writeCounts(std::FILE* file, int first, int second)
{
  printC(file, "\t%d %d\n", first, second);
}

bool readCounts(std::FILE* file, int& first, int& second)
{
  char separator;
  return scanC(file, "\t%d%c%d\n", &first, &separator, &second) == 3;
}

void writePoint(std::FILE* file, const QRNReal3D& p)
{
  printC(file, "\t(%.30g,%.30g,%.30g)\n", p.x, p.y, p.z);
}

bool readPoint(std::FILE* file, QRNReal3D& p)
{
  char c[4];
  QRNReal3D read;
  if (scanC(file, "\t%c%lf%c%lf%c%lf%c\n", &c[0], &read.x, &c[1], &read.y, &c[2], &read.z, &c[3]) != 7)
    return false;
  p = read;
  return true;
}

void writePair(std::FILE* file, double a, double b)
{
  printC(file, "\t%.30g,%.30g\n", a, b);
}

bool readPair(std::FILE* file, double& a, double& b)
{
  char c;
  double x, y;
  if (scanC(file, "\t%lf%c%lf\n", &x, &c, &y) != 3)
    return false;
  a = x;
  b = y;
  return true;
}

void writeTriple(std::FILE* file, const QRNReal3D& v)
{
  printC(file, "\t%.30g,%.30g,%.30g\n", v.x, v.y, v.z);
}

bool readTriple(std::FILE* file, QRNReal3D& v)
{
  char c[2];
  QRNReal3D read;
  if (scanC(file, "\t%lf%c%lf%c%lf\n", &read.x, &c[0], &read.y, &c[1], &read.z) != 5)
    return false;
  v = read;
  return true;
}

void writePointList(std::FILE* file, const std::vector<QRNReal3D>& points)
{
  printC(file, "\t");
  for (const QRNReal3D& p : points)
    printC(file, "(%.30g,%.30g,%.30g) ", p.x, p.y, p.z);
  printC(file, "\n");
}

bool readPointList(std::FILE* file, int count, std::vector<QRNReal3D>& points)
{
  if (!plausibleCount(file, count))
    return false;
  // The point format starts with %c, which does not skip white space; a tab left here would be
  // taken for the parenthesis and the number after it would not match.
  scanC(file, "\t");
  std::vector<QRNReal3D> read(static_cast<std::size_t>(count));
  for (QRNReal3D& p : read) {
    char c[5];
    // The eighth conversion takes the blank after the closing parenthesis; left there, it would be
    // read as the next point's opening one.
    if (scanC(file, "%c%lf%c%lf%c%lf%c%c", &c[0], &p.x, &c[1], &p.y, &c[2], &p.z, &c[3], &c[4]) != 8)
      return false;
  }
  scanC(file, "\n");
  points.swap(read);
  return true;
}

void writeNumberList(std::FILE* file, const std::vector<double>& values)
{
  printC(file, "\t");
  for (const double v : values)
    printC(file, "%.30g ", v);
  printC(file, "\n");
}

bool readNumberList(std::FILE* file, int count, std::vector<double>& values)
{
  if (!plausibleCount(file, count))
    return false;
  scanC(file, "\t");
  std::vector<double> read(static_cast<std::size_t>(count));
  for (double& v : read) {
    char c;
    // A number needs one character after it, so one that ends the file directly is rejected.
    if (scanC(file, "%lf%c", &v, &c) != 2)
      return false;
  }
  scanC(file, "\n");
  values.swap(read);
  return true;
}

void writeFrame(std::FILE* file, const QRNMatrix3D& frame)
{
  for (int r = 0; r < 3; ++r)
    RecordGrammar::writeTriple(file, QRNReal3D(frame(r, 0), frame(r, 1), frame(r, 2)));
}

bool readFrame(std::FILE* file, QRNMatrix3D& frame)
{
  QRNMatrix3D read;
  for (int r = 0; r < 3; ++r) {
    QRNReal3D row;
    if (!RecordGrammar::readTriple(file, row))
      return false;
    for (int c = 0; c < 3; ++c)
      read(r, c) = row[c];
  }
  // Rows from a file can have any length or angle, so they are corrected before the caller's frame
  // is replaced.
  orthonormalize(read);
  frame = read;
  return true;
}

}  // namespace RecordGrammar
