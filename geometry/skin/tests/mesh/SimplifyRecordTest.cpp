// The quadric simplification and the vertex merging under it after their
// rework (the candidate order compared inline, the small sets of a collapse
// kept in sorted vectors) against what the implementation before them left,
// recorded in simplify-before.txt: for each case the element count and a
// digest of every element's corner coordinates, bit for bit, in element
// order, so the same collapses in the same order. The cases: the
// simplification benchmark's sphere of about 10^5 triangles to 10^4, a
// coarser sphere with the quality and the length filters, an open waved
// grid whose boundary vertices stay, and a grid with a gap. Sides of equal
// cost and length are ordered by their vertices' addresses, which differ
// from run to run: the cases' vertices lie a little off their grids so
// that no two sides tie, the digest does not look at the order of the
// element list, and each case runs in a process of its own.
// SKIN_RECORD_SIMPLIFY=<file> writes the record instead.

#include "SphereMesh.h"

#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNSkin.h>
#include <Basics/QRNComputation.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// FNV-1a over the bit patterns of the corners of every element: each
// element's corners turned to start at its least corner (the winding
// kept), the elements sorted, so that the order of the element list (which
// follows the vertices' addresses) does not count.
std::uint64_t simplifiedDigest(const QRNMesh2D& mesh, int& elements)
{
  std::vector<std::vector<std::array<double, 3>>> all;
  for (const QRNMeshElem* e = mesh.firstElement; e; e = e->next) {
    std::vector<std::array<double, 3>> corners;
    for (int i = 0; i < e->numVerts; ++i) {
      const QRNReal3D p = e->verts[i] ? e->verts[i]->position : QRNReal3D();
      corners.push_back({p.x, p.y, p.z});
    }
    std::rotate(corners.begin(), std::min_element(corners.begin(), corners.end()), corners.end());
    all.push_back(corners);
  }
  std::sort(all.begin(), all.end());
  elements = static_cast<int>(all.size());
  std::uint64_t h = 1469598103934665603ull;
  for (const auto& corners : all)
    for (const auto& p : corners)
      for (double c : p) {
        unsigned char bytes[sizeof c];
        std::memcpy(bytes, &c, sizeof c);
        for (unsigned char b : bytes)
          h = (h ^ b) * 1099511628211ull;
      }
  return h;
}

// A sphere as the benchmark builds it, every vertex moved by up to `jitter`
// of the radius, so that no two sides have the same length.
void jitteredSphere(QRNMesh2D& m, int rings, int sectors, double jitter)
{
  buildSphere(m, rings, sectors);
  std::mt19937 random(static_cast<unsigned>(rings * 1000 + sectors));
  std::uniform_real_distribution<double> shift(-jitter, jitter);
  for (QRNMeshVert* v = m.firstVertex; v; v = v->next)
    v->position += QRNReal3D(shift(random), shift(random), shift(random));
}

void wavedGrid(QRNMesh2D& m, int n, bool doubledRing)
{
  std::vector<QRNMeshVert*> v;
  for (int i = 0; i <= n; ++i)
    for (int j = 0; j <= n; ++j) {
      const double x = double(i) / n, y = double(j) / n;
      // A little off the grid: no two sides of one length.
      const double jx = 1e-5 * std::sin(12.9898 * i + 78.233 * j), jy = 1e-5 * std::cos(39.346 * i + 11.135 * j);
      v.push_back(m.insVert(QRNReal3D(x + jx, y + jy, 0.05 * std::sin(7 * x) * std::cos(5 * y)), false));
    }
  auto at = [&](int i, int j) { return v[static_cast<std::size_t>(i * (n + 1) + j)]; };
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      if (doubledRing && i == n / 2)
        continue; // leave a gap: two rings of boundary inside
      m.insTri(at(i, j), at(i + 1, j), at(i + 1, j + 1));
      m.insTri(at(i, j), at(i + 1, j + 1), at(i, j + 1));
    }
}

struct SimplifyCase
{
  const char* name;
  std::function<void(QRNMesh2D&)> build;
  int target;
  bool innerOnly;
  double minQuality, maxLength;
};

const SimplifyCase kSimplifyCases[] = {
    {"benchmark sphere", [](QRNMesh2D& m) { jitteredSphere(m, 224, 224, 1e-6); }, 10000, false, 0.0,
     std::numeric_limits<double>::max()},
    {"sphere with quality and length limits", [](QRNMesh2D& m) { jitteredSphere(m, 40, 52, 1e-6); }, 400, false,
     0.3, 0.35},
    {"open waved grid, inner sides only", [](QRNMesh2D& m) { wavedGrid(m, 30, false); }, 300, true, 0.0,
     std::numeric_limits<double>::max()},
    {"waved grid with a gap", [](QRNMesh2D& m) { wavedGrid(m, 24, true); }, 200, false, 0.1,
     std::numeric_limits<double>::max()},
};

} // namespace

TEST(SimplifyRecord, SameElementsAsBeforeTheRework)
{
  const char* record = std::getenv("SKIN_RECORD_SIMPLIFY");
  std::map<std::string, std::pair<int, std::uint64_t>> before;
  if (!record) {
    std::ifstream in(std::string(SKIN_TEST_DIR) + "/simplify-before.txt");
    ASSERT_TRUE(in) << "no simplify-before.txt";
    std::string line;
    while (std::getline(in, line)) {
      const auto tab = line.find('\t');
      std::istringstream rest(line.substr(tab + 1));
      int count = 0;
      std::uint64_t h = 0;
      rest >> count >> std::hex >> h;
      before[line.substr(0, tab)] = {count, h};
    }
  }
  std::ostringstream written;
  for (const SimplifyCase& c : kSimplifyCases) {
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeEnds[0]);
      auto skin = std::make_unique<QRNSkin>();
      auto mesh = std::make_unique<QRNMesh2D>(nullptr, skin.get());
      c.build(*mesh);
      QRNComputation progress;
      const int made = mesh->simplifyMeshByQuadrics(c.target, c.innerOnly, mesh.get(), progress, 2, c.minQuality,
                                                    c.maxLength, true);
      int answer[3] = {made, 0, 0};
      const std::uint64_t h = simplifiedDigest(*mesh, answer[1]);
      std::uint64_t out[2] = {static_cast<std::uint64_t>(answer[0]) << 32 | static_cast<std::uint32_t>(answer[1]), h};
      const ssize_t wrote = write(pipeEnds[1], out, sizeof out);
      _exit(wrote == static_cast<ssize_t>(sizeof out) ? 0 : 1);
    }
    close(pipeEnds[1]);
    std::uint64_t in[2] = {0, 0};
    const ssize_t got = read(pipeEnds[0], in, sizeof in);
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_EQ(got, static_cast<ssize_t>(sizeof in)) << c.name;
    const int made = static_cast<int>(in[0] >> 32), elements = static_cast<int>(in[0] & 0xFFFFFFFFu);
    const std::uint64_t h = in[1];
    written << c.name << '\t' << elements << ' ' << std::hex << h << std::dec << '\n';
    EXPECT_GT(made, 0) << c.name;
    if (!record) {
      ASSERT_TRUE(before.count(c.name)) << c.name;
      EXPECT_EQ(elements, before[c.name].first) << c.name;
      EXPECT_EQ(h, before[c.name].second) << c.name;
    }
  }
  if (record)
    std::ofstream(record) << written.str();
}
