#pragma once
// Vector fixtures for the FeatureBase tests, written by ogr2ogr from CSV
// text into a temporary folder.

#include <TestSupport/RunTool.h>
#include <TestSupport/TempFolder.h>

#include <fstream>
#include <string>
#include <vector>

namespace vectortest {

inline void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// A CSV of WKT geometries with an integer "kind", converted by ogr2ogr into
// the given format; srs empty for none. True when ogr2ogr succeeded.
inline bool MakeVectorFile(const std::string& folder, const std::string& name, const std::string& format,
                           const std::string& csv, const std::string& srs, const std::vector<std::string>& extra = {})
{
    const std::string csvPath = folder + "/" + name + "_src.csv";
    WriteText(csvPath, csv);
    // Column types: "kind" an integer, every other column text.
    std::string types;
    const std::string header = csv.substr(0, csv.find('\n'));
    for (std::size_t from = 0; from <= header.size();) {
        const std::size_t comma = std::min(header.find(',', from), header.size());
        types += std::string(types.empty() ? "" : ",") + (header.substr(from, comma - from) == "kind" ? "Integer" : "String");
        from = comma + 1;
    }
    WriteText(folder + "/" + name + "_src.csvt", types + "\n");
    std::vector<std::string> args = {"ogr2ogr", "-q", "-f", format, folder + "/" + name, csvPath,
                                     "-oo", "GEOM_POSSIBLE_NAMES=WKT", "-oo", "KEEP_GEOM_COLUMNS=NO"};
    if (!srs.empty()) {
        args.push_back("-a_srs");
        args.push_back(srs);
    }
    args.insert(args.end(), extra.begin(), extra.end());
    return TestSupport::RunTool(args).status == 0;
}

// The number of open file descriptors of this process.
inline int OpenDescriptors()
{
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        (void)entry;
        ++count;
    }
    return count;
}

}  // namespace vectortest
