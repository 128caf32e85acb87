// Vector drawing on the working image: map points become pixel points
// through the working image's transform, OpenCV draws them through the
// buffer's header into the image's own memory block.
#include <MapImage/ClipEdge.h>
#include <MapImage/GeoImgBuffer.h>

#include <PixStore/PixCoordTransform.h>

#include <opencv2/core/core_c.h>
#include <opencv2/core/mat.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Halves away from zero; far-off values are held where the int cast is
// defined (OpenCV clips them to the image anyway).
int DrawRoundToPixel(double v)
{
    // Only NaN differs from itself. The test must come before the clamp, whose comparisons with
    // NaN are false and would turn it into 2^30 instead of 0.
    if (!(v == v))
        return 0;
    const double limit = 1 << 30;
    v = std::max(-limit, std::min(limit, v));
    // The cast cuts toward zero, so half a unit is added on the value's own side first: 2.5 gives
    // 3, -2.5 gives -3 and -0.4 gives 0.
    return v > 0 ? static_cast<int>(v + 0.5) : static_cast<int>(v - 0.5);
}

// Cuts toward zero instead of rounding, with the same NaN and range handling: 3.9 gives 3, and
// everything between -1 and 1 gives 0.
int DrawTruncToPixel(double v)
{
    if (!(v == v))
        return 0;
    const double limit = 1 << 30;
    return static_cast<int>(std::max(-limit, std::min(limit, v)));
}

// Builds an OpenCV colour from at most four channel values; a null pointer gives all zeros. The
// array must hold min(channels, 4) values, and places beyond them stay 0.
cv::Scalar DrawColor(const double* color, int channels)
{
    cv::Scalar s(0, 0, 0, 0);
    if (!color)
        return s;
    for (int i = 0; i < std::min(channels, 4); ++i)
        s[i] = color[i];
    return s;
}

// Converts n interleaved map points in place and appends them rounded.
void DrawMapToPixels(const CPixCoordTransform* transform, std::vector<double>& xy, int n, int step,
                     std::vector<cv::Point>& out)
{
    // With no transform the points are taken as pixel coordinates already. The caller's vector is
    // overwritten, so callers pass a scratch copy.
    if (transform && n > 0)
        transform->InverseTransform(n, xy.data(), step);
    // Only the first two values of each group are used. The index is widened before the
    // multiplication, so large counts do not overflow int.
    for (int i = 0; i < n; ++i)
        out.emplace_back(DrawRoundToPixel(xy[static_cast<std::size_t>(i) * step]),
                         DrawRoundToPixel(xy[static_cast<std::size_t>(i) * step + 1]));
}

// Flattens clipped points to x, y, z triples, which is why callers pass a step of 3 to
// DrawMapToPixels.
std::vector<double> DrawClipToXyz(const ClipLine& line)
{
    std::vector<double> xyz;
    xyz.reserve(3 * line.size());
    for (const ClipPoint& p : line) {
        xyz.push_back(p.x);
        xyz.push_back(p.y);
        xyz.push_back(p.z);
    }
    return xyz;
}

}  // namespace

// Draws in the order fill, outlines, vertex marks, so later parts cover earlier ones. Rings are
// not clipped in map space here; they are converted whole and OpenCV cuts them at the image edge.
void CGeoImgBuffer::DrawPolygon(const double* outer, int outerCount, const double* const* holes,
                                const int* holeCounts, int holeNumber, int step, bool drawVertices, bool fill,
                                int thickness, int vertexSize, const double* vertexColor, const double* lineColor,
                                const double* fillColor)
{
    if (!m_image || !m_header.imageData || !outer || outerCount < 3 || step < 2)
        return;
    const CPixCoordTransform* transform = m_image->GetTransform();
    std::vector<cv::Point> pixels;
    std::vector<int> counts;
    // Copies the ring because the conversion works in place and the caller's points are const.
    // Each ring is appended to the shared pixel list, with its length kept in counts.
    auto addRing = [&](const double* ring, int n) {
        std::vector<double> scratch(ring, ring + static_cast<std::size_t>(n) * step);
        DrawMapToPixels(transform, scratch, n, step, pixels);
        counts.push_back(n);
    };
    addRing(outer, outerCount);
    if (holes && holeCounts)
        for (int h = 0; h < holeNumber; ++h)
            if (holes[h] && holeCounts[h] > 0)
                addRing(holes[h], holeCounts[h]);

    // Ring pointers are taken only after the last ring is added, since growing the vector may move
    // its storage. Counts of 4 and 3 give starts at offsets 0 and 4.
    std::vector<const cv::Point*> starts;
    std::size_t at = 0;
    for (int n : counts) {
        starts.push_back(pixels.data() + at);
        at += static_cast<std::size_t>(n);
    }
    cv::Mat mat = cv::cvarrToMat(&m_header);
    const int channels = m_header.nChannels;
    // All rings go into one call because fillPoly works by the even-odd rule: an area inside both
    // the outline and a hole is left unfilled. Separate calls would paint the holes.
    if (fill)
        cv::fillPoly(mat, starts.data(), counts.data(), static_cast<int>(counts.size()),
                     DrawColor(fillColor, channels), cv::LINE_8, 0);
    // Lines as thick as half the image or more are not drawn at all: a 100 x 60 image accepts 1 to
    // 29. Each ring is closed by the true argument.
    if (thickness > 0 && thickness < m_header.width / 2 && thickness < m_header.height / 2)
        for (std::size_t r = 0; r < counts.size(); ++r)
            cv::polylines(mat, &starts[r], &counts[r], 1, true, DrawColor(lineColor, channels), thickness,
                          cv::LINE_8, 0);
    if (drawVertices) {
        // Makes the radius odd: sizes 4 and 5 both give 5, and 0 gives 1. Negative sizes give a
        // negative radius and draw nothing. The negative thickness passed to circle asks OpenCV
        // for a filled disc.
        const int radius = (vertexSize & ~1) + 1;
        if (radius > 0)
            for (const cv::Point& p : pixels)
                cv::circle(mat, p, radius, DrawColor(vertexColor, channels), -radius, cv::LINE_8, 0);
    }
}

// Clips the rings to the visible map area before converting them, so points far outside the image
// do not reach the fill. Outline and fill share one colour.
void CGeoImgBuffer::DrawPolygon(const TmplPoint<double>* outer, int outerCount,
                                const TmplPoint<double>* const* holes, const int* holeCounts, int holeNumber,
                                const double* color, int thickness)
{
    if (!m_image || !m_header.imageData || !outer || outerCount < 3)
        return;
    const int width = m_header.width, height = m_header.height;
    GeoRect area;
    // Widens the clip area beyond the image on every side: thickness 5 adds 4 pixels, thickness 1
    // adds none.
    const int grow = thickness - 1;
    if (m_image->BitmapToProj(TmplRect<int>(-grow, -grow, width + grow, height + grow), area) != pxs::ePxsOk)
        return;
    std::vector<SClipEdge> edges;
    RectToClipEdges(area, edges);  // x >= min, x <= max, y >= min, y <= max

    auto toLine = [](const TmplPoint<double>* ring, int n) {
        ClipLine line;
        line.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            line.emplace_back(ring[i].x, ring[i].y, 0.0);
        return line;
    };
    // Outline and holes are clipped together as one set, the outline first.
    ClipLines rings{toLine(outer, outerCount)};
    if (holes && holeCounts)
        for (int h = 0; h < holeNumber; ++h)
            if (holes[h] && holeCounts[h] > 0)
                rings.push_back(toLine(holes[h], holeCounts[h]));
    ClipLines clipped;
    ClipRings(rings, edges, clipped);
    if (clipped.empty())
        return;

    const CPixCoordTransform* transform = m_image->GetTransform();
    std::vector<cv::Point> pixels;
    std::vector<int> counts;
    for (const ClipLine& ring : clipped) {
        // Skipping empty rings keeps counts, starts and the pixel list in step.
        if (ring.empty())
            continue;
        const int n = static_cast<int>(ring.size());
        std::vector<double> scratch = DrawClipToXyz(ring);
        DrawMapToPixels(transform, scratch, n, 3, pixels);
        counts.push_back(n);
    }
    if (counts.empty())
        return;
    std::vector<const cv::Point*> starts;
    std::size_t at = 0;
    for (int n : counts) {
        starts.push_back(pixels.data() + at);
        at += static_cast<std::size_t>(n);
    }

    // The outline is stroked from the original rings, not the clipped ones; otherwise the cuts
    // along the clip border would be drawn as edges. DrawPolyline does its own clipping and
    // conversion.
    if (thickness > 1 && thickness < width / 2 && thickness < height / 2) {
        // Reads the point array as plain doubles with a step of 2, so TmplPoint<double> must hold
        // x directly followed by y and nothing else.
        DrawPolyline(&outer->x, outerCount, 2, color, thickness);
        if (holes && holeCounts)
            for (int h = 0; h < holeNumber; ++h)
                if (holes[h] && holeCounts[h] > 0)
                    DrawPolyline(&holes[h]->x, holeCounts[h], 2, color, thickness);
    }
    cv::Mat mat = cv::cvarrToMat(&m_header);
    cv::fillPoly(mat, starts.data(), counts.data(), static_cast<int>(counts.size()),
                 DrawColor(color, m_header.nChannels), cv::LINE_8, 0);
}

// Clips an open line in map space, then converts and draws each remaining piece by itself. Points
// are read at the given step, and only x and y are used.
void CGeoImgBuffer::DrawPolyline(const double* points, int count, int step, const double* color, int thickness)
{
    if (!m_image || !m_header.imageData || !points || count <= 0 || step < 2)
        return;
    const int width = m_header.width, height = m_header.height;
    // The margin keeps the cut ends and their caps outside the visible image; thickness 3 clips 12
    // pixels beyond each side.
    const int grow = 4 * thickness;
    GeoRect area;
    if (m_image->BitmapToProj(TmplRect<int>(-grow, -grow, width + grow, height + grow), area) != pxs::ePxsOk)
        return;
    // Half-planes in the order x >= min, y >= min, x <= max, y <= max.
    std::vector<SClipEdge> edges(4);
    // Each edge stands for a*x + b*y + c, with insideSide naming the sign that is kept. For x0 =
    // 100 a point at x = 130 gives 30 and stays on the positive side.
    edges[0].a = 1, edges[0].c = -area.x0, edges[0].insideSide = true;
    edges[1].b = 1, edges[1].c = -area.y0, edges[1].insideSide = true;
    edges[2].a = 1, edges[2].c = -area.x1, edges[2].insideSide = false;
    edges[3].b = 1, edges[3].c = -area.y1, edges[3].insideSide = false;

    ClipLines in(1);
    in[0].reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        in[0].emplace_back(points[static_cast<std::size_t>(i) * step], points[static_cast<std::size_t>(i) * step + 1],
                           0.0);
    ClipLines pieces;
    // One line can come back as several pieces when it leaves the area and enters it again. They
    // must be drawn separately, or a false segment would join them.
    ClipPolylines(in, edges, pieces);
    if (pieces.empty())
        return;

    const CPixCoordTransform* transform = m_image->GetTransform();
    // Too thick a line is narrowed here, not refused: on a 100 x 60 image 50 becomes 30. The lower
    // limit of 1 keeps thickness 0 visible.
    int lineWidth = std::min(thickness, std::min(width / 2, height / 2));
    lineWidth = std::max(lineWidth, 1);
    cv::Mat mat = cv::cvarrToMat(&m_header);
    const cv::Scalar colour = DrawColor(color, m_header.nChannels);
    for (const ClipLine& piece : pieces) {
        if (piece.empty())
            continue;
        std::vector<double> scratch = DrawClipToXyz(piece);
        std::vector<cv::Point> pixels;
        const int n = static_cast<int>(piece.size());
        DrawMapToPixels(transform, scratch, n, 3, pixels);
        const cv::Point* start = pixels.data();
        cv::polylines(mat, &start, &n, 1, false, colour, lineWidth, cv::LINE_8, 0);
    }
    // Reached only when clipping left something; the early returns leave the flag as it was.
    m_image->SetDirty(true);
}

// Draws a filled disc at each point, cutting the pixel position toward zero where the polygon
// methods round it.
void CGeoImgBuffer::DrawPoints(const double* points, int count, int step, int size, const double* color)
{
    if (!m_image || !m_header.imageData || !points || count <= 0 || step < 2)
        return;
    std::vector<double> scratch(points, points + static_cast<std::size_t>(count) * step);
    const CPixCoordTransform* transform = m_image->GetTransform();
    // Size 0 gives radius 1 and size -1 gives radius 0, a single pixel; smaller sizes draw
    // nothing. The max with 1 further down keeps the thickness negative, and so filled, for radius
    // 0.
    const int radius = size + 1;
    if (radius < 0)
        return;
    cv::Mat mat = cv::cvarrToMat(&m_header);
    const cv::Scalar colour = DrawColor(color, m_header.nChannels);
    for (int i = 0; i < count; ++i) {
        double* p = scratch.data() + static_cast<std::size_t>(i) * step;
        if (transform)
            transform->InverseTransform(1, p, step);
        cv::circle(mat, cv::Point(DrawTruncToPixel(p[0]), DrawTruncToPixel(p[1])), radius, colour, -std::max(radius, 1),
                   cv::LINE_8, 0);
    }
}

// Relies on the points forming a convex ring, as fillConvexPoly expects. They are packed to a step
// of 2 first, which also leaves the caller's array unchanged.
void CGeoImgBuffer::DrawConvexPolygon(const double* points, int count, const double* color, int step, int thickness)
{
    if (!m_image || !m_header.imageData || !points || count < 3 || step < 2)
        return;
    std::vector<double> scratch(static_cast<std::size_t>(count) * 2);
    for (int i = 0; i < count; ++i) {
        scratch[2 * static_cast<std::size_t>(i)] = points[static_cast<std::size_t>(i) * step];
        scratch[2 * static_cast<std::size_t>(i) + 1] = points[static_cast<std::size_t>(i) * step + 1];
    }
    std::vector<cv::Point> pixels;
    DrawMapToPixels(m_image->GetTransform(), scratch, count, 2, pixels);

    const int width = m_header.width, height = m_header.height;
    // The outline gets the original map points, not scratch, which already holds pixels;
    // DrawPolyline would convert those a second time. The fill is painted over it afterwards.
    if (thickness > 1 && thickness < width / 2 && thickness < height / 2)
        DrawPolyline(points, count, step, color, thickness);
    // The first value stands in every place, then the channels' own follow.
    cv::Scalar colour(0, 0, 0, 0);
    // Values 10, 20, 30 on a three-channel image give 10, 20, 30, 10, where DrawColor would leave
    // the last place 0.
    if (color) {
        colour = cv::Scalar::all(color[0]);
        for (int i = 1; i < std::min(m_header.nChannels, 4); ++i)
            colour[i] = color[i];
    }
    cv::Mat mat = cv::cvarrToMat(&m_header);
    cv::fillConvexPoly(mat, pixels.data(), count, colour, cv::LINE_8, 0);
}

// The array must hold three points at the given step; the checks are made in DrawConvexPolygon.
void CGeoImgBuffer::DrawTriangle(const double* points, const double* color, int step, int thickness)
{
    DrawConvexPolygon(points, 3, color, step, thickness);
}
