#pragma once
// "SECOND_SOIL_SAMPLE.DAT": one line per trace, the trace number and the
// second soil sample's index, two integers free-form. The file is read as
// untrusted text: a line that does not begin with two integers ends it.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace TraceMath {

constexpr const char* kSecondSoilFile = "SECOND_SOIL_SAMPLE.DAT";
constexpr const char* kSoilProfileFile = "soil_profile.dat";

class TextFile {
public:
    // mode as for fopen ("r" or "w"); invalid when the open fails.
    TextFile(const std::string& path, const char* mode);
    bool valid() const { return file_ != nullptr; }
    // The next line without its end, cut at 1024 characters; false at the end.
    bool readLine(std::string& line);
    bool writeLine(const std::string& line);

private:
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> file_;
};

// Reads the next "trace index" line; false at the end or on a line that
// does not hold them.
bool readSecondSoilLine(TextFile& file, int32_t& trace, int32_t& index);

}  // namespace TraceMath
