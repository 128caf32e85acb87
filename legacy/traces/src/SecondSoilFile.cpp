/*
 * Reads and writes small text files line by line, the FILE handle owned by the object and closed
 * with it. On top of that, readSecondSoilLine turns one line into a pair of integers and treats a
 * bad line like the end of the file.
 */
#include "SecondSoilFile.h"

#include "LegacyShared/FreeFormat.h"

namespace TraceMath {

namespace {

constexpr std::size_t kMaxLine = 1024;

}  // namespace

TextFile::TextFile(const std::string& path, const char* mode)
    : file_(std::fopen(path.c_str(), mode))
{
}

bool TextFile::readLine(std::string& line)
{
    line.clear();
    if (!file_)
        return false;
    int c = 0;
    // Tells an empty line, returned as true, from the end of the file.
    bool any = false;
    while ((c = std::fgetc(file_.get())) != EOF) {
        any = true;
        if (c == '\n')
            break;
        // Characters past the limit are still consumed, so the next call starts on a new line.
        if (line.size() < kMaxLine)
            line.push_back(static_cast<char>(c));
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return any;
}

bool TextFile::writeLine(const std::string& line)
{
    return file_ && std::fputs(line.c_str(), file_.get()) >= 0 && std::fputc('\n', file_.get()) != EOF;
}

bool readSecondSoilLine(TextFile& file, int32_t& trace, int32_t& index)
{
    std::string line;
    if (!file.readLine(line))
        return false;
    // Null items would leave the places as they were: start from a mark.
    int32_t values[2] = {INT32_MIN, INT32_MIN};
    if (Legacy::FreeFormat::readIntegers(line, values, 2) < 2 || values[0] == INT32_MIN || values[1] == INT32_MIN)
        return false;
    trace = values[0];
    index = values[1];
    return true;
}

}  // namespace TraceMath
