// The node search through the topology grid and the grid's filing of the
// nodes, beside what they replaced, kept here as the reference: the search
// that merged the nodes of every bucket around each node before testing
// them, and the filing of one node at a time (insertIntoCelles). The same
// nodes found and the same buckets, on random nodes as the near-node
// benchmark spreads them and on skins made to meet the buckets' seams: the
// doubled bucket about zero and the folding of far coordinates, coincident
// nodes, nodes at exactly the distance, nodes added, moved or taken out of
// their buckets after filing, a distance reaching past the next bucket, and
// coordinates that are not finite.

#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNUSSGrid.h>
#include <Basics/QRNComputation.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

std::set<QRNNode*> referenceNearerThan(QRNSkin& skin, double d)
{
  std::set<QRNNode*> found;
  std::vector<QRNNode*> around;
  skin.getNodeList().forEach([&](QRN::CompGeom::Mesher::Node* n) {
    auto* node = dynamic_cast<QRNNode*>(n);
    if (!node)
      return;
    node->getNodesOfCell(around, false, d);
    for (QRNNode* other : around) {
      if (!other || other == node)
        continue;
      if (QRNSkin::coincide(other->coord, node->coord, d)) {
        found.insert(node);
        found.insert(other);
      }
    }
  });
  return found;
}

// Every bucket's nodes by their places in `nodes`, bucket by bucket; and
// whether each bucket keeps them sorted by address without duplicates.
std::vector<std::set<std::size_t>> filing(QRNSkin& skin, const std::vector<QRNNode*>& nodes, bool& ordered)
{
  std::map<const QRNNode*, std::size_t> place;
  for (std::size_t k = 0; k < nodes.size(); ++k)
    place[nodes[k]] = k;
  std::vector<std::set<std::size_t>> out;
  ordered = true;
  for (const QRNUSSCell& cell : skin.getBucketGrid().cells) {
    std::set<std::size_t> bucket;
    for (const QRNNode* n : cell.nodes)
      bucket.insert(place.at(n));
    out.push_back(bucket);
    for (std::size_t k = 1; k < cell.nodes.size(); ++k)
      ordered = ordered && std::less<const QRNNode*>()(cell.nodes[k - 1], cell.nodes[k]);
  }
  return out;
}

struct Case
{
  std::string name;
  std::vector<QRNReal3D> points;
  double distance;
  // Done to the skin between the filing and the search.
  std::function<void(QRNSkin&, std::vector<QRNNode*>&)> after;
  // Filed a second time into the grid that holds them already.
  bool refiled = false;
};

std::vector<QRNReal3D> randomCube(int count, unsigned seed, double low, double high)
{
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> c(low, high);
  std::vector<QRNReal3D> out;
  for (int i = 0; i < count; ++i)
    out.emplace_back(c(random), c(random), c(random));
  return out;
}

std::vector<Case> cases()
{
  std::vector<Case> out;
  // As the benchmark spreads them, fewer: about one node a bucket.
  out.push_back({"random cube", randomCube(8000, 135, 0.0, 20.0), 0.3, nullptr});
  out.push_back({"filed twice", randomCube(2000, 8, 0.0, 10.0), 0.4, nullptr, true});
  // Across zero, where the bucket of index 0 spans two widths, and past
  // the grid's far side, where coordinates fold back.
  out.push_back({"around zero and past the far side", randomCube(3000, 7, -6.0, 6.0), 0.45, nullptr});
  std::vector<QRNReal3D> seams;
  for (double x : {-2.0, -1.0, -0.999, -0.5, 0.0, 0.5, 0.999, 1.0, 1.001})
    for (double y : {-1.0, 0.0, 1.0})
      seams.emplace_back(x, y, 0.25 * x);
  out.push_back({"points on bucket boundaries", seams, 0.6, nullptr});
  std::vector<QRNReal3D> pairs;
  for (int i = 0; i < 30; ++i) {
    const QRNReal3D p(0.37 * i, 0.11 * i, -0.05 * i);
    pairs.push_back(p);
    pairs.push_back(p + QRNReal3D(i % 3 == 0 ? 0.0 : 0.25, 0.0, 0.0)); // coincident or 0.25 apart
    pairs.push_back(p + QRNReal3D(0.0, 0.3, 0.0));                      // exactly the distance: not nearer
  }
  out.push_back({"coincident pairs and pairs at the distance", pairs, 0.3, nullptr});
  out.push_back({"a distance past the next bucket", randomCube(500, 3, 0.0, 8.0), 1.7, nullptr});
  out.push_back({"no distance", randomCube(200, 4, 0.0, 5.0), 0.0, nullptr});
  // Changes after the filing: nodes added and moved, which leave the grid
  // as it was filed; and a node taken out of its buckets and one whose
  // buckets were forgotten, which do not.
  out.push_back({"nodes added and moved after the filing", randomCube(1500, 9, 0.0, 10.0), 0.5,
                 [](QRNSkin& skin, std::vector<QRNNode*>& nodes) {
                   for (int k : {10, 11, 12}) {
                     QRNNode* added = skin.insNode(nodes[k]->coord + QRNReal3D(0.1, 0, 0));
                     nodes.push_back(added);
                   }
                   skin.insertNewEntitiesWithoutComputation();
                   nodes[20]->coord = nodes[21]->coord + QRNReal3D(0, 0.2, 0);
                   nodes[22]->coord = QRNReal3D(-3, 4, 40);
                 }});
  out.push_back({"nodes out of their buckets after the filing", randomCube(1500, 9, 0.0, 10.0), 0.5,
                 [](QRNSkin&, std::vector<QRNNode*>& nodes) {
                   nodes[30]->deleteFromCelles();
                   nodes[40]->celles.clear();
                 }});
  std::vector<QRNReal3D> odd = randomCube(300, 5, 0.0, 6.0);
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  odd.emplace_back(nan, 1.0, 1.0);
  odd.emplace_back(inf, 1.0, 1.0);
  odd.emplace_back(1e300, 1.0, 1.0);
  out.push_back({"coordinates that are not finite or far", odd, 0.4, nullptr});
  return out;
}

} // namespace

TEST(NearNodesReference, FilingAndSearchAsBefore)
{
  for (const Case& c : cases()) {
    QRNSkin mine, theirs;
    std::vector<QRNNode*> mineNodes, theirNodes;
    for (const QRNReal3D& p : c.points) {
      mineNodes.push_back(mine.insNode(p));
      theirNodes.push_back(theirs.insNode(p));
    }
    mine.insertNewEntitiesWithoutComputation();
    theirs.insertNewEntitiesWithoutComputation();
    QRNComputation progress;
    ASSERT_EQ(mine.initUSS(progress, 2, 0), 0) << c.name;
    if (c.refiled)
      ASSERT_EQ(mine.fillUSSCelles(progress, 2, 0), 0) << c.name;
    // The reference grid: sized by the same set-up, filed node by node.
    theirs.initUSSStepAndUSSN(2, 2);
    theirs.getNodeList().forEach([](QRN::CompGeom::Mesher::Node* n) {
      if (auto* node = dynamic_cast<QRNNode*>(n))
        node->insertIntoCelles(false);
    });
    bool mineOrdered = false, theirsOrdered = false;
    ASSERT_EQ(filing(mine, mineNodes, mineOrdered), filing(theirs, theirNodes, theirsOrdered)) << c.name;
    EXPECT_TRUE(mineOrdered && theirsOrdered) << c.name;
    // Compared through the nodes' places in their skins.
    auto places = [](const std::vector<QRNNode*>& nodes, const std::set<QRNNode*>& found) {
      std::set<std::size_t> out;
      for (std::size_t k = 0; k < nodes.size(); ++k)
        if (found.count(nodes[k]))
          out.insert(k);
      return out;
    };
    if (c.after) {
      c.after(mine, mineNodes);
      c.after(theirs, theirNodes);
    }
    const std::vector<QRNNode*> near = mine.getNodesNearerThan(c.distance, progress);
    const std::set<QRNNode*> found(near.begin(), near.end());
    EXPECT_EQ(found.size(), near.size()) << c.name << ": a node twice";
    const std::set<QRNNode*> expected = referenceNearerThan(theirs, c.distance);
    EXPECT_EQ(places(mineNodes, found), places(theirNodes, expected)) << c.name;
    // What the search leaves on the nodes: the buckets of those that had none.
    for (std::size_t k = 0; k < mineNodes.size(); ++k)
      EXPECT_EQ(mineNodes[k]->celles, theirNodes[k]->celles) << c.name << " node " << k;
  }
}
