/*
 * Builds a picture from text lines that fill one static state, which WRITE then draws and hands to
 * the bitmap writer. Sections are drawn in table order, one trace file open at a time, so a later
 * section covers an earlier one where they overlap. After WRITE the section table starts again at
 * zero, while the size, clip limits, mode and file names stay for the next picture.
 */
#include "ViewTable.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "BitmapWriter.h"
#include "LegacyShared/FreeFormat.h"
#include "Text.h"
#include "TraceAccess.h"

namespace TraceMath {

namespace FF = Legacy::FreeFormat;

namespace {

constexpr float kClipLimit = 1.0e6f;

// Columns count from 1, and a column past the end of the line gives an empty view, where substr
// alone would throw. Callers pass the keyword's length plus 2, which skips one separator: SECTION
// fills columns 1 to 7 and its name starts in column 9.
std::string_view from(std::string_view line, std::size_t column)
{
    return column - 1 < line.size() ? line.substr(column - 1) : std::string_view();
}

bool keywordAt(std::string_view line, std::string_view keyword)
{
    return line.substr(0, keyword.size()) == keyword;
}

void storeRest(char* field, std::string_view line, std::size_t column)
{
    const std::string_view rest = from(line, column);
    StoreText(field, kNameLength, rest.data(), static_cast<int32_t>(std::min<std::size_t>(rest.size(), kNameLength)));
}

// Bounds the minimum from below and the maximum from above only; the two are not put in order or
// compared with each other.
void limitClip(ViewState& v)
{
    v.Z_CLIP_MIN = std::max(v.Z_CLIP_MIN, -kClipLimit);
    v.Z_CLIP_MAX = std::min(v.Z_CLIP_MAX, kClipLimit);
}

// The colour level of a value; a level the scale cannot give (a zero
// range) is clamped like any other.
unsigned char level(double scaled)
{
    // A NaN comes from 0 / 0, as when the value and Z_CLIP_MAX are both zero. It must be caught
    // here, since clamp would pass it on and its conversion to unsigned char is undefined.
    if (std::isnan(scaled))
        return 2;
    return static_cast<unsigned char>(std::clamp(std::trunc(scaled), 2.0, 255.0));
}

}  // namespace

ViewState& view()
{
    static ViewState v = [] {
        ViewState init {};
        std::memset(init.BITMAP_FILE, ' ', kNameLength);
        std::memset(init.COLOR_SCALE_FILE, ' ', kNameLength);
        for (ViewSection& section : init.VIEW_SECTIONS)
            std::memset(section.SECTION_FILE, ' ', kNameLength);
        return init;
    }();
    return v;
}

void ViewTableLine(std::string_view line)
{
    ViewState& v = view();
    if (keywordAt(line, "SECTION")) {
        // Entries 1 to kMaxViewSections are used. The flag keeps the CLIP line of a refused
        // section from changing the last accepted one.
        if (v.VIEW_SECTION_COUNT >= kMaxViewSections) {
            v.sectionRefused = true;
            return;
        }
        v.sectionRefused = false;
        v.VIEW_SECTION_COUNT += 1;
        storeRest(v.VIEW_SECTIONS[v.VIEW_SECTION_COUNT].SECTION_FILE, line, 9);
    } else if (keywordAt(line, "CLIP")) {
        if (v.VIEW_SECTION_COUNT < 1 || v.sectionRefused)
            return;
        ViewSection& s = v.VIEW_SECTIONS[v.VIEW_SECTION_COUNT];
        // The present values go in first, so an empty item on the line keeps what the entry held,
        // which may stem from an earlier picture because WRITE resets only the count. The order
        // here is that of the line, not of the struct's fields.
        int32_t n[8] = {s.COL_FIRST, s.COL_LAST, s.ROW_FIRST, s.ROW_LAST,
                        s.TRACE_FIRST, s.TRACE_STEP, s.SAMPLE_FIRST, s.TRACE_LIMIT};
        FF::readIntegers(from(line, 6), n, 8);
        s.COL_FIRST = n[0];
        s.COL_LAST = n[1];
        s.ROW_FIRST = n[2];
        s.ROW_LAST = n[3];
        s.TRACE_FIRST = n[4];
        s.TRACE_STEP = n[5];
        s.SAMPLE_FIRST = n[6];
        s.TRACE_LIMIT = n[7];
    } else if (keywordAt(line, "DIM")) {
        int32_t n[2] = {v.BITMAP_WIDTH, v.BITMAP_HEIGHT};
        FF::readIntegers(from(line, 5), n, 2);
        v.BITMAP_WIDTH = n[0];
        v.BITMAP_HEIGHT = n[1];
    } else if (keywordAt(line, "FILE_BMP")) {
        storeRest(v.BITMAP_FILE, line, 10);
    } else if (keywordAt(line, "Z_CLIP")) {
        float z[2] = {v.Z_CLIP_MIN, v.Z_CLIP_MAX};
        FF::readReals(from(line, 8), z, 2);
        v.Z_CLIP_MIN = z[0];
        v.Z_CLIP_MAX = z[1];
        limitClip(v);
    } else if (keywordAt(line, "MODE")) {
        FF::readIntegers(from(line, 6), &v.VIEW_MODE, 1);
    } else if (keywordAt(line, "COLOR_SCALE")) {
        storeRest(v.COLOR_SCALE_FILE, line, 13);
    } else if (keywordAt(line, "WRITE")) {
        WriteViewBitmap();
        v.VIEW_SECTION_COUNT = 0;
        v.sectionRefused = false;
    }
}

void WriteViewBitmap()
{
    ViewState& v = view();
    const int64_t NX = v.BITMAP_WIDTH;
    const int64_t NY = v.BITMAP_HEIGHT;
    // No picture size, no file.
    if (NX < 1 || NY < 1 || NX > kMaxBitmapSide || NY > kMaxBitmapSide)
        return;
    // Places that no section covers stay 0, a level that level() does not give to a sample.
    std::vector<unsigned char> picture(static_cast<std::size_t>(NX * NY), 0);
    limitClip(v);
    const double zMin = v.Z_CLIP_MIN;
    const double zMax = v.Z_CLIP_MAX;
    for (int32_t k = 1; k <= v.VIEW_SECTION_COUNT; ++k) {
        const ViewSection& s = v.VIEW_SECTIONS[k];
        const std::string name = FieldText(s.SECTION_FILE, kNameLength);
        // A section whose file does not open reads zeros, never the last file's.
        traceAccess().CACHED_TRACE = 0;
        OpenTraceFile(name);
        int64_t trace = s.TRACE_FIRST;
        // The trace number advances in the loop header, so skipped columns still count: with
        // COL_FIRST -1, TRACE_FIRST 10 and TRACE_STEP 2, column 1 shows trace 14. The 64-bit
        // counter lets the loop end even when COL_LAST is the largest int32_t.
        for (int64_t col = s.COL_FIRST; col <= s.COL_LAST; ++col, trace += s.TRACE_STEP) {
            if (col < 1 || col > NX)
                continue;
            int64_t sample = s.SAMPLE_FIRST;
            for (int64_t row = s.ROW_FIRST; row <= s.ROW_LAST; ++row, ++sample) {
                if (row < 1 || row > NY)
                    continue;
                // Numbers beyond the int32_t range are held at its ends, so they cannot wrap round
                // to another trace or sample.
                const auto clampInt = [](int64_t x) {
                    return static_cast<int32_t>(std::clamp<int64_t>(x, INT32_MIN, INT32_MAX));
                };
                double value = ReadTraceValue(clampInt(trace), s.TRACE_LIMIT, clampInt(sample));
                unsigned char l = 0;
                if (v.VIEW_MODE == 0) {
                    // Zero lies in the middle of the scale: with zMax 100, a value of 0 gives
                    // 127.5 and so level 127, 100 gives 255, and -100 gives 0, which is raised to
                    // 2.
                    l = level((value + zMax) / (2.0 * zMax) * 255.0);
                } else if (v.VIEW_MODE == 1) {
                    value = std::fabs(value);
                    l = level((value - zMin) / zMax * 255.0);
                }
                // Row 1 is the top line; line 0 of the picture is its bottom.
                picture[static_cast<std::size_t>((NY - row) * NX + (col - 1))] = l;
            }
        }
        CloseTraceFile();
    }
    WriteBitmapFile(static_cast<int32_t>(NX), static_cast<int32_t>(NY), picture.data(), v.BITMAP_FILE,
                    v.COLOR_SCALE_FILE, 1, 1, 1);
}

}  // namespace TraceMath
