// The layer-depth text form: the numbers of one line, then a line of a
// kind formatted into the host's buffer (tab separated, blank padded).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "Guarded.h"
#include "TraceMath/TraceMath.h"

using namespace TraceMath;

namespace {

// SRF_VALUES: the numbers of one line.
constexpr int32_t kMaxLineValues = 1024;

float* lineValues()
{
    static float values[kMaxLineValues + 1] = {};  // 1-based
    return values;
}

// A number right-aligned in `width` columns, or asterisks when it does not fit.
std::string field(const char* format, int width, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, width, value);
    if (static_cast<int>(std::strlen(text)) > width)
        return std::string(static_cast<std::size_t>(width), '*');
    return text;
}

std::string integerField(double value)
{
    const double cut = std::trunc(value);
    if (!(cut >= 0.0 && cut <= 9.0))
        return "*";
    return std::string(1, static_cast<char>('0' + static_cast<int>(cut)));
}

}  // namespace

extern "C" {

void SRFdata(const int32_t* n, const float* values)
{
    guarded([&] {
        const int32_t count = std::clamp(*n, 0, kMaxLineValues);
        std::copy(values, values + count, lineValues() + 1);
    });
}

void SRFTextForm(const int32_t* kind, const int32_t* n, char* text, int32_t length)
{
    guarded([&] {
        if (length < 0 || *kind < 0 || *kind > 4)
            return;
        const float* v = lineValues();
        const std::size_t room = static_cast<std::size_t>(length);
        const int32_t count = std::clamp(*n, 0, kMaxLineValues);
        std::string line;
        const auto full = [&] { return line.size() >= room; };
        switch (*kind) {
        case 0:
            line = std::string(9, ' ') + "\t";
            for (int32_t k = 1; k <= count && !full(); ++k)
                line += "layer  " + integerField(v[k]) + "\t";
            break;
        case 1:
            line = "Position \t";
            for (int32_t k = 1; k <= std::max(*n, 0) && !full(); ++k)
                line += "depth    \t";
            break;
        case 2:
            line = "[METER]  \t";
            for (int32_t k = 1; k <= std::max(*n, 0) && !full(); ++k)
                line += "[METER]  \t";
            break;
        case 3:
            line = field("%*.1f", 9, v[1]) + "\t";
            for (int32_t k = 2; k <= count && !full(); ++k)
                line += field("%*.2f", 9, v[k]) + "\t";
            break;
        case 4:
            line = integerField(v[1]) + "\t";
            for (int32_t k = 2; k <= count && !full(); ++k)
                line += field("%*.2f", 4, v[k]) + "\t";
            break;
        }
        // Cut to the buffer, then blanks to its end.
        const std::size_t n2 = std::min(line.size(), room);
        std::memcpy(text, line.data(), n2);
        std::memset(text + n2, ' ', room - n2);
    });
}

}  // extern "C"
