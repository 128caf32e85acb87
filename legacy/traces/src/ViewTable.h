#pragma once
// The view table: a picture composed of rectangular cut-outs (sections) of
// trace files, described one text line at a time and written as a palette
// bitmap on "WRITE". Row 1 of the picture is its top line, column 1 its
// left column; what falls outside the picture is not drawn.
#include <cstdint>
#include <string_view>

#include "SharedState.h"

namespace TraceMath {

constexpr int kMaxViewSections = 256;

struct ViewSection {
    int32_t COL_FIRST;
    int32_t COL_LAST;
    int32_t TRACE_STEP;
    int32_t ROW_FIRST;
    int32_t ROW_LAST;
    int32_t TRACE_FIRST;
    int32_t SAMPLE_FIRST;
    int32_t TRACE_LIMIT;
    char SECTION_FILE[kNameLength];
};

struct ViewState {
    int32_t VIEW_SECTION_COUNT;
    ViewSection VIEW_SECTIONS[kMaxViewSections + 1];  // 1-based
    int32_t BITMAP_WIDTH;
    int32_t BITMAP_HEIGHT;
    float Z_CLIP_MIN;
    float Z_CLIP_MAX;
    int32_t VIEW_MODE;
    char BITMAP_FILE[kNameLength];
    char COLOR_SCALE_FILE[kNameLength];
    // A "SECTION" line past the table: its "CLIP" line is ignored.
    bool sectionRefused;
};

ViewState& view();

void ViewTableLine(std::string_view line);
void WriteViewBitmap();

}  // namespace TraceMath
