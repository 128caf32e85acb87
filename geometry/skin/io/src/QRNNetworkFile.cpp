// The networks file: a version line, one ".NET_DEF:" block per network, an
// end line. Keywords are matched in capitals by their first characters;
// numbers are written with 17 significant digits so that a file read back
// keeps every value (the readers scan whitespace-separated numbers, so
// files written with six decimals read alike).

#include <SkinForge/QRNNetwork.h>

#include "ExchangeFiles.h"

#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinInterfaces.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

namespace {

constexpr const char* kNotValid = "Configuration file not valid!";
constexpr const char* kBadVersion = "Invalid version number!";

using FilePtr = ExchangeFiles::InputFile;

// One line of at most 1023 characters (a longer one loses the rest), as
// read and in capitals. False at the end of the file.
struct Line
{
  // The text as read, for names and numbers, whose letter case must survive; the capitals copy
  // serves keyword matching.
  char raw[1024];
  char upper[1024];

  bool read(std::FILE* file)
  {
    if (!file || !std::fgets(raw, sizeof raw, file))
      return false;
    const std::size_t n = std::strlen(raw);
    // No line feed at the end means either a line longer than the buffer or a last line without
    // one. The rest is consumed, so that the next read starts on a new line and not in the middle
    // of this one.
    if (n > 0 && raw[n - 1] != '\n') {
      int c;
      while ((c = std::fgetc(file)) != EOF && c != '\n') {
      }
    }
    // Runs to n inclusive so that the terminating zero is copied too. Just a to z are changed,
    // whatever the locale.
    for (std::size_t i = 0; i <= n; ++i) {
      const char c = raw[i];
      upper[i] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return true;
  }
  // The mark must stand in the first column. A blank line is not a comment, so it reaches the
  // callers, which reject it as an unknown keyword.
  bool isComment() const { return raw[0] == '!' || raw[0] == '*'; }
  // The keyword itself must be given in capitals. Text after it is ignored, so a longer word with
  // the same beginning also matches.
  bool startsWith(const char* keyword) const { return std::strncmp(upper, keyword, std::strlen(keyword)) == 0; }
};

// The next line that is not a comment.
bool readKeywordLine(std::FILE* file, Line& line)
{
  while (line.read(file))
    if (!line.isComment())
      return true;
  return false;
}

// A whole decimal integer at the start of `text` (after blanks).
bool parseInt(const char* text, long& value)
{
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it, so an old error would otherwise make a
  // good number fail.
  errno = 0;
  value = std::strtol(text, &end, 10);
  return end != text && errno == 0;
}

// Up to `most` numbers after the keyword, with '(', ')' and ',' as blanks.
int parseValues(const Line& line, const char* keyword, double* out, int most)
{
  // The caller must have matched the keyword first, which ensures the line is long enough to skip
  // it. The copy fits because both buffers have the same size.
  char text[1024];
  std::strcpy(text, line.raw + std::strlen(keyword));
  for (char* c = text; *c; ++c)
    if (*c == '(' || *c == ')' || *c == ',')
      *c = ' ';
  int n = 0;
  const char* p = text;
  // Stops at the first text that is not a number. "...VALUES:  1  2  0.5 2.25 (50,0)" gives 1, 2,
  // 0.5, 2.25, 50, 0 and returns 6.
  while (n < most) {
    char* end = nullptr;
    const double v = std::strtod(p, &end);
    if (end == p)
      break;
    out[n++] = v;
    p = end;
  }
  return n;
}

// Row and column of a values line, 1-based, both within 1..n.
bool validIndices(double i, double j, int n)
{
  // Tested as doubles, before the callers convert to int: a fraction, an infinity or a NaN fails
  // here, and so does an index beyond the port count.
  return i >= 1 && j >= 1 && i <= n && j <= n && i == std::floor(i) && j == std::floor(j);
}

}  // namespace

int QRNNetwork::readNtwFileVersion(std::FILE* file)
{
  Line line;
  // Read without skipping comments, so the version has to be the very first line of the file.
  if (!line.read(file))
    return -1;
  std::size_t n = std::strlen(line.upper);
  while (n > 0 && (line.upper[n - 1] == ' ' || line.upper[n - 1] == '\t' || line.upper[n - 1] == '\n' ||
                   line.upper[n - 1] == '\r'))
    line.upper[--n] = '\0';
  if (std::strncmp(line.upper, ">NETWORKS FILE: V.2.0", 21) == 0)
    return 2;
  if (std::strncmp(line.upper, ">NETWORKS FILE: V.1.0", 21) == 0)
    return 1;
  return -1;
}

// Reads one block, from after its ".NET_DEF:" line to its end mark, and hands each section to its
// own reader. Reaching the end of the file first is a failure. Fields set before a failure keep
// their new values.
bool QRNNetwork::readNetworkDefinition(std::FILE* file)
{
  Line line;
  while (readKeywordLine(file, line)) {
    if (line.startsWith("..NET_NAME:")) {
      char word[1024] = "";
      // The first word is the keyword and the second the name, so a name ends at its first blank;
      // a missing one gives an empty name.
      name = std::sscanf(line.raw, "%*s %1023s", word) == 1 ? word : "";
    } else if (line.startsWith("..PORTS_NUMBER: ")) {
      long n = 0;
      // The count sizes n ports and n x n records: bounded before allocating.
      if (!parseInt(line.raw + std::strlen("..PORTS_NUMBER: "), n) || n < 0 || n > kMostPorts) {
        QRNSkin::Message(kNotValid, QRNSkin::Notice);
        return false;
      }
      // Has to come before the connection and values sections, which check their port numbers
      // against it. It also discards ports and records read earlier in the block.
      numPorts = static_cast<std::int32_t>(n);
      ports.assign(static_cast<std::size_t>(n), QRNNetworkPort());
      // Ports start as floating; readConnectionData clears the mark for those that a connection
      // section names.
      for (QRNNetworkPort& p : ports)
        p.floating = true;
      matrix.clear();
    } else if (line.startsWith("..NET_CONNECTION_DEF")) {
      if (!readConnectionData(file)) {
        QRNSkin::Message(kNotValid, QRNSkin::Notice);
        return false;
      }
    } else if (line.startsWith("..NET_PARAMETER_DEF")) {
      if (!readTLParameters(file)) {
        QRNSkin::Message(kNotValid, QRNSkin::Notice);
        return false;
      }
    } else if (line.startsWith("..NET_YMATRIX_DEF")) {
      if (!readYParameters(file)) {
        QRNSkin::Message(kNotValid, QRNSkin::Notice);
        return false;
      }
      y = true;
    } else if (line.startsWith(".END_OF_NET_DEF")) {
      return true;
    } else {
      QRNSkin::Message(kNotValid, QRNSkin::Notice);
      return false;
    }
  }
  return false;
}

bool QRNNetwork::readConnectionData(std::FILE* file)
{
  Line line;
  // The port that the following segment and node lines belong to; 0 means none named yet, and such
  // a line is then refused.
  long current = 0;
  while (readKeywordLine(file, line)) {
    if (line.startsWith("...PORT NUMBER: ")) {
      long p = 0;
      // The two skipped words are "...PORT" and "NUMBER:".
      if (std::sscanf(line.raw, "%*s %*s %ld", &p) != 1)
        return false;
      if (p < 1 || p > numPorts || static_cast<std::size_t>(p) > ports.size()) {
        const std::string text = "Invalid port number " + std::to_string(p);
        QRNSkin::Message(text.c_str(), QRNSkin::Notice);
        return false;
      }
      current = p;
      ports[current - 1].floating = false;
      if (current == 1)
        firstPortConnected = true;
    } else if (line.startsWith("...GROUP NUMBER:")) {
    } else if (line.startsWith("...SEGM NUMBER:") || line.startsWith("...NODE NUMBER:")) {
      const bool segment = line.startsWith("...SEGM");
      long value = 0;
      // The two keywords have the same length, so one offset serves both. The range is set for the
      // value less one, as the file counts from 1 and the port from 0: file segment 5 is stored as
      // 4.
      if (current == 0 || !parseInt(line.raw + std::strlen("...SEGM NUMBER:"), value) || value < INT32_MIN + 1 ||
          value > INT32_MAX)
        return false;
      (segment ? ports[current - 1].segment : ports[current - 1].node) = static_cast<std::int32_t>(value - 1);
    } else if (line.startsWith("..END_NET_CONNECTION_DEF")) {
      return true;
    } else {
      return false;
    }
  }
  return false;
}

bool QRNNetwork::readTLParameters(std::FILE* file)
{
  // Reads the line parameters and also decides whether the network can be kept as a set of plain
  // lines. That needs all values to share the first one's row and, within 1e-8, its B, C and D;
  // the lengths may differ.
  matrix.clear();
  bool haveReference = false;
  bool uniform = true;
  double refRow = 0, refB = 0, refC = 0, refD = 0;
  Line line;
  while (readKeywordLine(file, line)) {
    if (line.startsWith("...VALUES:")) {
      double v[7];
      // Room for seven, though six are the most allowed: a line with an extra number then counts 7
      // and is refused.
      const int n = parseValues(line, "...VALUES:", v, 7);
      double A, B, C, D;
      if (n == 6) {
        A = v[2], B = v[3], C = v[4], D = v[5];
      } else if (n == 5) {
        // The short form leaves out the second parameter, which becomes 1.
        A = v[2], B = 1.0, C = v[3], D = v[4];
      } else {
        return false;
      }
      if (!validIndices(v[0], v[1], numPorts) || ports.size() < static_cast<std::size_t>(numPorts))
        return false;
      const int i = static_cast<int>(v[0]), j = static_cast<int>(v[1]);
      // The record keeps the pair in parentheses first and the two plain numbers after it, so
      // makeNTWfile prints entries 2, 3, 0, 1 to restore the file's order.
      setRecord(i - 1, j - 1, Record{C, D, A, B});
      ports[j - 1].lenght = A;
      if (!haveReference) {
        haveReference = true;
        refRow = v[0], refB = B, refC = C, refD = D;
      } else if (v[0] != refRow || std::fabs(B - refB) > 1e-8 || std::fabs(C - refC) > 1e-8 ||
                 std::fabs(D - refD) > 1e-8) {
        uniform = false;
      }
    } else if (line.startsWith("..END_NET_PARAMETER_DEF")) {
      // A block without values names no line constants: it stays a black box;
      // a negative second parameter has no line factor.
      if (haveReference && uniform && refB >= 0) {
        blackBox = false;
        // The admittance is the inverse of C + jD: C = 50 and D = 0 give m = 2500 and 0.02. A zero
        // pair gives a zero admittance instead of a division by zero.
        const double m = refC * refC + refD * refD;
        lineAdmittance[0] = m > 0 ? refC / m : 0.0;
        lineAdmittance[1] = m > 0 ? -refD / m : 0.0;
        // Kept as a percentage of the square root: B = 2.25 gives 150, which makeNTWfile turns
        // back into 150 * 150 / 10000 = 2.25.
        lineFactor = 100.0 * std::sqrt(refB);
      }
      return true;
    } else {
      return false;
    }
  }
  return false;
}

bool QRNNetwork::readYParameters(std::FILE* file)
{
  Line line;
  while (readKeywordLine(file, line)) {
    if (line.startsWith("...VALUES:")) {
      double v[4];
      if (parseValues(line, "...VALUES:", v, 4) != 4 || !validIndices(v[0], v[1], numPorts))
        return false;
      const int i = static_cast<int>(v[0]) - 1, j = static_cast<int>(v[1]) - 1;
      // Starting from the present record replaces entries 0 and 1 and leaves the other two as they
      // were.
      Record r = getRecord(i, j);
      r[0] = v[2];
      r[1] = v[3];
      setRecord(i, j, r);
    } else if (line.startsWith("..END_NET_YMATRIX_DEF")) {
      return true;
    } else {
      return false;
    }
  }
  return false;
}

// Loads the first network definition of the file into this object and reads no further; later
// blocks are not looked at. Both known versions go through the same reader.
bool QRNNetwork::readBlackBox(const std::string& path)
{
  FilePtr file(std::fopen(path.c_str(), "r"));
  if (!file)
    return false;
  if (readNtwFileVersion(file.get()) < 0) {
    QRNSkin::Message(kBadVersion, QRNSkin::Notice);
    return false;
  }
  Line line;
  if (!readKeywordLine(file.get(), line) || !line.startsWith(".NET_DEF:")) {
    QRNSkin::Message(kNotValid, QRNSkin::Notice);
    return false;
  }
  return readNetworkDefinition(file.get());
}

namespace {

// The wire numbers of the skin's enumeration (1-based).
std::map<const QRNMeshWire*, int> wireNumbers(QRNSkin* skin)
{
  std::map<const QRNMeshWire*, int> numbers;
  int k = 0;
  // The counter advances with every wire listed, so a number is the wire's position in the list.
  for (const QRNMeshWire* w : skin->getMeshWires(0))
    numbers.emplace(w, ++k);
  return numbers;
}

void writeConnection(std::FILE* f, int number, const QRNNetworkPort& port,
                     const std::map<const QRNMeshWire*, int>& numbers)
{
  if (!port.IsConnected() || port.IsFloating())
    return;
  int segment = port.segment + 1;
  // The wire's present number takes precedence over the stored segment. A wire that is not in the
  // skin's list is written as segment 0.
  if (port.wire) {
    const auto found = numbers.find(port.wire);
    segment = found != numbers.end() ? found->second : 0;
  }
  std::fprintf(f, "...PORT NUMBER: %d\n...GROUP NUMBER: 0\n...SEGM NUMBER: %d\n...NODE NUMBER: %d\n", number,
               segment, port.node + 1);
}

}  // namespace

int QRNNetwork::makeNTWfile(const char* path, QRNSkin* skin)
{
  if (!skin || !path)
    return -1;
  FilePtr file(std::fopen(path, "w"));
  if (!file)
    return -1;
  const std::vector<QRNNetwork>& networks = skin->getNetworkList();
  // A code of its own sets an empty network list apart from the -1 of bad arguments and file
  // errors.
  if (networks.empty())
    return -2;
  std::FILE* f = file.get();
  const std::map<const QRNMeshWire*, int> numbers = wireNumbers(skin);
  std::fprintf(f, ">NETWORKS FILE: V.2.0\n");
  int k = 0;
  for (const QRNNetwork& net : networks) {
    // Black boxes get a block each; the remaining networks are gathered into one shared block
    // further down.
    if (!net.blackBox)
      continue;
    const int n = net.numPorts;
    std::fprintf(f, ".NET_DEF: %d\n..NET_NAME: %s\n..PORTS_NUMBER: %d\n..NET_CONNECTION_DEF\n", ++k,
                 net.name.c_str(), n);
    for (int q = 0; q < n && static_cast<std::size_t>(q) < net.ports.size(); ++q)
      writeConnection(f, q + 1, net.ports[q], numbers);
    std::fprintf(f, "..END_NET_CONNECTION_DEF\n");
    if (net.y) {
      std::fprintf(f, "..NET_YMATRIX_DEF\n");
      // The full n x n matrix is written, zeros included, whereas the parameter section below
      // leaves out records that are entirely zero.
      for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
          const Record r = net.getRecord(i, j);
          std::fprintf(f, "...VALUES:  %d  %d  (%.17g,%.17g)\n", i + 1, j + 1, r[0], r[1]);
        }
      std::fprintf(f, "..END_NET_YMATRIX_DEF\n");
    } else {
      std::fprintf(f, "..NET_PARAMETER_DEF\n");
      // In row then column order, as the map keeps them.
      for (const auto& entry : net.matrix) {
        const int i = entry.first.first, j = entry.first.second;
        const Record& r = entry.second;
        if (i < n && j < n && (r[0] != 0 || r[1] != 0 || r[2] != 0 || r[3] != 0))
          std::fprintf(f, "...VALUES:  %d  %d  %.17g %.17g (%.17g,%.17g)\n", i + 1, j + 1, r[2], r[3], r[0], r[1]);
      }
      std::fprintf(f, "..END_NET_PARAMETER_DEF\n");
    }
    std::fprintf(f, ".END_OF_NET_DEF\n");
  }
  int total = 0;
  for (const QRNNetwork& net : networks)
    if (!net.blackBox)
      total += static_cast<int>(net.ports.size());
  if (total > 0) {
    std::fprintf(f, ".NET_DEF: %d\n..NET_NAME: TrasmissionLines\n..PORTS_NUMBER: %d\n..NET_CONNECTION_DEF\n", ++k,
                 total);
    // Counts every port, also those for which writeConnection writes nothing, so that the numbers
    // agree with `first` in the values loop.
    int g = 0;
    for (const QRNNetwork& net : networks)
      if (!net.blackBox)
        for (const QRNNetworkPort& port : net.ports)
          writeConnection(f, ++g, port, numbers);
    std::fprintf(f, "..END_NET_CONNECTION_DEF\n..NET_PARAMETER_DEF\n");
    // Number of the current network's first port within the shared block. With networks of 3 and 2
    // ports, the second starts at 4 and its one values line reads "4 5".
    int first = 1;
    for (const QRNNetwork& net : networks) {
      if (net.blackBox)
        continue;
      const double re = net.lineAdmittance[0], im = net.lineAdmittance[1];
      // Inverts the stored admittance back to the pair the file holds: 0.02 becomes 50 again, and
      // zero stays zero.
      const double m = re * re + im * im;
      // + 0.0: a real line is written without a negative zero.
      const double zRe = m > 0 ? re / m : 0.0, zIm = (m > 0 ? -im / m : 0.0) + 0.0;
      const double B = net.lineFactor * net.lineFactor / 10000.0;
      // Starts at the second port, since each line runs from the network's first port to one of
      // the others.
      for (std::size_t q = 1; q < net.ports.size(); ++q) {
        const double length = net.firstPortConnected ? 0.0 : net.ports[q].lenght;
        std::fprintf(f, "...VALUES: %d %d %.17g %.17g (%.17g,%.17g)\n", first, first + static_cast<int>(q), length,
                     B, zRe, zIm);
      }
      first += static_cast<int>(net.ports.size());
    }
    std::fprintf(f, "..END_NET_PARAMETER_DEF\n.END_OF_NET_DEF\n");
  }
  std::fprintf(f, ">END_OF_NETWORKS_FILE\n");
  // The individual prints are not checked. Flushing pushes out buffered text, and the stream's
  // error flag stays set from any earlier failed write.
  if (std::fflush(f) != 0 || std::ferror(f))
    return -1;
  return 0;
}
