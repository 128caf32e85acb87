// The SRF export's connection records: junctions "O" along the wires of
// junction edges, the junctions' gap names "Z", and axis hinges "H" with
// the groups of each hinge. Attribute values are read as texts: an integer
// is the text's leading decimal integer, a flag is false only for "false"
// or "0" (any case).

#include <FacetFile/FacetFile.h>
#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>
#include <SurfKit/AttributeImpl.h>
#include <SurfKit/QRNLine.h>
#include <SurfKit/TextHelpers.h>

#include "AttributeText.h"
#include "AntennaTokens.h"
#include "SrfMeshWriter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace SrfMesh {

namespace {

// Numbers that make up one hinge point. hingeAxisData rounds, caps and pads by it, so the values
// it returns are a whole multiple of this long.
constexpr int kHingeValuesPerPoint = 10;

int integerOf(const AttributeImpl& a, const char* key)
{
  return AntennaTokens::integer(SkinAttributes::text(a, key));
}

bool truthOf(const AttributeImpl& a, const char* key)
{
  return textToBool(SkinAttributes::text(a, key));
}

// A number of the text beyond float's range becomes an infinity of its sign
// (the plain conversion would be undefined).
float hingeValue(double v)
{
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  // The limit is near 3.4e38, so 1e39 becomes +infinity and -1e39 -infinity. A NaN fails the
  // comparison and passes through the cast as a NaN.
  if (std::fabs(v) > std::numeric_limits<float>::max())
    return v > 0 ? kInfinity : -kInfinity;
  return static_cast<float>(v);
}

void toJunctionFloats(const QRNReal3D& p, float out[3])
{
  for (int k = 0; k < 3; ++k)
    out[k] = static_cast<float>(p[k]);
}

bool carriesJunctions(const QRNEdge& edge)
{
  if (edge.group > 0 || !edge.attributeSet().hasAttribute("JUNCTION") || !edge.mesh || edge.mesh->numWires < 1 ||
      !edge.curve)
    return false;
  bool meshed = true;
  edge.incPatches.forEach([&](QRNPatch* p) { meshed = meshed && p && p->mesh && p->mesh->firstElement; });
  return meshed;
}

// "gap|rest" keeps its gap name; any other number of pieces gives none.
bool gapName(const std::string& value, std::string& gap)
{
  std::vector<std::string> pieces;
  split(value, "|", pieces);
  if (pieces.size() != 2)
    return false;
  gap = pieces[0];
  return true;
}

}  // namespace

// The text is a point count followed by the points' numbers. For a count of 3 and 13 numbers, held
// is (13 + 9) / 10 = 2, so points is 2, values has 20 entries and the last 7 stay zero. named
// keeps the 3, which lets writeHinges report the difference.
HingeAxisData hingeAxisData(const std::string& text)
{
  const std::vector<std::string> tokens = AntennaTokens::split(text);
  HingeAxisData data;
  data.named = tokens.empty() ? 0 : AntennaTokens::integer(tokens[0]);
  // The count comes from outside: never more points than the text holds
  // numbers for (a last, partial point is filled with zeros).
  const std::size_t numbers = tokens.empty() ? 0 : tokens.size() - 1;
  const std::size_t held = (numbers + kHingeValuesPerPoint - 1) / kHingeValuesPerPoint;
  // The sign is tested before the cast, because a negative count turned into size_t would be huge
  // and held would win the minimum.
  data.points = data.named < 0 ? 0 : static_cast<int>(std::min(static_cast<std::size_t>(data.named), held));
  data.values.assign(static_cast<std::size_t>(data.points) * kHingeValuesPerPoint, 0.0f);
  for (std::size_t i = 0; i < data.values.size() && i + 1 < tokens.size(); ++i)
    data.values[i] = hingeValue(AntennaTokens::number(tokens[i + 1]));
  return data;
}

// Returns the ids of the groups that share the given group's hinge, in the order of the group
// list. The same ids go into hingeSet, so that writeHinges passes over them later and writes one
// record per hinge.
std::vector<int> collectHingeGroups(QRNSkin& skin, const QRNGroup& group, std::set<int>& hingeSet)
{
  static const char* const kKindKeys[] = {nullptr, "HINGE_DATI_PYR", "HINGE_DATI_AZ", "HINGE_DATI_EL"};
  const AttributeImpl& own = group.attributeSet();
  const std::string name = SkinAttributes::text(own, "HINGE_NAME");
  std::vector<int> members;
  skin.getGroupList().forEach([&](QRNGroup* g) {
    if (!g || !g->attributeSet().hasAttribute("HINGE"))
      return;
    const AttributeImpl& a = g->attributeSet();
    const int kind = integerOf(a, "HINGE_TYPE");
    if (kind < 0 || kind > 3 || SkinAttributes::text(a, "HINGE_NAME") != name)
      return;
    // The candidate's kind picks the text to compare. Kind 0 has no key, so axis groups are joined
    // by name alone.
    if (const char* key = kKindKeys[kind]; key && SkinAttributes::text(a, key) != SkinAttributes::text(own, key))
      return;
    members.push_back(g->id);
    hingeSet.insert(g->id);
  });
  return members;
}

bool Writer::writeJunctions()
{
  const std::map<std::string, std::string>* section = skin.getAttributeSection("JUNCTION");
  if (!section)
    return true;
  bool ok = true;
  skin.getEdgeList().forEach([&](QRNEdge* edge) {
    // The walk over the edges is not broken off, so after a failed write the remaining edges are
    // passed over here.
    if (!ok || !edge || !carriesJunctions(*edge))
      return;
    const AttributeImpl& a = edge->attributeSet();
    const int id = integerOf(a, "JUNCTION_ID");
    // The normal is turned around when the value reads as 0; other values leave it as the surface
    // gives it.
    const bool reversed = integerOf(a, "JUNCTION_REV") == 0;
    const bool gap = truthOf(a, "JUNCTION_GAP");
    for (QRNMeshWire* w = edge->mesh->firstWire; ok && w; w = w->next) {
      if (!w->verts[0] || !w->verts[1])
        continue;
      const QRNReal3D p0 = w->verts[0]->coord(), p1 = w->verts[1]->coord();
      float first[3], second[3];
      toJunctionFloats(p0, first);
      toJunctionFloats(p1, second);
      SRF_ResetRecord(file);
      if (!setGroup(id, false, "junction")) {
        ok = false;
        return;
      }
      SRF_SetJunctionVertex(file, 0, first);
      SRF_SetJunctionVertex(file, 1, second);
      // The normal is taken midway between the parameters of the wire's two ends: 0.2 and 0.4 give
      // 0.3.
      const double t = 0.5 * (edge->curve->parameterAt(p0) + edge->curve->parameterAt(p1));
      QRNReal3D n;
      // Without a normal the half-filled record is dropped and this wire is left out. That is no
      // failure: ok stays true and the next wire follows.
      if (!edge->getSurfaceNormalAt(t, n)) {
        SRF_ResetRecord(file);
        continue;
      }
      if (reversed)
        n = -n;
      // A gap keeps the surface normal. Otherwise the vector written is the normal crossed with
      // the wire's unit direction, so it lies across the wire in the surface: normal (0,0,1) and d
      // (2,0,0) give (0,1,0). A wire of almost no length gets a zero vector instead of a division
      // by zero.
      if (!gap) {
        const QRNReal3D d = p1 - p0;
        const double length = d.norm();
        n = n.cross(length > 1e-16 ? d * (1.0 / length) : QRNReal3D(0, 0, 0));
      }
      float normal[3];
      toJunctionFloats(n, normal);
      SRF_SetJunctionNormal(file, normal);
      ok = SRF_WriteRecord(file) != 0;
    }
  });
  // std::map keeps its keys in byte order.
  for (auto entry = section->begin(); ok && entry != section->end(); ++entry) {
    std::string gap;
    if (!gapName(entry->second, gap))
      continue;
    SRF_ResetRecord(file);
    // The key's text is read as the group number, and as keys are ordered as texts, "10" is
    // written before "2".
    ok = setGroup(AntennaTokens::integer(entry->first), false, "junction") &&
         SRF_SetJunctionGroupName(file, ("QRN_GAP_DB:QRN_GAP_DATABASE.DB/" + gap).c_str()) && SRF_WriteRecord(file);
  }
  return ok;
}

bool Writer::writeHinges()
{
  if (!skin.hasAttributeSection("HINGE"))
    return true;
  std::set<int> hingeSet;
  std::vector<std::string> capped;
  bool ok = true;
  skin.getGroupList().forEach([&](QRNGroup* g) {
    // Groups already gathered for an earlier hinge are in hingeSet and are not written a second
    // time.
    if (!ok || !g || !g->attributeSet().hasAttribute("HINGE") || hingeSet.count(g->id))
      return;
    const std::vector<int> members = collectHingeGroups(skin, *g, hingeSet);
    const AttributeImpl& a = g->attributeSet();
    const std::string name = SkinAttributes::text(a, "HINGE_NAME");
    const int kind = integerOf(a, "HINGE_TYPE");
    // One hinge of another kind ends the export with an error; it is not left out quietly.
    if (kind != 0) {
      fail("The hinge \"" + name + "\" of group " + std::to_string(g->id) + " is of kind " + std::to_string(kind) +
           "; only axis hinges (kind 0) can be written to an SRF file.");
      ok = false;
      return;
    }
    // The name is filled with blanks to a multiple of 4 characters: 5 get 3 blanks, 8 get none
    // because of the outer modulo.
    const std::string padded = name + std::string((4 - name.size() % 4) % 4, ' ');
    const HingeAxisData axis = hingeAxisData(SkinAttributes::text(a, "HINGE_DATI_AX"));
    // This also catches a negative count, which is written as no points. The hinge is still
    // written; only the warning after the loop names it.
    if (axis.points != axis.named)
      capped.push_back("\"" + name + "\" (" + std::to_string(axis.named) + " named, " + std::to_string(axis.points) +
                       " written)");
    const float noValue = 0.0f;
    const int noGroup = 0;
    SRF_ResetRecord(file);
    ok = SRF_SetHingeName(file, padded.c_str()) && SRF_SetHingeType(file, "AXIS") &&
         SRF_SetHingePointsData(file, axis.points, axis.values.empty() ? &noValue : axis.values.data()) &&
         SRF_SetHingeGroups(file, static_cast<int>(members.size()), members.empty() ? &noGroup : members.data()) &&
         SRF_WriteRecord(file);
  });
  if (!capped.empty()) {
    std::string text = "Warning: the \"HINGE_DATI_AX\" count of " + std::to_string(capped.size()) +
                       " hinge(s) does not match the points its text holds; written with the points present:";
    for (const std::string& c : capped)
      text += " " + c;
    QRNSkin::Message(text.c_str(), QRNSkin::ImportTrace);
  }
  return ok;
}

}  // namespace SrfMesh
