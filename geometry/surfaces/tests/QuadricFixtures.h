/*
 * Lets the cone and cylinder tests call protected intersection entries and clean up what those
 * return. A test passes a holder's array to a call and stores the returned number in its count,
 * and the holder's destructor then frees the result. The probes change access alone, so the tests
 * run the surfaces' own code.
 */
#pragma once
// Shared pieces of the cone and cylinder tests: a tilted frame, owners of the
// arrays the intersections hand over, text files holding records, and probes
// that open the protected intersection entries.
#include <SurfKit/QRNCone.h>
#include <SurfKit/QRNCylinder.h>
#include <SurfKit/QRNLine.h>
#include <SurfKit/QRNMatrix3D.h>
#include <SurfKit/Rotations.h>

#include <Basics/QRNComputation.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace QuadricFixtures {

constexpr double kPi = 3.14159265358979323846;

inline void expectNear(const QRNReal3D& a, const QRNReal3D& b, double tol)
{
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// A right-handed frame turned away from every coordinate axis.
inline QRNMatrix3D tiltedFrame() { return QRNMatrix3D::rotationFromAngles(0.7, 0.4, -1.1); }

// The count must be set from the call's return value. While it is 0 the destructor does not touch
// the array, so nothing is freed for a result without curves. Copying is disabled because two
// holders would free the same curves.
struct Curves
{
  Curves() = default;
  Curves(const Curves&) = delete;
  Curves& operator=(const Curves&) = delete;
  ~Curves()
  {
    for (int i = 0; i < count; ++i)
      delete array[i];
    if (count > 0)
      delete[] array;
  }
  QRNLine** array = nullptr;
  int count = 0;
};

struct Points
{
  Points() = default;
  Points(const Points&) = delete;
  Points& operator=(const Points&) = delete;
  ~Points()
  {
    if (count > 0)
      delete[] array;
  }
  QRNReal3D* array = nullptr;
  int count = 0;
};

struct TextFile
{
  explicit TextFile(const std::string& text) : file(std::tmpfile())
  {
    std::fwrite(text.data(), 1, text.size(), file);
    std::rewind(file);
  }
  TextFile() : file(std::tmpfile()) {}
  ~TextFile() { std::fclose(file); }
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;
  // The position must be at the end of the written data, since it is taken as the length. Reading
  // it all back leaves the position there again.
  std::string text() const
  {
    const long end = std::ftell(file);
    std::string out(static_cast<std::size_t>(end), '\0');
    std::rewind(file);
    out.resize(std::fread(out.data(), 1, out.size(), file));
    return out;
  }
  std::FILE* file;
};

// The using declarations make the protected members public.
struct ConeProbe : QRNCone
{
  using QRNCone::QRNCone;
  using QRNCone::intersectsCone;
  using QRNCone::intersectsCylinder;
  using QRNCone::planeIntersection;
  using QRNCone::tessellateInterior;
};

struct CylinderProbe : QRNCylinder
{
  using QRNCylinder::QRNCylinder;
  using QRNCylinder::intersectsCone;
  using QRNCylinder::intersectsCylinder;
  using QRNCylinder::planeIntersection;
  using QRNCylinder::tessellateInterior;
};

}  // namespace QuadricFixtures
