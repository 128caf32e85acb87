#pragma once
// Full intersections: the regions of constant membership of several simple
// shapes, each with the shapes containing it and the records lying inside it,
// and their text file (records of "shape", metric, curve lines, "#", "contained"
// and "holes" lines, each record closed by "$").

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/Shape2D.h>

#include <fstream>
#include <string>
#include <vector>

namespace QRN {
namespace ShapeKernel {

struct SHAPEKERNEL_EXPORT ShapeIntersection
{
  ShapeIntersection() = default;
  ShapeIntersection(const Shape2D& shape, const std::vector<int>& contained);

  bool isContainedInShape(int index) const;
  // Mutual containment and the same index sets of contained and holes.
  bool operator==(const ShapeIntersection& other) const;
  // The same regions up to order, holes mapped through the matching.
  static bool compare(const std::vector<ShapeIntersection>& x, const std::vector<ShapeIntersection>& y);

  // One record's lines; nothing when the file is not open.
  void print(std::basic_ofstream<char>& out) const;
  // GeometricException "Error: file <path> could not be opened".
  static void print(const std::string& path, std::vector<ShapeIntersection> records);
  static void print(const std::wstring& path, std::vector<ShapeIntersection> records);
  // The records closed by "$"; GeometricException for a file that cannot be
  // opened or that ends inside a shape block.
  static std::vector<ShapeIntersection> load(const std::string& path);
  static std::vector<ShapeIntersection> load(const std::wstring& path);

  Shape2D shape;
  std::vector<int> contained;
  std::vector<int> holes;
};

// Same size and every element of y found in x.
SHAPEKERNEL_EXPORT bool sameIndexSet(const std::vector<int>& x, const std::vector<int>& y);

// a only {0}, b only {1}, both {0, 1}.
SHAPEKERNEL_EXPORT std::vector<ShapeIntersection> fullIntersection(const Shape2D& a, const Shape2D& b);
// One record per region; a shape inside another of the same key is left out.
SHAPEKERNEL_EXPORT std::vector<ShapeIntersection> fullIntersection(const std::vector<Shape2D>& shapes);
// Appends to every record the indices of the records its shape contains.
SHAPEKERNEL_EXPORT void computeIntersectionHoles(std::vector<ShapeIntersection>& records);
// Every record after those in its holes, unrelated ones in their order; the
// holes renumbered and ascending. std::out_of_range for a hole index outside.
SHAPEKERNEL_EXPORT void sortIntersectionHoles(std::vector<ShapeIntersection>& records);

}  // namespace ShapeKernel
}  // namespace QRN
