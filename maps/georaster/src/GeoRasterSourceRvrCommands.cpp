// The commands of a multi-resolution raster: upgrades that deepen it over
// an area, and the tile map that shows how deep it goes.
#include <MapImage/GeoRasterSourceRvr.h>

#include <MapImage/ClipEdge.h>
#include <MapImage/GeoImageSupport.h>
#include <MapImage/GeoPixImageRvr.h>
#include <MapImage/LinearTransform.h>
#include <Mercaton/Projection.h>
#include <PixStore/Driver.h>
#include <PixStore/DriverMgr.h>
#include <PixStore/DriverObj.h>
#include <PixStore/ImageTilizer.h>
#include <PixStore/PixCoordTransform.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <strings.h>
#include <vector>

namespace {

// Steady, so differences between two readings stay right when the system time is changed.
long long rvrCommandClockMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// At most every 500 ms: the level and the share of its tiles visited;
// false when the callback asks to stop.
bool rvrCommandReport(pxs::ProgressCallback progress, int level, const CImageTilizer& walk,
                      const TmplPoint<long>& cell, long long& reported)
{
    // No callback, or a report less than 500 ms ago, counts as "go on". A wish to cancel is
    // therefore noticed only when a report is actually made.
    const long long now = rvrCommandClockMs();
    if (!progress || now - reported <= 500)
        return true;
    // Kept at 1 or more because the product of columns and rows is a divisor below.
    const long columns = std::max<long>(1, walk.m_tiles.x1 - walk.m_tiles.x0);
    const long rows = std::max<long>(1, walk.m_tiles.y1 - walk.m_tiles.y0);
    char text[64];
    std::snprintf(text, sizeof text, "Upgrading level %d ...", level);
    // The position of the cell counted row by row. In a walk of 10 columns and 4 rows, the cell 3
    // to the right and 2 down has 23 tiles before it, which is reported as 57.5 percent.
    const long visited = (cell.y - walk.m_tiles.y0) * columns + (cell.x - walk.m_tiles.x0);
    reported = now;
    return progress(text, static_cast<double>(visited) * 100.0 / static_cast<double>(columns * rows));
}

// A word that does not begin with a number gives 0 and raises no error.
double rvrCommandNumber(const std::string& word) { return std::strtod(word.c_str(), nullptr); }

// The canonical folder of a file name (the file need not exist).
std::string rvrCommandFolderOf(const std::string& file)
{
    std::error_code ec;
    // Made absolute first, so that a bare file name gets the current directory as its parent
    // instead of an empty path. weakly_canonical then resolves links and ".." in the part that
    // exists, so two spellings of one folder compare equal. An empty result means failure.
    const std::filesystem::path path = std::filesystem::absolute(file, ec);
    if (ec)
        return {};
    const std::filesystem::path folder = std::filesystem::weakly_canonical(path.parent_path(), ec);
    return ec ? std::string() : folder.string();
}

}  // namespace

// --- levels of an upgrade --------------------------------------------------

CGeoPixImageRvr* CGeoRasterSourceRvr::SupplyLevel(double factor)
{
    // Returns the level for this factor, or makes one. A new level is always one step beyond the
    // deepest existing one, whatever factor was asked for, so callers have to ask from coarse to
    // fine without gaps, as UpgradeWalk does. Null is returned when a level cannot be made or is
    // not a CGeoPixImageRvr.
    if (CPixImage* stored = m_hires->GetPyrImage(factor))
        return dynamic_cast<CGeoPixImageRvr*>(stored);
    CDriverObj* obj = GetDriverObj();
    if (!obj)
        return nullptr;
    int levels = 0;
    int hires = 0;
    if (obj->GetStoredPyramidCount(&levels, &hires) != pxs::ePxsOk)
        return nullptr;
    // A level made in this session but not yet counted by the file counts too.
    hires = std::max(hires, m_hires->GetPyrCount());
    double made = 0;
    pxs::EPxsError error = pxs::ePxsOk;
    // The index follows the deepest level: with two present it is -3. The actual factor comes back
    // in made, and from here on that value is used for the transform and as the key in the list.
    CPixImage* image = CreatePyrImage(-1 - hires, made, &error, obj->GetOptions());
    if (!image || error != pxs::ePxsOk) {
        delete image;
        return nullptr;
    }
    const CGeoPixImage* base = GetGeoImage();
    // The level takes over the settings and georeference of the base image before it enters the
    // list, so no other copy sharing that list meets it half set up.
    image->SetDirectToFile(m_pImage->IsDirectToFile());
    image->SetDefaultPixel(m_pImage->GetDefaultPixel());
    if (auto* geo = dynamic_cast<CGeoPixImage*>(image); geo && base) {
        if (base->GetProjection())
            geo->SetProjection(base->GetProjection()->CreateCopy());
        // The base transform scaled by the level's factor, so both images cover the same ground
        // with different pixel sizes. Without it map areas could not be turned into pixels of this
        // level, so the level is given up.
        CPixCoordTransform* scaled = ScaledTransformCopy(base->GetTransform(), made);
        if (!scaled) {
            delete image;
            return nullptr;
        }
        geo->SetRasterType(base->GetRasterType());
        geo->SetTransform(scaled);
    }
    // Until Insert succeeds the image belongs to this method and is deleted on each failing path;
    // afterwards the list holds it.
    if (m_hires->Insert(made, image) == m_hires->End()) {
        delete image;
        return nullptr;
    }
    image->SaveToDisk(nullptr, nullptr);
    return dynamic_cast<CGeoPixImageRvr*>(image);
}

// Turns a map area into the pixel rectangle of a level that covers it, rounded outwards: 10.2 to
// 19.1 becomes 10 to 20. The result is not clipped to the image, so callers do that where it
// matters. A missing transform, a failed projection or coordinates out of range give the empty
// rectangle 0, 0, 0, 0.
TmplRect<int> CGeoRasterSourceRvr::UpgradeRect(const CGeoPixImage* level, const GeoRect& area)
{
    TmplRect<int> rect(0, 0, 0, 0);
    if (!level || !level->GetTransform())
        return rect;
    // Two corner points, upper left and lower right. Map y grows upwards while rows grow
    // downwards, so the larger y goes first; taking the maximum and minimum makes the order of y0
    // and y1 in the area irrelevant.
    double p[4] = {area.x0, std::max(area.y0, area.y1), area.x1, std::min(area.y0, area.y1)};
    if (level->ProjToBitmap(2, p, 2) != pxs::ePxsOk)
        return rect;
    // Half the int range, so that the casts are defined and the width of the rectangle, even with
    // the extra pixel below, still fits an int. NaN fails the test as well.
    for (double v : p)
        if (!(std::fabs(v) < INT_MAX / 2))
            return rect;
    rect = TmplRect<int>(static_cast<int>(std::floor(p[0])), static_cast<int>(std::floor(p[1])),
                         static_cast<int>(std::ceil(p[2])), static_cast<int>(std::ceil(p[3])));
    // Here coordinates name pixels themselves and not their borders, so the last one has to be
    // included: 10 to 12 covers the pixels 10, 11 and 12, and the end becomes 13.
    if (level->GetRasterType() == pxs::eRasterPixelIsPoint) {
        ++rect.x1;
        ++rect.y1;
    }
    return rect;
}

pxs::EPxsError CGeoRasterSourceRvr::UpgradeRaster(const GeoRect& area, int level, pxs::ProgressCallback progress)
{
    // Only negative levels are finer than the base image; for the others there is nothing to
    // deepen.
    if (level >= 0)
        return pxs::ePxsOk;
    return UpgradeWalk(area, nullptr, level, progress);
}

namespace {

// The points closed into a ring, and its bounding box.
bool rvrCommandRing(const double* points, int count, int stride, ClipLine& ring, GeoRect& box)
{
    // stride is the number of doubles from one point to the next, of which the first two are x and
    // y. With a stride of 3, the points start at 0, 3 and 6. Fewer than three points enclose no
    // area.
    if (!points || count < 3 || stride < 2)
        return false;
    // Points are appended, so the ring has to come in empty. The index is widened to size_t before
    // it is multiplied, so a long array cannot overflow int.
    for (int i = 0; i < count; ++i)
        ring.push_back(ClipPoint{points[static_cast<size_t>(i) * stride], points[static_cast<size_t>(i) * stride + 1], 0});
    // Clipping and the area need a closed ring; a polygon whose last point already repeats the
    // first is left as it is.
    if (ring.front().x != ring.back().x || ring.front().y != ring.back().y)
        ring.push_back(ring.front());
    box = GeoRect(ring[0].x, ring[0].y, ring[0].x, ring[0].y);
    for (const ClipPoint& p : ring) {
        box.x0 = std::min(box.x0, p.x);
        box.x1 = std::max(box.x1, p.x);
        box.y0 = std::min(box.y0, p.y);
        box.y1 = std::max(box.y1, p.y);
    }
    return true;
}

// Whether the ring covers some area of the tile's map rectangle.
bool rvrCommandRingMeetsTile(const CGeoPixImage* image, const TmplRect<int>& tile, const ClipLine& ring)
{
    GeoRect rect;
    if (image->BitmapToProj(tile, rect) != pxs::ePxsOk)
        return false;
    // The ring is clipped to the tile's rectangle and the area of what remains decides. A ring
    // that only touches the tile along an edge or at a corner leaves an area of 0 and does not
    // count.
    std::vector<SClipEdge> edges;
    RectToClipEdges(rect, edges);
    ClipLine clipped;
    ClipRing(ring, edges, clipped);
    return !clipped.empty() && RingArea(clipped) != 0;
}

}  // namespace

pxs::EPxsError CGeoRasterSourceRvr::UpgradeRaster(const double* points, int count, int stride, int level,
                                                  pxs::ProgressCallback progress)
{
    if (level >= 0)
        return pxs::ePxsOk;
    ClipLine ring;
    GeoRect box;
    if (!rvrCommandRing(points, count, stride, ring, box))
        return pxs::ePxsMissingParameter;
    // The bounding box decides which tiles are visited, and the ring then sorts out those the
    // polygon does not reach.
    return UpgradeWalk(box, &ring, level, progress);
}

pxs::EPxsError CGeoRasterSourceRvr::GetBestLevelInPolygon(const double* points, int count, int stride, int& level,
                                                          pxs::ProgressCallback progress) const
{
    // Set before the first return, so that a bad polygon, a cancel or a search without a hit
    // leaves the base level as the answer.
    level = 0;
    ClipLine ring;
    GeoRect box;
    if (!rvrCommandRing(points, count, stride, ring, box))
        return pxs::ePxsMissingParameter;
    long long reported = rvrCommandClockMs();
    const int n = m_hires->GetPyrCount();
    // Starts at the finest level, so the first tile with data ends the search with the best level.
    for (int k = -n; k <= -1; ++k) {
        pxs::EPxsError error = pxs::ePxsOk;
        const CGeoPixImage* image = GetPyramidImageByIndex(k, &error);
        if (!image || error != pxs::ePxsOk)
            return pxs::ePxsNotInitialised;
        const TmplRect<int> rect = UpgradeRect(image, box);
        CImageRectizer walk(image, &rect, image->GetTileWidth(), image->GetTileHeight());
        TmplPoint<long> cell;
        TmplRect<int> part;
        while (walk.GetNextTile(cell, part)) {
            const int tw = image->GetTileWidth(), th = image->GetTileHeight();
            // The whole tile, not the part cut to the box, is tested, since upgrades enable whole
            // tiles. With tiles of 256, cell (3, 2) spans columns 768 to 1024 and rows 512 to 768.
            // A hit means that a tile the polygon reaches holds data, which need not lie inside
            // the polygon.
            const TmplRect<int> full(static_cast<int>(cell.x) * tw, static_cast<int>(cell.y) * th,
                                     static_cast<int>(cell.x + 1) * tw, static_cast<int>(cell.y + 1) * th);
            if (rvrCommandRingMeetsTile(image, full, ring) && image->HasSomethingEnabled(full)) {
                level = k;
                return pxs::ePxsOk;
            }
            if (!rvrCommandReport(progress, k, walk, cell, reported))
                return pxs::ePxsCancelled;
        }
    }
    return pxs::ePxsOk;
}

// Makes the levels from -1 down to the requested one and enables their tiles over the area; with a
// ring, only the tiles it covers in part or in full. Each level is filled from the one before it,
// starting with the base image, so the order from coarse to fine is needed. A cancel does not undo
// what was enabled so far.
pxs::EPxsError CGeoRasterSourceRvr::UpgradeWalk(const GeoRect& area, const std::vector<TmplPoint3d<double>>* ring,
                                                int level, pxs::ProgressCallback progress)
{
    CGeoPixImage* previous = GetGeoImage();
    if (!previous)
        return pxs::ePxsNotInitialised;
    long long reported = rvrCommandClockMs();
    pxs::EPxsError answer = pxs::ePxsOk;
    // The factor goes along with k: with a step of 2, the levels -1, -2 and -3 have 0.5, 0.25 and
    // 0.125.
    double factor = 1.0 / m_pyramidStep;
    for (int k = -1; k >= level; --k, factor /= m_pyramidStep) {
        CGeoPixImageRvr* image = SupplyLevel(factor);
        if (!image)
            return pxs::ePxsNotInitialised;
        const TmplRect<int> rect = UpgradeRect(image, area);
        const int tw = image->GetTileWidth();
        const int th = image->GetTileHeight();
        CImageRectizer walk(image, &rect, tw, th);
        TmplPoint<long> cell;
        TmplRect<int> part;
        while (answer == pxs::ePxsOk && tw > 0 && th > 0 && walk.GetNextTile(cell, part)) {
            const TmplRect<int> full(static_cast<int>(cell.x) * tw, static_cast<int>(cell.y) * th,
                                     static_cast<int>(cell.x + 1) * tw, static_cast<int>(cell.y + 1) * th);
            if (ring && !rvrCommandRingMeetsTile(image, full, *ring)) {
                // The polygon does not reach into this tile.
            } else if (!image->IsFullyEnabled(full)) {
                image->Enable(full, nullptr);
                // The last tiles of a row or column can reach beyond the image. With a width of
                // 1000 and tiles of 256, the tile from 768 to 1024 is filled only up to 1000.
                TmplRect<int> clip = full.Intersect(image->GetImageRect());
                if (clip.IsEmpty())
                    clip = TmplRect<int>(0, 0, 0, 0);
                // The coarser level up-sampled over the tile.
                if (!clip.IsEmpty())
                    answer = CopyBetweenGrids(previous, image, &clip, pxs::eInterLinear, 0.8);
            }
            if (!rvrCommandReport(progress, k, walk, cell, reported))
                return pxs::ePxsCancelled;
        }
        image->SaveToDisk(nullptr, nullptr);
        // The level just filled is the source for the next finer one.
        previous = image;
    }
    return answer;
}

// --- commands --------------------------------------------------------------

pxs::EPxsError CGeoRasterSourceRvr::Execute(const char* command, int* result, pxs::ProgressCallback progress)
{
    // Runs one command given as text: a name, matched without regard to case, and its parameters.
    // The return value tells how the call went. The value in result depends on the command: 0 or 1
    // for success or failure of an upgrade or tile map, the number of levels for GetHiresLevel,
    // and 1 for a known name in CanExecute. A call with missing parameters leaves result
    // untouched.
    if (!command)
        return pxs::ePxsMissingParameter;
    std::istringstream in(command);
    // The classic locale fixes what counts as white space between words, whatever global locale
    // the program has set. There is no quoting, so a file name containing a blank becomes two
    // words.
    in.imbue(std::locale::classic());
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    auto setResult = [result](int value) {
        if (result)
            *result = value;
    };
    // A command without a word names nothing to run.
    if (words.empty())
        return pxs::ePxsMissingParameter;
    const char* name = words[0].c_str();
    if (strcasecmp(name, "UpgradeRaster") == 0) {
        // The name, four bounds and the level, as in "UpgradeRaster 0 0 100 100 -2".
        if (words.size() != 6) {
            std::fputs("Parameters georect bounds and level index needed.\n", stdout);
            return pxs::ePxsMissingParameter;
        }
        const GeoRect area(rvrCommandNumber(words[1]), rvrCommandNumber(words[2]), rvrCommandNumber(words[3]),
                           rvrCommandNumber(words[4]));
        const pxs::EPxsError error = UpgradeRaster(area, std::atoi(words[5].c_str()), progress);
        setResult(error == pxs::ePxsOk ? 0 : 1);
        return error;
    }
    if (strcasecmp(name, "BuildTileMap") == 0) {
        if (words.size() < 2) {
            std::fputs("Missing filename\n", stdout);
            return pxs::ePxsMissingParameter;
        }
        GeoRect area;
        // The bounds are used only when the name, the file and all four numbers are there; with
        // another number of words the map covers the whole raster.
        const bool bounded = words.size() == 6;
        if (bounded)
            area = GeoRect(rvrCommandNumber(words[2]), rvrCommandNumber(words[3]), rvrCommandNumber(words[4]),
                           rvrCommandNumber(words[5]));
        const pxs::EPxsError error = _BuildTileMap(words[1].c_str(), bounded ? &area : nullptr, progress);
        setResult(error == pxs::ePxsOk ? 0 : 1);
        return error;
    }
    if (strcasecmp(name, "GetHiresLevel") == 0) {
        setResult(m_hires->GetPyrCount());
        return pxs::ePxsOk;
    }
    if (strcasecmp(name, "CanExecute") == 0) {
        if (words.size() < 2)
            return pxs::ePxsMissingParameter;
        const char* what = words[1].c_str();
        setResult(strcasecmp(what, "UpgradeRaster") == 0 || strcasecmp(what, "BuildTileMap") == 0 ||
                          strcasecmp(what, "GetHiresLevel") == 0
                      ? 1
                      : 0);
        return pxs::ePxsOk;
    }
    std::fputs("Command not found.\n", stdout);
    setResult(1);
    return pxs::ePxsNotApplicable;
}

// --- tile map --------------------------------------------------------------

bool CGeoRasterSourceRvr::TileMapTargetAllowed(const char* file) const
{
    // The map may be written only to the folder that holds the raster's own file. A name that is
    // not in use there is accepted at once; an existing file must itself look like a tile map.
    const char* own = m_pImage ? m_pImage->GetFileName() : nullptr;
    if (!file || !*file || !own)
        return false;
    const std::string folder = rvrCommandFolderOf(own);
    // An empty folder means it could not be determined. It is tested on its own, because two
    // failures would otherwise compare as equal.
    if (folder.empty() || rvrCommandFolderOf(file) != folder)
        return false;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec))
        return true;
    // Only a tile map is written over: one 4-byte grey channel.
    const char* name = file;
    CDriver* driver = CDriverMgr::GetInstance()->GetDriverByFile(name);
    pxs::SImageInfo info;
    if (!driver || driver->GetImageInfo(name, &info, nullptr, nullptr) != pxs::ePxsOk)
        return false;
    return info.depth == pxs::ePixelDepth32F && info.channels == 1 && info.colorModel == pxs::eColorGrey;
}

pxs::EPxsError CGeoRasterSourceRvr::_BuildTileMap(const char* file, const GeoRect* area,
                                                  pxs::ProgressCallback progress) const
{
    const CGeoPixImage* base = GetGeoImage();
    if (!base)
        return pxs::ePxsNotFound;
    // Position 0 is the finest level, whose tiles are the smallest on the ground; they set the
    // grid of the map. Without high-resolution levels the base image does.
    const CGeoPixImage* reference =
        m_hires->GetPyrCount() > 0 ? dynamic_cast<const CGeoPixImage*>(m_hires->GetPyrImage(0, nullptr)) : base;
    if (!reference || reference->GetTileWidth() <= 0 || reference->GetTileHeight() <= 0)
        return pxs::ePxsNotFound;
    const int tw = reference->GetTileWidth();
    const int th = reference->GetTileHeight();
    const TmplRect<int>& rr = reference->GetImageRect();
    // One map pixel for each tile of the reference: an image of 4096 by 2048 with tiles of 256
    // gives a map of 16 by 8.
    const TmplRect<int> rect(rr.x0, rr.y0, rr.x1 / tw, rr.y1 / th);
    if (rect.IsEmpty() || !TileMapTargetAllowed(file))
        return pxs::ePxsCannotWrite;
    // A grey float model for the tiled map image.
    std::unique_ptr<CGeoPixImage, void (*)(CGeoPixImage*)> model(
        SGeoImageSupport::CreateSupportGeoImage(1, 1, pxs::ePixelDepth32F, 1, pxs::eColorGrey,
                                                reference->GetRasterType() ? reference->GetRasterType()
                                                                           : pxs::eRasterPixelIsArea,
                                                *base->GetProjection(), *reference->GetTransform()),
        &SGeoImageSupport::DestroySupportGeoImage);
    if (!model)
        return pxs::ePxsNoMemory;
    // Declared after model and so destroyed before it, which keeps the model alive as long as the
    // map image built on it.
    auto tileMap = std::make_unique<CGeoPixImage>(rect, model.get(), 1024, 1024);
    tileMap->SetTransform(reference->GetTransform()->CreateCopy());
    double sx = 0, sy = 0;
    reference->GetScale(&sx, &sy);
    // The copied transform still has the pixel size of the reference, so the scale is set after
    // it. A map pixel spans a whole tile: 0.5 with tiles of 256 becomes 128.
    tileMap->SetPixelScale(sx * tw, sy * th);
    if (base->GetProjection())
        tileMap->SetProjection(base->GetProjection()->CreateCopy());
    if (tileMap->SetFileName(file) != pxs::ePxsOk)
        return pxs::ePxsCannotWrite;
    // Only a build of the whole raster starts by removing the old files; with an area they stay.
    if (!area && tileMap->GetDriverObj())
        tileMap->GetDriverObj()->RemoveFiles();
    tileMap->SaveToDisk(nullptr, progress);
    const int b = base->GetTileWidth() > 0 ? base->GetTileWidth() : 1;
    // The range of base tiles, with both ends included in the loops below. A width that is an
    // exact multiple of the tile size gives one column too many, whose block Explode cuts away
    // because it lies outside the map.
    int c0 = 0, r0 = 0, c1 = base->GetWidth() / b, r1 = base->GetHeight() / b;
    if (area) {
        TmplRect<int> pixels;
        const pxs::EPxsError error = base->ProjToBitmap(*area, pixels);
        if (error != pxs::ePxsOk)
            return error;
        c0 = pixels.x0 / b;
        r0 = pixels.y0 / b;
        // Rounded up so that a tile the area covers only in part is still visited.
        c1 = (pixels.x1 + b - 1) / b;
        r1 = (pixels.y1 + b - 1) / b;
    }
    const int width = std::max(1, base->GetWidth());
    for (int row = r0; row <= r1; ++row)
        for (int column = c0; column <= c1; ++column) {
            Explode(0, column, row, *tileMap);
            if (progress) {
                char text[64];
                std::snprintf(text, sizeof text, "Build Tile Map %d %d", column, row);
                if (!progress(text, static_cast<double>(column) * b * 100.0 / width))
                    return pxs::ePxsCancelled;
            }
        }
    return tileMap->SaveToDisk(nullptr, progress);
}

// Writes the depth of one tile into the map and goes on to its four children. The parent's block
// is written first and each child that exists overwrites its quarter, so a map pixel ends with the
// value of the deepest tile stored there. A missing child returns without writing and leaves the
// parent's value.
void CGeoRasterSourceRvr::Explode(int level, int column, int row, CPixImage& tileMap) const
{
    const int n = m_hires->GetPyrCount();
    // Serves twice: as the position of the level in the list and as the number of levels still
    // below it.
    const int p = n + level;
    if (p < 0 || level > 0)
        return;
    const CPixImage* image = level == 0 ? m_pImage : m_hires->GetPyrImage(p, nullptr);
    if (!image)
        return;
    const CDriverObj* obj = image->GetDriverObj();
    const bool exists = obj && obj->DoesTileExist(TmplPoint<long>(column, row));
    // A base tile goes on even if it is not stored, so its block is set to 0 and older values do
    // not survive there.
    if (level < 0 && !exists)
        return;
    // Each level below doubles the tiles in both directions. With three levels, a base tile covers
    // 8 by 8 map pixels and a tile of level -3 exactly one.
    const long span = 1L << p;
    TmplRect<int> block(static_cast<int>(column * span), static_cast<int>(row * span),
                        static_cast<int>((column + 1) * span), static_cast<int>((row + 1) * span));
    block = block.Intersect(tileMap.GetImageRect());
    if (!block.IsEmpty()) {
        // Level 0 gives 0, level -1 gives 100 and level -2 gives 200.
        const float value = static_cast<float>(-100 * level);
        std::vector<float> values(static_cast<size_t>(block.GetWidth()) * block.GetHeight(), value);
        // The row length is in bytes, 4 for each float.
        tileMap.WriteRect(block, values.data(), block.GetWidth() * 4, nullptr);
    }
    // At p = 0 there is no finer level, which ends the recursion. Tile (5, 3) leads to (10, 6),
    // (11, 6), (11, 7) and (10, 7), which rests on each level halving the pixel size of the one
    // above.
    if (exists && p > 0) {
        Explode(level - 1, 2 * column, 2 * row, tileMap);
        Explode(level - 1, 2 * column + 1, 2 * row, tileMap);
        Explode(level - 1, 2 * column + 1, 2 * row + 1, tileMap);
        Explode(level - 1, 2 * column, 2 * row + 1, tileMap);
    }
}
