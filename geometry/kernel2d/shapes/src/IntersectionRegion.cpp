// Regions of equal coverage and their text file.
#include <ShapeKernel/IntersectionRegion.h>

#include <ShapeKernel/Exchange.h>
#include <ShapeKernel/GeometricException.h>

#include "ArrangementPieces.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <locale>
#include <sstream>

namespace QRN {
namespace ShapeKernel {

namespace {

// Compares the indices as sets, whatever their order: {2, 0} matches {0, 2}. With the sizes equal,
// one direction of search is enough as long as no index occurs twice in a key.
template <class Indices>
bool sameRegionKey(const Indices& x, const std::vector<std::int32_t>& y)
{
  if (x.size() != y.size())
    return false;
  for (std::int32_t v : y)
    if (std::find(x.begin(), x.end(), v) == x.end())
      return false;
  return true;
}

}  // namespace

IntersectionRegion::IntersectionRegion(const IShape2D& shape, const std::vector<std::int32_t>& contained)
  : region(shape), contained(contained)
{
}

bool IntersectionRegion::isContainedInShape(int index) const
{
  return std::find(contained.begin(), contained.end(), index) != contained.end();
}

bool IntersectionRegion::operator==(const IntersectionRegion& other) const
{
  return region.equals(other.region) && sameRegionKey(contained, other.contained);
}

// The order of the regions does not matter, but their number does. Each match is struck from a
// copy of b, so {r, r} does not equal {r, s}: the second r finds no partner.
bool IntersectionRegion::compare(const std::vector<IntersectionRegion>& a, const std::vector<IntersectionRegion>& b)
{
  if (a.size() != b.size())
    return false;
  std::vector<IntersectionRegion> left = b;
  for (const IntersectionRegion& r : a) {
    const auto match = std::find(left.begin(), left.end(), r);
    if (match == left.end())
      return false;
    left.erase(match);
  }
  return true;
}

// The shapes are first exported to memory, then copied line by line. After each "#" line comes the
// next region's index line and a "$", so a region held by shapes 0 and 2 adds "contained 0 2" and
// "$".
void IntersectionRegion::save(const std::wstring& path, const std::vector<IntersectionRegion>& regions)
{
  std::vector<Object> objects;
  for (const IntersectionRegion& r : regions)
    objects.emplace_back(r.region);
  std::ostringstream text;
  exportOnStream(text, objects);

  // Opening the file empties it, so this waits until the export has succeeded. Binary mode keeps
  // the line ends as written.
  std::ofstream out(std::filesystem::path(details::narrowPath(path)), std::ios::binary);
  if (!out)
    details::throwCannotOpen(path);
  std::istringstream lines(text.str());
  std::string line;
  std::size_t next = 0;
  while (std::getline(lines, line)) {
    out << line << '\n';
    if (line == "#" && next < regions.size()) {
      out << "contained";
      // std::to_string adds no digit grouping, which a stream under some global locales would.
      for (std::int32_t i : regions[next].contained)
        out << ' ' << std::to_string(i);
      out << "\n$\n";
      ++next;
    }
  }
}

// Reads the file twice: once for the shapes, once for the index lines. The two are matched by
// order alone, the k-th "contained" line going to the k-th object.
std::vector<IntersectionRegion> IntersectionRegion::load(const std::wstring& path)
{
  std::vector<Object> objects;
  importFromFile(path, objects);
  std::vector<IntersectionRegion> regions(objects.size());

  std::ifstream in(std::filesystem::path(details::narrowPath(path)), std::ios::binary);
  std::string line;
  std::size_t k = 0;
  while (std::getline(in, line)) {
    if (line.find("contained") == std::string::npos)
      continue;
    // With more index lines than objects, at() throws std::out_of_range.
    const Object& o = objects.at(k);
    IntersectionRegion& r = regions.at(k);
    r.region = o.isMultiShape() ? o.toMultiShape() : o.toShape().toMultiShape2D();
    std::istringstream words(line);
    words.imbue(std::locale::classic());
    std::string first;
    // Takes the leading word off, so that the numbers after it can be read until the line ends.
    words >> first;
    std::int32_t index = 0;
    while (words >> index)
      r.contained.push_back(index);
    ++k;
  }
  return regions;
}

// Pieces are gathered by the set of shapes covering a side. Take two overlapping squares, 0 and 1,
// and a piece of 0's boundary inside 1, with 0 on its left: it joins group {0, 1} as it is and
// group {1} turned round. Separate areas with the same cover share one group and become one
// region.
std::vector<IntersectionRegion> getIntersectionRegions(const IShape2DList& shapes)
{
  struct Group
  {
    std::vector<int> key;
    std::vector<Curve2D> pieces;
  };
  std::vector<Group> groups;
  // Each region's pieces run with the region on their left (a piece whose
  // right side holds it is turned round): the loops then close about the
  // region whatever way its pieces were traced, and holes that touch each
  // other or the outer loop at a point come out as loops of their own.
  for (const ArrangementPiece& p : details::boundaryArrangement(shapes)) {
    bool leftFound = false, rightFound = false;
    Curve2D reversed;
    const auto turned = [&]() -> const Curve2D& {
      // An invalid curve means not yet turned. The inverse is made at first need and then reused
      // for this piece.
      if (!reversed.isValid())
        reversed = p.piece.inverse();
      return reversed;
    };
    for (Group& g : groups) {
      if (sameRegionKey(p.leftShapes, g.key)) {
        g.pieces.push_back(p.piece);
        leftFound = true;
      }
      if (sameRegionKey(p.rightShapes, g.key)) {
        g.pieces.push_back(turned());
        rightFound = true;
      }
    }
    // Sides covered by no shape form no region.
    if (!leftFound && !p.leftShapes.empty())
      groups.push_back({{p.leftShapes.begin(), p.leftShapes.end()}, {p.piece}});
    if (!rightFound && !p.rightShapes.empty())
      groups.push_back({{p.rightShapes.begin(), p.rightShapes.end()}, {turned()}});
  }
  std::vector<IntersectionRegion> regions;
  for (Group& g : groups) {
    const MultiShape2D region(g.pieces);
    // The key has the order of the piece that opened the group; sorting gives every region its
    // indices in ascending order.
    std::sort(g.key.begin(), g.key.end());
    regions.emplace_back(region, g.key);
  }
  return regions;
}

std::vector<IntersectionRegion> getIntersectionRegions(const IShape2D& a, const IShape2D& b)
{
  // The list only points at this vector, so it needs a name and must live until the call returns.
  const std::vector<MultiShape2D> pair{a.toMultiShape2D(), b.toMultiShape2D()};
  return getIntersectionRegions(IShape2DList(pair));
}

}  // namespace ShapeKernel
}  // namespace QRN
