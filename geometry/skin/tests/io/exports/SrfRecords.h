#pragma once
// SRF files read back by the record library's independent Python reader
// (geometry/srf/tests/python/srf_read.py), one Record per record.

#include <TestSupport/RunTool.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace ExportTest {

// One SRF record as the record library's struct reader prints it.
struct Record
{
  char letter = 0;
  int group = 0;
  int group2 = 0;
  std::vector<float> floats;
  std::vector<std::int32_t> ints;
  std::string text() const
  {
    std::string out(ints.size() * 4, ' ');
    std::memcpy(out.data(), ints.data(), out.size());
    while (!out.empty() && (out.back() == ' ' || out.back() == '\0'))
      out.pop_back();
    return out;
  }
};

inline std::vector<Record> readSrf(const std::string& path)
{
  const TestSupport::ToolResult result =
      TestSupport::RunTool({GPR_PYTHON3, std::string(SRF_TEST_PYTHON_DIR) + "/srf_read.py", path});
  EXPECT_EQ(result.status, 0) << result.out;
  std::vector<Record> records;
  std::istringstream in(result.out);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string tag;
    words >> tag;
    if (tag == "R") {
      records.emplace_back();
      int letter = 0, count = 0;
      words >> letter >> records.back().group >> records.back().group2 >> count;
      records.back().letter = static_cast<char>(letter);
    } else if (tag == "F" && !records.empty()) {
      // strtof also reads the "inf" and "nan" that Python prints.
      for (std::string f; words >> f;)
        records.back().floats.push_back(std::strtof(f.c_str(), nullptr));
    } else if (tag == "I" && !records.empty()) {
      for (long long i; words >> i;)
        records.back().ints.push_back(static_cast<std::int32_t>(i));
    }
  }
  return records;
}

}  // namespace ExportTest
