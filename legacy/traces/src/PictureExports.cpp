// Exports that write palette pictures: the view table, the colour indices
// of values and the array bitmaps in six orientations.
#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "BitmapWriter.h"
#include "Guarded.h"
#include "TraceMath/TraceMath.h"
#include "ViewTable.h"

using namespace TraceMath;

extern "C" {

void ViewTable(const char* line, int32_t length)
{
    guarded([&] {
        if (!line || length < 0)
            return;
        ViewTableLine(std::string_view(line, static_cast<std::size_t>(length)));
    });
}

void DefineColor(const int32_t* mode, const float* lo, const float* hi, const int32_t* n, const float* v,
                 int32_t* c)
{
    guarded([&] {
        const float range = std::fabs(*hi - *lo);
        const float scale = range < 0.01f ? 85.0f : 255.0f / (range + 1e-10f);
        for (int32_t k = 0; k < *n; ++k) {
            const float x = *mode == 1 ? std::fabs(v[k]) : v[k];
            if (x <= *lo)
                c[k] = 0;
            else if (x >= *hi)
                c[k] = 255;
            else
                c[k] = static_cast<int32_t>(std::clamp(std::trunc(scale * (x - *lo)), 0.0f, 255.0f));
        }
    });
}

void WriteBitMap(const int32_t* rotation, const int32_t* nxArg, const int32_t* nyArg, const int32_t* c)
{
    guarded([&] {
        const int64_t nx = *nxArg;
        const int64_t ny = *nyArg;
        const int32_t r0 = *rotation;
        if (nx < 0 || ny < 0 || nx > kMaxBitmapSide || ny > kMaxBitmapSide)
            return;
        if (r0 != 0 && r0 != 90 && r0 != 180 && r0 != 270 && r0 != -1 && r0 != -2)
            return;
        // V(j, i): j = 1..ny fastest, i = 1..nx.
        const auto V = [&](int64_t j, int64_t i) {
            return static_cast<unsigned char>(c[(j - 1) + (i - 1) * ny] & 0xff);
        };
        std::vector<unsigned char> buffer(static_cast<std::size_t>(nx * ny), 0);
        const bool turned = r0 == 90 || r0 == 270;
        const int64_t width = turned ? ny : nx;
        const int64_t height = turned ? nx : ny;
        for (int64_t r = 1; r <= height; ++r) {
            unsigned char* row = buffer.data() + (r - 1) * width;
            for (int64_t k = 1; k <= width; ++k) {
                unsigned char& out = row[k - 1];
                switch (r0) {
                case 0: out = V(ny + 1 - r, k); break;
                case -1: out = V(r, k); break;
                case 180: out = V(ny + 1 - r, nx + 1 - k); break;
                case 90: out = V(k, r); break;
                case 270: out = V(k, nx + 1 - r); break;
                default: out = static_cast<unsigned char>(c[(r - 1) * nx + (k - 1)] & 0xff); break;
                }
            }
        }
        const ViewState& v = view();
        WriteBitmapFile(static_cast<int32_t>(width), static_cast<int32_t>(height), buffer.data(), v.BITMAP_FILE,
                        v.COLOR_SCALE_FILE, 1, 1, 1);
    });
}

}  // extern "C"
