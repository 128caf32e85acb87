#pragma once
// What the DXF tests share beyond the export tests' helpers (message
// recorder, whole-file reads, lines): file writes, the ezdxf scripts of
// python/ and point comparisons.

#include "ExportTestSupport.h"

#include <SurfKit/QRNReal3D.h>
#include <TestSupport/RunTool.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace DxfTest {

using ExportTest::lines;
using ExportTest::readAll;

// Records messages while alive; `has` and `all` look at them.
struct Messages : ExportTest::Messages
{
  bool has(const std::string& text) const
  {
    return std::find(texts().begin(), texts().end(), text) != texts().end();
  }
  std::string all() const
  {
    std::string out;
    for (const auto& m : texts())
      out += m + "\n";
    return out;
  }
};

inline void writeAll(const std::string& path, const std::string& text)
{
  std::ofstream(path, std::ios::binary) << text;
}

inline TestSupport::ToolResult runScript(const std::string& script, const std::vector<std::string>& args)
{
  std::vector<std::string> all = {GPR_PYTHON3, std::string(SKIN_DXF_TEST_DIR) + "/python/" + script};
  all.insert(all.end(), args.begin(), args.end());
  return TestSupport::RunTool(all);
}

// The words of one line.
inline std::vector<std::string> words(const std::string& line)
{
  std::vector<std::string> out;
  std::istringstream in(line);
  for (std::string w; in >> w;)
    out.push_back(w);
  return out;
}

inline QRNReal3D pointAt(const std::vector<std::string>& w, std::size_t at)
{
  return QRNReal3D(std::stod(w.at(at)), std::stod(w.at(at + 1)), std::stod(w.at(at + 2)));
}

inline double distance(const QRNReal3D& a, const QRNReal3D& b)
{
  return (a - b).norm();
}

}  // namespace DxfTest
