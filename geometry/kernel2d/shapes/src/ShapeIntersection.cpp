// Full intersection records: the regions of a pair or a list of simple shapes,
// their nesting and their text file.
#include <ShapeKernel/ShapeIntersection.h>

#include <ShapeKernel/Exchange.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/ShapeFunctions.h>

#include "ArrangementPieces.h"

#include <algorithm>
#include <filesystem>
#include <locale>
#include <sstream>

namespace QRN {
namespace ShapeKernel {

namespace {

template <class Indices>
bool holdsIndex(const Indices& list, int value)
{
  return std::find(list.begin(), list.end(), value) != list.end();
}

std::vector<int> sortedIndices(std::vector<int> v)
{
  std::sort(v.begin(), v.end());
  return v;
}

// Containment both ways stands for equality, so the curve lists themselves are not compared here.
bool shapesContainEachOther(const Shape2D& a, const Shape2D& b)
{
  return a.contains(b) && b.contains(a);
}

void writeIndexLine(std::ostream& out, const char* word, const std::vector<int>& indices)
{
  out << word << '\t';
  for (std::size_t i = 0; i < indices.size(); ++i)
    out << (i ? "\t" : "") << std::to_string(indices[i]);
  out << '\n';
}

// The piece's side sets are asked as they stand, not copied into vectors.
template <class X, class Y>
bool sameIndices(const X& x, const Y& y)
{
  // Order plays no part: 0 2 matches 2 0. Equal sizes plus every y found in x amounts to set
  // equality for lists that do not repeat an index.
  if (x.size() != y.size())
    return false;
  for (int v : y)
    if (!holdsIndex(x, v))
      return false;
  return true;
}

}  // namespace

bool sameIndexSet(const std::vector<int>& x, const std::vector<int>& y)
{
  return sameIndices(x, y);
}

ShapeIntersection::ShapeIntersection(const Shape2D& shape, const std::vector<int>& contained)
  : shape(shape), contained(contained)
{
}

bool ShapeIntersection::isContainedInShape(int index) const
{
  return holdsIndex(contained, index);
}

// Holes are compared as plain numbers, so this suits records from lists in the same order;
// compare() handles lists ordered differently.
bool ShapeIntersection::operator==(const ShapeIntersection& other) const
{
  if (!shapesContainEachOther(shape, other.shape))
    return false;
  return sameIndexSet(other.contained, contained) && sameIndexSet(other.holes, holes);
}

// Compares two record lists regardless of their order. The first pass pairs each record of x with
// the first record of y that has the same contained set and an equal shape; the second checks that
// the holes agree once translated through those pairs.
bool ShapeIntersection::compare(const std::vector<ShapeIntersection>& x, const std::vector<ShapeIntersection>& y)
{
  if (x.size() != y.size())
    return false;
  std::vector<std::size_t> match(x.size());
  for (std::size_t i = 0; i < x.size(); ++i) {
    const std::vector<int> key = sortedIndices(x[i].contained);
    std::size_t j = 0;
    // The index sets are tested first, so the geometric containment runs only where they agree.
    while (j < y.size() && !(sortedIndices(y[j].contained) == key && shapesContainEachOther(x[i].shape, y[j].shape)))
      ++j;
    if (j == y.size())
      return false;
    match[i] = j;
  }
  // Needs the complete match table, since a record's holes may refer to records later in the list.
  for (std::size_t i = 0; i < x.size(); ++i) {
    std::vector<int> mapped;
    // A hole is a position in x, so it is turned into the matching position in y: with match[2]
    // equal to 0, hole 2 becomes 0. An index outside the list makes at() throw.
    for (int h : x[i].holes)
      mapped.push_back(static_cast<int>(match.at(static_cast<std::size_t>(h))));
    std::sort(mapped.begin(), mapped.end());
    // unique drops only neighbouring equals, hence the sort before it; a repeated hole then counts
    // once on either side.
    mapped.erase(std::unique(mapped.begin(), mapped.end()), mapped.end());
    std::vector<int> theirs = sortedIndices(y[match[i]].holes);
    theirs.erase(std::unique(theirs.begin(), theirs.end()), theirs.end());
    if (mapped != theirs)
      return false;
  }
  return true;
}

// Writes one record without its closing "$", which the list version adds. The "#" line ends the
// curves, and load() reports an error if it is absent. A stream that is not open is left alone.
void ShapeIntersection::print(std::basic_ofstream<char>& out) const
{
  if (!out.is_open())
    return;
  out << "shape\n" << (shape.isEllipsoidic() ? "ell" : "euc") << '\n';
  Shape2D::printCurvesOnStream(shape.getBoundary(), out);
  out << "\n#\n";
  writeIndexLine(out, "contained", contained);
  writeIndexLine(out, "holes", holes);
}

void ShapeIntersection::print(const std::wstring& path, std::vector<ShapeIntersection> records)
{
  std::ofstream out(std::filesystem::path(details::narrowPath(path)), std::ios::binary);
  if (!out)
    details::throwCannotOpen(path);
  // Keeps a global locale from putting its own decimal comma or digit grouping into the numbers of
  // the file.
  out.imbue(std::locale::classic());
  for (const ShapeIntersection& r : records) {
    r.print(out);
    out << "$\n";
  }
}

void ShapeIntersection::print(const std::string& path, std::vector<ShapeIntersection> records)
{
  print(details::widePath(path), std::move(records));
}

// Reads line by line, filling one current record until "$" stores it. Lines starting with an
// unknown word are skipped, and a record with no "$" after it is not returned.
std::vector<ShapeIntersection> ShapeIntersection::load(const std::wstring& path)
{
  std::ifstream in(std::filesystem::path(details::narrowPath(path)), std::ios::binary);
  if (!in)
    details::throwCannotOpen(path);
  std::vector<ShapeIntersection> records;
  ShapeIntersection current;
  std::string line;
  while (std::getline(in, line)) {
    const std::vector<std::string> tokens = details::tabTokens(line);
    if (tokens.empty())
      continue;
    const std::string& word = tokens.front();
    if (word == "shape") {
      std::string metric;
      if (!std::getline(in, metric))
        throw QRN::EXCEPTION::GeometricException(L"Error: file " + path + L" ends inside a shape");
      // The record keeps its default shape, while the contained and holes lines that follow are
      // still read into it.
      if (metric == "undef")
        continue;
      std::vector<Curve2D> curves;
      bool closed = false;
      while (std::getline(in, line)) {
        std::stringstream curveLine(line);
        const Shape2D::CurveRecord record = Shape2D::readCurveFromStream(curveLine);
        if (record.first == "#") {
          closed = true;
          break;
        }
        if (record.first != "NONE")
          curves.push_back(Shape2D::createCurveFromData(record, metric == "euc"));
      }
      if (!closed)
        throw QRN::EXCEPTION::GeometricException(L"Error: file " + path + L" ends inside a shape");
      current.shape = Shape2D(curves, true, true);
    } else if (word == "contained" || word == "holes") {
      std::vector<int>& list = word == "contained" ? current.contained : current.holes;
      for (std::size_t i = 1; i < tokens.size(); ++i)
        list.push_back(details::parseInt(tokens[i]));
    } else if (word == "$") {
      records.push_back(current);
      // Starts afresh because the index lists are appended to; otherwise the next record would
      // inherit these.
      current = ShapeIntersection();
    }
  }
  return records;
}

std::vector<ShapeIntersection> ShapeIntersection::load(const std::string& path)
{
  return load(details::widePath(path));
}

// Splits two shapes into the regions covered by a alone, b alone and both, marked by contained
// lists {0}, {1} and {0, 1}. Boxes that fail the overlap test skip the piece work and return both
// shapes as they are.
std::vector<ShapeIntersection> fullIntersection(const Shape2D& a, const Shape2D& b)
{
  if (!a.getBoundingBox().overlaps(b.getBoundingBox(), -1.0))
    return {ShapeIntersection(a, {0}), ShapeIntersection(b, {1})};
  std::vector<Curve2D> pieces;
  details::PieceLabels labels;
  details::classifyBoundaryPieces(a, b, pieces, labels);
  std::vector<ShapeIntersection> records;
  const std::vector<int> keys[] = {{0}, {1}, {0, 1}};
  // Labels 1, 2 and 3 stand for a alone, b alone and both, and select keys[label - 1]. A piece
  // bounds the regions on both its sides, so one labelled 1 and 3 is chosen in two passes.
  for (int label = 1; label <= 3; ++label) {
    std::vector<Curve2D> chosen;
    for (const auto& [index, sides] : labels)
      if (sides.first == label || sides.second == label)
        chosen.push_back(pieces.at(static_cast<std::size_t>(index)));
    if (chosen.empty())
      continue;
    for (const Shape2D& s : reconstructBoundaries2(chosen, true, false))
      records.emplace_back(s, keys[label - 1]);
  }
  // b inside a (or a inside b) gives the inner loop twice: once alone, once shared.
  if (records.size() == 3) {
    for (const ShapeIntersection& both : records) {
      if (both.contained.size() != 2)
        continue;
      for (auto single = records.begin(); single != records.end(); ++single) {
        if (single->contained.size() == 1 && both.shape.equals(static_cast<const IShape2D&>(single->shape))) {
          // With b inside a the records are a's loop under {0}, b's loop under {0} and b's loop
          // under {0, 1}; the second goes. Erasing invalidates the iterators and references of
          // these loops, so the function returns at once.
          records.erase(single);
          return records;
        }
      }
    }
  }
  return records;
}

// Handles any number of shapes: it gathers the distinct index sets seen beside the arrangement's
// pieces, then rebuilds the loops of each set from the pieces that have it on either side. Records
// come out grouped by set, in order of first appearance.
std::vector<ShapeIntersection> fullIntersection(const std::vector<Shape2D>& shapes)
{
  if (shapes.empty())
    return {};
  const std::vector<ArrangementPiece> arrangement = details::boundaryArrangement(IShape2DList(shapes));
  std::vector<std::vector<int>> keys;
  const auto collect = [&keys](const ShapeIndices& key) {
    // An empty set means the side lies in none of the shapes, so it forms no region.
    if (key.empty())
      return;
    for (const std::vector<int>& k : keys)
      if (sameIndices(k, key))
        return;
    keys.emplace_back(key.begin(), key.end());
  };
  for (const ArrangementPiece& p : arrangement) {
    collect(p.leftShapes);
    collect(p.rightShapes);
  }
  std::vector<ShapeIntersection> records;
  for (const std::vector<int>& key : keys) {
    std::vector<Curve2D> pieces;
    for (const ArrangementPiece& p : arrangement)
      if (sameIndices(p.leftShapes, key) || sameIndices(p.rightShapes, key))
        pieces.push_back(p.piece);
    const std::vector<Shape2D> loops = reconstructBoundaries(pieces, true);
    // Only the outermost loops of a set become records. Dropped loops are skipped on both sides of
    // the test, so of two loops that contain each other the earlier one stays.
    std::vector<bool> kept(loops.size(), true);
    for (std::size_t j = 0; j < loops.size(); ++j) {
      if (!kept[j])
        continue;
      for (std::size_t k = 0; k < loops.size(); ++k)
        if (k != j && kept[k] && loops[j].contains(loops[k]))
          kept[k] = false;
    }
    for (std::size_t j = 0; j < loops.size(); ++j)
      if (kept[j])
        records.emplace_back(loops[j], key);
  }
  return records;
}

// Lists in each record the positions of all records its shape contains, at any depth and whatever
// their contained sets. It appends, so the holes lists are expected to be empty on entry.
void computeIntersectionHoles(std::vector<ShapeIntersection>& records)
{
  for (std::size_t i = 0; i < records.size(); ++i)
    for (std::size_t j = 0; j < records.size(); ++j)
      if (j != i && records[j].shape.contains(records[i].shape))
        records[j].holes.push_back(static_cast<int>(i));
}

// Reorders the records so that each hole comes before the record that lists it, and renumbers the
// holes to match. With two records where 0 has hole 1, the order becomes 1, 0 and the hole becomes
// 0.
void sortIntersectionHoles(std::vector<ShapeIntersection>& records)
{
  const std::size_t n = records.size();
  std::vector<std::size_t> perm(n);
  for (std::size_t i = 0; i < n; ++i)
    perm[i] = i;
  // An insertion sort from the back: everything after p is already in order when perm[p] is
  // placed. Fewer than two records start at 0, which also keeps n - 1 from wrapping.
  for (std::size_t p = n < 2 ? 0 : n - 1; p-- > 0;) {
    const std::size_t a = perm[p];
    std::size_t position = p;
    for (std::size_t q = p + 1; q < n; ++q) {
      const std::size_t b = perm[q];
      // a already stands before its container b. Whatever a contains lies in b too and so comes
      // earlier, which makes looking further needless.
      if (holdsIndex(records[b].holes, static_cast<int>(a)))
        break;
      if (holdsIndex(records[a].holes, static_cast<int>(b))) {
        perm.erase(perm.begin() + static_cast<std::ptrdiff_t>(position));
        // After the erase, b has moved down to q - 1, so inserting at q puts a right behind it.
        // Entries past q keep their places and the scan can go on.
        perm.insert(perm.begin() + static_cast<std::ptrdiff_t>(q), a);
        position = q;
      }
    }
  }
  // The inverse of perm: perm gives the old index at a new place, newIndex the new place of an old
  // index, which is what the holes need.
  std::vector<std::size_t> newIndex(n);
  for (std::size_t q = 0; q < n; ++q)
    newIndex[perm[q]] = q;
  for (ShapeIntersection& r : records) {
    for (int& h : r.holes)
      h = static_cast<int>(newIndex.at(static_cast<std::size_t>(h)));
    std::sort(r.holes.begin(), r.holes.end());
  }
  std::vector<ShapeIntersection> reordered;
  reordered.reserve(n);
  for (std::size_t q = 0; q < n; ++q)
    reordered.push_back(records[perm[q]]);
  records = std::move(reordered);
}

}  // namespace ShapeKernel
}  // namespace QRN
