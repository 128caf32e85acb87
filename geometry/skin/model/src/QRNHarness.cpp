/*
 * Manages harnesses as lists of tubes, where a tube is a run of skin edges, each with an
 * orientation, between two end junctions. State lives both in the tube objects and as attributes
 * and long tags on the edges and nodes; a junction finds its tubes again through those edge
 * attributes. Parts enter through addTubePart, which tests contact with the parts already held and
 * moves an end junction along. orderTubeParts later sorts the parts from first to last junction,
 * and the harness runs it before writeAttributes stores the tubes on the edges and nodes.
 */
#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNHarness.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/SkinContext.h>

#include <SkinForge/SkinForgeRuntime.h>

#include "TubeEnds.h"

#include <boost/any.hpp>

#include <cmath>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

const char* const QRNHarness::HARNESS = "HARNESS";
const char* const QRNHarness::HARNESS_NAME = "HARNESS_NAME";
const char* const QRNHarness::HARNESS_ORIENTATION = "HARNESS_ORIENTATION";
const char* const QRNHarness::TUBE_NAME = "TUBE_NAME";
const char* const QRNHarness::TUBE_NUMBER = "TUBE_NUMBER";
const char* const QRNHarness::JUNCTION_NAME = "TUBE_JUNCTION_NAME";
const char* const QRNHarness::JUNCTION_NUMBER = "TUBE_JUNCTION_NUMBER";
const char* const QRNHarness::HARNESS_STATUS = "HARNESS_STATUS";
// Both sets belong to the runtime object, so all harnesses draw junction numbers and names from
// the same pool. The references are bound during static initialization, so skinForgeRuntime() must
// be callable that early.
std::set<int>& QRNHarness::junctionIDs = skinForgeRuntime().junctionIDs();
std::set<std::string>& QRNHarness::junctionNames = skinForgeRuntime().junctionNames();

using QRN::CompGeom::Mesher::HarnessJunction;
using QRN::CompGeom::Mesher::HarnessStatus;
using QRN::CompGeom::Mesher::HarnessTube;
using SkinHarness::otherEnd;

namespace {

// Nodes carry this tag as it is. Edges add their orientation, so orientation 0 gives 133 and
// orientation 1 gives 134.
const std::int32_t kTubeTag = 133;

// Takes off the marks that tie an edge to a harness: addTubePart refuses an edge that has HARNESS,
// and a junction counts only edges that hold HARNESS_NAME. The tube name, number and orientation
// stay on the edge.
void unmarkParts(const QRNHarnessTube& tube)
{
  for (const QRNTubePart& part : tube.parts) {
    if (!part.edge)
      continue;
    part.edge->attributeSet().remove(QRNHarness::HARNESS);
    part.edge->attributeSet().remove(QRNHarness::HARNESS_NAME);
  }
}

// Reaches the skin through the edge's parameters; a null edge, or one without a skin behind it, is
// passed over.
void invalidateHarnessChecks(QRNEdge* edge)
{
  if (!edge)
    return;
  if (auto* skin = SkinContext::of(edge->getParameters())) {
    skin->invalidateCheck(16);
    skin->invalidateCheck(10);
  }
}

std::string textOf(const AttributeImpl& attributes, const char* key)
{
  auto it = attributes.find(key);
  return it == attributes.end() ? std::string() : AttributeImpl::getString(it->second);
}

// Tests the stored type as well as presence, so an attribute held as an integer does not count as
// text.
bool holdsText(const AttributeImpl& attributes, const char* key)
{
  auto it = attributes.find(key);
  return it != attributes.end() && it->second.type() == typeid(std::string);
}

// "TUBE_NUMBER" is an integer after writeAttributes and text after setIDs or
// a reload: both forms count.
bool tubeNumberOf(const AttributeImpl& attributes, int& number)
{
  auto it = attributes.find(QRNHarness::TUBE_NUMBER);
  if (it == attributes.end())
    return false;
  if (it->second.type() == typeid(int)) {
    number = boost::any_cast<int>(it->second);
    return true;
  }
  if (it->second.type() != typeid(std::string))
    return false;
  const std::string text = boost::any_cast<std::string>(it->second);
  if (text.empty())
    return false;
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  // strtol stops at the first character that is no digit, so "12a" gives 12, while "a12" leaves
  // end at the start of the text and is rejected.
  if (end == text.c_str())
    return false;
  number = static_cast<int>(value);
  return true;
}

int incidentCount(QRNNode* node)
{
  return node ? static_cast<int>(node->incEdges.size()) : 0;
}

}  // namespace

// ---------------------------------------------------------------- junction

QRNHarnessJunction::QRNHarnessJunction(const QRNHarnessJunction& other)
    : status(other.status), node(other.node), firstText(other.firstText), secondText(other.secondText),
      recount(other.recount)
{
}

// Reads the node's attribute and not the status field, so junctions that share a node report the
// same status. Without a node, or without an integer value, the result is the value-initialized
// status.
HarnessStatus QRNHarnessJunction::getStatus()
{
  if (!node)
    return HarnessStatus{};
  const boost::any& value = node->attributeSet()[QRNHarness::HARNESS_STATUS];
  if (value.type() == typeid(int))
    return static_cast<HarnessStatus>(boost::any_cast<int>(value));
  return HarnessStatus{};
}

void QRNHarnessJunction::setStatus(HarnessStatus value)
{
  status = value;
  if (node)
    node->attributeSet().setAttribute(QRNHarness::HARNESS_STATUS, static_cast<int>(value));
}

// Zero means that there is no node or no integer number on it. It cannot clash with a number from
// setJunctionID, which starts at 1.
int QRNHarnessJunction::getID()
{
  if (!node)
    return 0;
  const boost::any& value = node->attributeSet()[QRNHarness::JUNCTION_NUMBER];
  return value.type() == typeid(int) ? boost::any_cast<int>(value) : 0;
}

// Recounts only while recount is set and otherwise returns the cached count. A recount walks the
// edges at the node, looks up each harness by the name stored on the edge and then the tube by its
// stored number; edges that fail any of these steps are skipped.
int QRNHarnessJunction::getNumTubes()
{
  if (!recount)
    return tubeCount;
  // Emptied first: a tube deleted since the last count must not stay.
  tubes.clear();
  if (node) {
    node->incEdges.forEach([&](QRNEdge* edge) {
      if (!edge || !holdsText(edge->attributeSet(), QRNHarness::HARNESS_NAME))
        return;
      int number = 0;
      if (!tubeNumberOf(edge->attributeSet(), number))
        return;
      auto* skin = SkinContext::of(edge->getParameters());
      if (!skin)
        return;
      QRNHarness* harness = skin->getHarness(textOf(edge->attributeSet(), QRNHarness::HARNESS_NAME));
      if (!harness)
        return;
      // The number is a one-based position in the harness's tube list, so the number on the edge
      // has to match the current list order for the right tube to be found.
      if (HarnessTube* tube = harness->getTube(number))
        tubes.insert(tube);
    });
  }
  recount = false;
  tubeCount = static_cast<int>(tubes.size());
  return tubeCount;
}

// The array must have room for getNumTubes() pointers. Passing null returns just the count, which
// lets a caller size the array first.
int QRNHarnessJunction::getTubes(HarnessTube** out)
{
  const int count = getNumTubes();
  if (out) {
    int i = 0;
    for (HarnessTube* tube : tubes)
      out[i++] = tube;
  }
  return count;
}

// -------------------------------------------------------------------- tube

QRNHarnessTube::QRNHarnessTube(std::string tubeName, QRNHarness* owner)
    : harness(owner), name(std::move(tubeName)), firstJunction(std::make_unique<QRNHarnessJunction>()),
      lastJunction(std::make_unique<QRNHarnessJunction>())
{
}

QRNHarnessTube::QRNHarnessTube(std::string tubeName, QRNHarness* owner, std::list<QRNTubePart> tubeParts,
                               QRNNode* first, QRNNode* last)
    : harness(owner), name(std::move(tubeName)), parts(std::move(tubeParts)),
      firstJunction(std::make_unique<QRNHarnessJunction>(first)),
      lastJunction(std::make_unique<QRNHarnessJunction>(last))
{
}

// A copy gets junction objects of its own, but they refer to the same nodes, and the parts refer
// to the same edges. The owner pointer is copied too, so a tube placed in another harness needs it
// reset.
QRNHarnessTube::QRNHarnessTube(const QRNHarnessTube& other)
    : harness(other.harness), orderState(other.orderState), status(other.status), crossSection(other.crossSection),
      name(other.name), id(other.id), parts(other.parts),
      firstJunction(std::make_unique<QRNHarnessJunction>(*other.firstJunction)),
      lastJunction(std::make_unique<QRNHarnessJunction>(*other.lastJunction))
{
}

QRNHarnessTube& QRNHarnessTube::operator=(const QRNHarnessTube& other)
{
  if (this == &other)
    return *this;
  harness = other.harness;
  orderState = other.orderState;
  status = other.status;
  crossSection = other.crossSection;
  name = other.name;
  id = other.id;
  parts = other.parts;
  // The old junction objects die here, so a junction pointer taken from this tube before the
  // assignment must not be used after it.
  firstJunction = std::make_unique<QRNHarnessJunction>(*other.firstJunction);
  lastJunction = std::make_unique<QRNHarnessJunction>(*other.lastJunction);
  return *this;
}

void QRNHarnessTube::setStatus(HarnessStatus value)
{
  status = value;
  for (const QRNTubePart& part : parts)
    if (part.edge)
      part.edge->attributeSet().setAttribute(QRNHarness::HARNESS_STATUS, static_cast<int>(value));
}

std::string QRNHarnessTube::getFirstNodeName() const
{
  return firstJunction->node ? textOf(firstJunction->node->attributeSet(), QRNHarness::JUNCTION_NAME) : std::string();
}

std::string QRNHarnessTube::getLastNodeName() const
{
  return lastJunction->node ? textOf(lastJunction->node->attributeSet(), QRNHarness::JUNCTION_NAME) : std::string();
}

namespace {

// A number of 0 means "leave the node's number alone". The node the junction leaves keeps its tag,
// unlike in moveJunction, where the old node stops being an end of the tube.
void placeJunction(QRNHarnessJunction& junction, QRNNode* node, int number)
{
  junction.setNode(node);
  if (number != 0 && node)
    node->attributeSet().setAttribute(QRNHarness::JUNCTION_NUMBER, number);
  if (node)
    node->setLongTag(kTubeTag);
}

}  // namespace

void QRNHarnessTube::setFirstJunction(QRNNode* node, int number)
{
  placeJunction(*firstJunction, node, number);
}

void QRNHarnessTube::setLastJunction(QRNNode* node, int number)
{
  placeJunction(*lastJunction, node, number);
}

// The node argument is written only on a match and otherwise keeps the caller's value. The first
// junction wins if both carry the name.
void QRNHarnessTube::setJunctionLongTag(const std::string& junctionName, QRNNode*& node)
{
  for (QRNHarnessJunction* junction : {firstJunction.get(), lastJunction.get()}) {
    if (junction->node && textOf(junction->node->attributeSet(), QRNHarness::JUNCTION_NAME) == junctionName) {
      junction->node->setLongTag(kTubeTag);
      node = junction->node;
      return;
    }
  }
}

// Stores the number as text on the edges, which is one of the two forms tubeNumberOf accepts. The
// nodes take their ids from their junction numbers, so a node without a number gets id 0.
void QRNHarnessTube::setIDs(int number)
{
  for (const QRNTubePart& part : parts) {
    if (!part.edge)
      continue;
    part.edge->id = number;
    part.edge->attributeSet().setAttribute(QRNHarness::TUBE_NUMBER, std::to_string(number).c_str());
  }
  if (firstJunction->node)
    firstJunction->node->id = firstJunction->getID();
  if (lastJunction->node)
    lastJunction->node->id = lastJunction->getID();
}

void QRNHarnessTube::writeAttributes()
{
  const std::string harnessName = harness ? harness->name : std::string();
  for (const QRNTubePart& part : parts) {
    if (!part.edge)
      continue;
    AttributeImpl& a = part.edge->attributeSet();
    a.remove(QRNHarness::HARNESS);
    a.setAttribute(QRNHarness::HARNESS_NAME, harnessName.c_str());
    a.setAttribute(QRNHarness::HARNESS_ORIENTATION, std::to_string(part.orientation).c_str());
    a.setAttribute(QRNHarness::TUBE_NAME, name.c_str());
    a.setAttribute(QRNHarness::TUBE_NUMBER, id);
  }
  // For harness "H" and tube "T1" the first node gets "H" = "1" and "HT1" = "0", and the last node
  // gets "H" = "1" and "HT1" = "1". In a closed tube both are one node, and the last write leaves
  // "HT1" at "1".
  const std::string key = harnessName + name;
  if (QRNNode* first = firstJunction->node) {
    first->attributeSet().setAttribute(harnessName.c_str(), "1");
    first->attributeSet().setAttribute(key.c_str(), "0");
  }
  if (QRNNode* last = lastJunction->node) {
    last->attributeSet().setAttribute(harnessName.c_str(), "1");
    last->attributeSet().setAttribute(key.c_str(), "1");
  }
}

void QRNHarnessTube::setLongTags(std::list<QRNEdge*>& edges, std::list<QRNNode*>& nodes)
{
  for (const QRNTubePart& part : parts) {
    if (!part.edge)
      continue;
    edges.push_back(part.edge);
    part.edge->setLongTag(kTubeTag + static_cast<std::int32_t>(part.orientation));
  }
  // Nodes are reported only when both ends exist. A closed tube puts its single junction node in
  // the list twice.
  if (firstJunction->node && lastJunction->node) {
    nodes.push_back(firstJunction->node);
    nodes.push_back(lastJunction->node);
    firstJunction->node->setLongTag(kTubeTag);
    lastJunction->node->setLongTag(kTubeTag);
  }
}

void QRNHarnessTube::getGroups(std::set<int>& groups) const
{
  for (const QRNTubePart& part : parts)
    if (part.edge)
      groups.insert(part.edge->getGroupId());
}

// Carries the junction's name and number along the edge to its far end, so the junction keeps its
// identity while the tube grows. The from node must be an end of the edge, and whatever name and
// number the far node had are overwritten.
void QRNHarnessTube::moveJunction(QRNHarnessJunction& junction, QRNNode* from, QRNEdge* edge)
{
  // The old end becomes an inner node of the tube, so it loses the junction tag.
  from->setLongTag(0);
  QRNNode* to = from == edge->firstNode ? edge->lastNode : edge->firstNode;
  AttributeImpl& source = from->attributeSet();
  std::string junctionName;
  int number = 0;
  if (auto it = source.find(QRNHarness::JUNCTION_NAME); it != source.end())
    junctionName = AttributeImpl::getString(it->second);
  if (auto it = source.find(QRNHarness::JUNCTION_NUMBER); it != source.end())
    number = AttributeImpl::getInt(it->second);
  if (to) {
    to->attributeSet().setAttribute(QRNHarness::JUNCTION_NAME, junctionName.c_str());
    to->attributeSet().setAttribute(QRNHarness::JUNCTION_NUMBER, number);
  }
  source.remove(QRNHarness::JUNCTION_NAME);
  source.remove(QRNHarness::JUNCTION_NUMBER);
  junction.setNode(to);
  if (to)
    to->setLongTag(kTubeTag);
}

// Returns 0 when the edge was added. 1 means a null edge, or one already marked or already in this
// harness; 2 means a branch inside this tube; 3 means no contact with the harness although the
// tube has parts; 4 means a second contact with this tube. A refused edge leaves parts, marks and
// junctions as they were.
int QRNHarnessTube::addTubePart(QRNEdge* edge, std::list<QRNNode*>& nodes, unsigned int orientation)
{
  if (!edge || edge->attributeSet().hasAttribute(QRNHarness::HARNESS))
    return 1;
  // This comes before the contact tests, so the checks are invalidated even if the edge is then
  // refused.
  invalidateHarnessChecks(edge);
  unsigned int o = orientation;
  const bool tubeEmpty = parts.empty();
  QRNNode* touch = nullptr;

  bool anyParts = false;
  if (harness)
    for (const QRNHarnessTube& t : harness->tubes)
      anyParts = anyParts || !t.parts.empty();
  // Contact matters only once some tube of the harness has parts. The very first part has nothing
  // to touch and keeps the orientation the caller asked for.
  if (anyParts) {
    int touches = 0;
    int own = 0;
    QRNNode* const f = edge->firstNode;
    QRNNode* const l = edge->lastNode;
    // A copy: the scan must not see the tube list change under it.
    const std::list<QRNHarnessTube> scan = harness->tubes;
    for (const QRNHarnessTube& t : scan) {
      // The scan holds copies, whose addresses differ from this tube's, so the tube recognizes
      // itself by owner and name.
      const bool self = t.harness == harness && t.name == name;
      for (const QRNTubePart& p : t.parts) {
        if (p.edge == edge)
          return 1;
        QRNNode* const F = p.edge ? p.edge->firstNode : nullptr;
        QRNNode* const L = p.edge ? p.edge->lastNode : nullptr;
        const struct
        {
          QRNNode* mine;
          QRNNode* theirs;
          bool flip;
        } tests[4] = {{f, F, true}, {f, L, false}, {l, F, false}, {l, L, true}};
        // Edges that meet at like ends run in opposite senses, so the new edge takes the flipped
        // orientation. If part A-B has orientation 0, an edge stored as B-C meets it last to first
        // and gets 0, while one stored as C-B meets it last to last and gets 1.
        for (const auto& test : tests) {
          if (!test.mine || test.mine != test.theirs)
            continue;
          // A tube may not fork, so a node it shares with the new edge may have at most the two
          // edges that run through it. The limit does not apply to contact with other tubes, which
          // may meet at a junction.
          if (self && incidentCount(test.mine) > 2)
            return 2;
          ++touches;
          if (self)
            ++own;
          // Contact overrides the caller's orientation, and the last contact found decides both
          // the orientation and the touching node.
          o = test.flip ? 1u - p.orientation : p.orientation;
          touch = test.mine;
        }
        // A second contact with the own tube arises, for example, when both ends of the edge meet
        // it and would close it into a ring.
        if (own > 1)
          return 4;
      }
      if (own > 1)
        return 4;
    }
    if (touches == 0 && !tubeEmpty)
      return 3;
  }

  parts.push_back(QRNTubePart{edge, o});
  edge->setLongTag(kTubeTag + static_cast<std::int32_t>(o));
  edge->attributeSet().setAttribute(QRNHarness::HARNESS, "1");
  edge->attributeSet().setAttribute(QRNHarness::HARNESS_NAME, harness ? harness->name.c_str() : "");

  // The first part defines both junctions. Names and numbers are given only to nodes that lack
  // them, so a node shared with another tube keeps the identity it has there.
  if (tubeEmpty) {
    for (QRNNode* node : {edge->firstNode, edge->lastNode}) {
      if (!node)
        continue;
      if (!node->attributeSet().hasAttribute(QRNHarness::JUNCTION_NAME))
        QRNHarness::setJunctionName(node);
      if (!node->attributeSet().hasAttribute(QRNHarness::JUNCTION_NUMBER))
        QRNHarness::setJunctionID(node);
    }
    // Orientation 0 runs the tube from the edge's first node to its last, and orientation 1 the
    // other way round.
    QRNNode* start = o == 0 ? edge->firstNode : edge->lastNode;
    QRNNode* end = o == 0 ? edge->lastNode : edge->firstNode;
    firstJunction->setNode(start);
    if (start)
      start->setLongTag(kTubeTag);
    lastJunction->setNode(end);
    if (end)
      end->setLongTag(kTubeTag);
  } else if (touch && touch == firstJunction->node) {
    // The junction moves to the far end of the new edge: when edge B-C joins a tube A-B at its
    // last node, the last junction goes from B to C.
    moveJunction(*firstJunction, touch, edge);
  } else if (touch && touch == lastJunction->node) {
    moveJunction(*lastJunction, touch, edge);
  }

  nodes.push_back(firstJunction->node);
  nodes.push_back(lastJunction->node);
  // The part was appended at the back whichever end it joined, so the list may no longer follow
  // the tube and has to be ordered again.
  orderState = 0;
  return 0;
}

bool QRNHarnessTube::orderRing()
{
  // A closed tube: walk from the junction node until it comes back to it,
  // and only keep the result when every part lies on the ring.
  QRNNode* const start = firstJunction->node;
  // The walk uses up a copy, so a ring that fails to close leaves the parts untouched.
  std::list<QRNTubePart> remaining = parts;
  std::list<QRNTubePart> ordered;
  QRNNode* c = start;
  // The test comes last because the walk begins at the start node and would otherwise end before
  // its first step.
  do {
    auto it = remaining.begin();
    for (; it != remaining.end(); ++it)
      if (it->edge && (it->edge->firstNode == c || it->edge->lastNode == c))
        break;
    if (it == remaining.end())
      return false;
    c = otherEnd(it->edge, c);
    // Taking the part out of the remaining list keeps the walk from going back over the same edge.
    // It also bounds the loop, as each round uses up one part.
    ordered.splice(ordered.end(), remaining, it);
  } while (c != start);
  if (!remaining.empty())
    return false;
  parts.swap(ordered);
  return true;
}

// Sorts the parts into a chain from the first junction to the last; only their order changes, not
// their orientations. With first A and last C, the list B-C, A-B becomes A-B, B-C. orderState
// caches the outcome: 0 not yet known, 1 ordered, 2 impossible. A failure is remembered too, so
// whoever changes the parts or junctions has to set it back to 0.
bool QRNHarnessTube::orderTubeParts()
{
  if (orderState == 1)
    return true;
  if (orderState == 2)
    return false;
  QRNNode* const first = firstJunction->node;
  QRNNode* const last = lastJunction->node;
  if (parts.empty()) {
    orderState = 1;
    return true;
  }
  // A closed tube needs its own walk, since the loop below would see its start equal to its end
  // and stop at once.
  if (first && first == last) {
    orderState = orderRing() ? 1 : 2;
    return orderState == 1;
  }
  std::list<QRNTubePart> remaining = parts;
  std::list<QRNTubePart> ordered;
  QRNNode* c = first;
  while (c != last) {
    auto it = remaining.begin();
    for (; it != remaining.end(); ++it)
      if (it->edge && (it->edge->firstNode == c || it->edge->lastNode == c))
        break;
    if (it == remaining.end()) {
      orderState = 2;
      return false;
    }
    c = otherEnd(it->edge, c);
    ordered.splice(ordered.end(), remaining, it);
  }
  // Parts off the chain would lose their place yet keep "HARNESS", so that
  // they could never be added again: the ordering fails instead.
  if (!remaining.empty()) {
    orderState = 2;
    return false;
  }
  parts.swap(ordered);
  orderState = 1;
  return true;
}

// Tells whether the tube is free of branches: an inner node with more than two edges fails it,
// while the two junction nodes may have any number. A tube that cannot be ordered fails as well.
bool QRNHarnessTube::checkTrivalent()
{
  if (!orderTubeParts())
    return false;
  for (const QRNTubePart& part : parts) {
    if (!part.edge)
      continue;
    for (QRNNode* node : {part.edge->firstNode, part.edge->lastNode}) {
      if (node != firstJunction->node && node != lastJunction->node && incidentCount(node) > 2)
        return false;
    }
  }
  return true;
}

void QRNHarnessTube::reverse()
{
  for (QRNTubePart& part : parts) {
    part.orientation = 1u - part.orientation;
    if (part.edge)
      part.edge->setLongTag(kTubeTag + static_cast<std::int32_t>(part.orientation));
  }
  QRNNode* const oldFirst = firstJunction->node;
  QRNNode* const oldLast = lastJunction->node;
  // getID looks at the junction's current node, so both numbers are read before either junction
  // moves. Each number then goes back to its own node: with A as 1 and B as 2, first becomes B
  // with 2 and last becomes A with 1.
  const int firstNumber = firstJunction->getID();
  const int lastNumber = lastJunction->getID();
  setFirstJunction(oldLast, lastNumber);
  setLastJunction(oldFirst, firstNumber);
  // The list still runs in the old direction; clearing the state makes the next orderTubeParts
  // rebuild it from the new first junction.
  orderState = 0;
}

// ----------------------------------------------------------------- harness

QRNHarness::QRNHarness(std::string harnessName, std::list<QRNHarnessTube> tubeList) : name(std::move(harnessName))
{
  int number = 1;
  for (const QRNHarnessTube& tube : tubeList) {
    tubes.push_back(tube);
    // The copied tube still points at its former owner. addTubePart reads the harness name and the
    // neighbouring tubes through this pointer, so it has to name the harness that holds the list.
    tubes.back().harness = this;
    tubes.back().id = number++;
  }
}

QRNHarness::~QRNHarness()
{
  // This removes attributes from the edges, so the edges must still be alive when the harness is
  // destroyed.
  deleteAllTubes();
}

// Numbers start at 1; zero, negative or too large numbers give null. The pointer refers to a list
// element, so it survives the insertion of other tubes but not the deletion or renaming of its own
// tube.
HarnessTube* QRNHarness::getTube(int n)
{
  if (n <= 0 || n > getNumTubes())
    return nullptr;
  auto it = tubes.begin();
  std::advance(it, n - 1);
  return &*it;
}

HarnessTube* QRNHarness::getTube(const char* tubeName)
{
  return tubeName ? getTube(std::string(tubeName)) : nullptr;
}

QRNHarnessTube* QRNHarness::getTube(const std::string& tubeName)
{
  for (QRNHarnessTube& tube : tubes)
    if (tube.name == tubeName)
      return &tube;
  return nullptr;
}

// Counts distinct junction numbers, so a junction shared by two tubes counts once: tubes with ends
// 1-2 and 2-3 give 3.
int QRNHarness::getNumJunctions()
{
  std::set<int> numbers;
  for (QRNHarnessTube& tube : tubes) {
    numbers.insert(tube.firstJunction->getID());
    numbers.insert(tube.lastJunction->getID());
  }
  return static_cast<int>(numbers.size());
}

// Each tube has its own junction object, even where tubes meet at one node. The object returned
// belongs to the first tube in the list that has the number.
HarnessJunction* QRNHarness::getJunction(int number)
{
  for (QRNHarnessTube& tube : tubes)
    for (QRNHarnessJunction* junction : {tube.firstJunction.get(), tube.lastJunction.get()})
      if (junction->getID() == number)
        return junction;
  return nullptr;
}

HarnessJunction* QRNHarness::getJunction(const char* junctionName)
{
  if (!junctionName)
    return nullptr;
  for (QRNHarnessTube& tube : tubes) {
    if (tube.getFirstNodeName() == junctionName)
      return tube.firstJunction.get();
    if (tube.getLastNodeName() == junctionName)
      return tube.lastJunction.get();
  }
  return nullptr;
}

void QRNHarness::resetJunctionStatus()
{
  for (QRNHarnessTube& tube : tubes) {
    tube.firstJunction->setStatus(HarnessStatus{});
    tube.lastJunction->setStatus(HarnessStatus{});
  }
}

// The edges must follow the new name, because getNumTubes looks up the harness by the name stored
// on them.
void QRNHarness::setName(std::string newName)
{
  name = std::move(newName);
  for (const QRNHarnessTube& tube : tubes)
    for (const QRNTubePart& part : tube.parts)
      if (part.edge)
        part.edge->attributeSet().setAttribute(HARNESS_NAME, name.c_str());
}

// Tubes without parts do not count, so a harness can hold tubes and still be empty.
bool QRNHarness::isEmpty() const
{
  for (const QRNHarnessTube& tube : tubes)
    if (!tube.parts.empty())
      return false;
  return true;
}

void QRNHarness::getGroups(std::set<int>& groups) const
{
  for (const QRNHarnessTube& tube : tubes)
    tube.getGroups(groups);
}

// Sorts by plain string comparison, so "T10" comes before "T2", and a tube with an equal name goes
// after those already there. Inserting shifts the positions that getTube(int) counts for all tubes
// behind it.
void QRNHarness::insertSorted(QRNHarnessTube tube)
{
  auto it = tubes.begin();
  while (it != tubes.end() && !(tube.name < it->name))
    ++it;
  tubes.insert(it, std::move(tube));
}

bool QRNHarness::addTube(QRNHarnessTube tube)
{
  insertSorted(std::move(tube));
  return true;
}

int QRNHarness::addTubePart(QRNEdge* edge, std::list<QRNNode*>& nodes, std::string tubeName, unsigned int orientation)
{
  if (tubeName.empty()) {
    tubeName = "New Tube";
    insertSorted(QRNHarnessTube(tubeName, this));
  }
  if (QRNHarnessTube* tube = getTube(tubeName))
    return tube->addTubePart(edge, nodes, orientation);
  // The tube is filled before it joins the list, so the contact scan sees only other tubes and no
  // contact counts as its own. It is inserted whatever the result, and a null edge is a way to
  // create an empty tube with result 0.
  QRNHarnessTube tube(tubeName, this);
  const int result = edge ? tube.addTubePart(edge, nodes, orientation) : 0;
  insertSorted(std::move(tube));
  return result;
}

// Refuses a name that is already taken, which includes the tube's present name. The tube is taken
// out and inserted again to keep the list sorted, so it gets a new address and perhaps a new
// position.
bool QRNHarness::renameTube(const std::string& oldName, const std::string& newName)
{
  if (getTube(newName))
    return false;
  for (auto it = tubes.begin(); it != tubes.end(); ++it) {
    if (it->name != oldName)
      continue;
    // The copy has to be made before the erase, which destroys the element.
    QRNHarnessTube moved = *it;
    tubes.erase(it);
    moved.name = newName;
    insertSorted(std::move(moved));
    return true;
  }
  return false;
}

bool QRNHarness::deleteTube(const std::string& tubeName)
{
  for (auto it = tubes.begin(); it != tubes.end(); ++it) {
    if (it->name != tubeName)
      continue;
    // The parts list dies with the tube, so the edges are unmarked first; after that they can be
    // added to a tube again.
    unmarkParts(*it);
    if (!it->parts.empty())
      invalidateHarnessChecks(it->parts.front().edge);
    tubes.erase(it);
    return true;
  }
  return false;
}

void QRNHarness::deleteAllTubes()
{
  for (const QRNHarnessTube& tube : tubes) {
    unmarkParts(tube);
    if (!tube.parts.empty())
      invalidateHarnessChecks(tube.parts.front().edge);
  }
  tubes.clear();
}

bool QRNHarness::reverseTube(const std::string& tubeName)
{
  QRNHarnessTube* tube = getTube(tubeName);
  if (!tube)
    return false;
  tube->reverse();
  return true;
}

// The result says only whether the tube exists: if neither junction has the old name, nothing is
// renamed and it is still true. At most one junction is renamed, the first one being tried before
// the last.
bool QRNHarness::renameJunction(const std::string& tubeName, const std::string& oldName, const std::string& newName)
{
  QRNHarnessTube* tube = getTube(tubeName);
  if (!tube)
    return false;
  if (tube->firstJunction->node && tube->getFirstNodeName() == oldName)
    tube->firstJunction->node->attributeSet().setAttribute(JUNCTION_NAME, newName.c_str());
  else if (tube->lastJunction->node && tube->getLastNodeName() == oldName)
    tube->lastJunction->node->attributeSet().setAttribute(JUNCTION_NAME, newName.c_str());
  return true;
}

// Numbers the tubes by list position from 1, the same counting that getTube(int) uses.
void QRNHarness::setIDs()
{
  int number = 1;
  for (QRNHarnessTube& tube : tubes)
    tube.setIDs(number++);
}

void QRNHarness::writeAttributes()
{
  for (QRNHarnessTube& tube : tubes) {
    // Ordering comes first so that the attributes are written along the chain. Its result is not
    // used, so a tube that cannot be ordered is written as well, in the order it has.
    tube.orderTubeParts();
    tube.writeAttributes();
  }
}

void QRNHarness::setLongTags(std::list<QRNEdge*>& edges, std::list<QRNNode*>& nodes)
{
  for (QRNHarnessTube& tube : tubes)
    tube.setLongTags(edges, nodes);
}

void QRNHarness::setTubeLongTags(const std::string& tubeName, std::list<QRNEdge*>& edges, std::list<QRNNode*>& nodes)
{
  if (QRNHarnessTube* tube = getTube(tubeName))
    tube->setLongTags(edges, nodes);
}

void QRNHarness::setTubeJunctionLongTag(const std::string& tubeName, const std::string& junctionName, QRNNode*& node)
{
  if (QRNHarnessTube* tube = getTube(tubeName))
    tube->setJunctionLongTag(junctionName, node);
}

// Tests that the edges of all tubes form one connected tree. A tree has one node more than it has
// edges: a star of three edges has 4 nodes and passes the count, a triangle has 3 and fails.
bool QRNHarness::checkTubeConnection() const
{
  std::set<QRNEdge*> edges;
  std::set<QRNNode*> nodes;
  for (const QRNHarnessTube& tube : tubes)
    for (const QRNTubePart& part : tube.parts)
      if (part.edge) {
        edges.insert(part.edge);
        nodes.insert(part.edge->firstNode);
        nodes.insert(part.edge->lastNode);
      }
  // A harness without edges gives 0 - 0 and returns here, which also keeps the code below from
  // reading the first element of an empty set.
  if (static_cast<long>(nodes.size()) - static_cast<long>(edges.size()) != 1)
    return false;
  std::set<QRNNode*> reached;
  auto e = edges.begin();
  reached.insert((*e)->firstNode);
  reached.insert((*e)->lastNode);
  edges.erase(e);
  // The count alone is not enough: a triangle plus a separate edge has 5 nodes and 4 edges, which
  // also differ by 1. Growing outwards from one edge exposes the separate piece, because at some
  // point no remaining edge touches a reached node.
  while (!edges.empty()) {
    auto it = edges.begin();
    for (; it != edges.end(); ++it)
      if (reached.count((*it)->firstNode) || reached.count((*it)->lastNode))
        break;
    if (it == edges.end())
      return false;
    reached.insert((*it)->firstNode);
    reached.insert((*it)->lastNode);
    edges.erase(it);
  }
  return true;
}

// Takes the smallest free number, so with 1, 2 and 4 in use it gives 3. The number is reserved in
// the shared set even if the node is null.
void QRNHarness::setJunctionID(QRNNode* node)
{
  int number = 1;
  while (junctionIDs.count(number))
    ++number;
  junctionIDs.insert(number);
  if (node)
    node->attributeSet().setAttribute(JUNCTION_NUMBER, number);
}

// Works like setJunctionID with names: if "Jun1" and "Jun3" are taken, the node gets "Jun2".
void QRNHarness::setJunctionName(QRNNode* node)
{
  std::string candidate;
  for (int n = 1;; ++n) {
    candidate = "Jun" + std::to_string(n);
    if (!junctionNames.count(candidate))
      break;
  }
  junctionNames.insert(candidate);
  if (node)
    node->attributeSet().setAttribute(JUNCTION_NAME, candidate.c_str());
}
