#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNHarness.h>
#include <SkinForge/QRNLinkManager.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNTerminal.h>

#include <SkinForge/SkinForgeRuntime.h>
#include <algorithm>
#include <cstdlib>
#include <list>
#include <map>

QRNSkin::QRNSkin(const QRNSkin& other)
    : QRN::CompGeom::Mesher::Skin(other), QRNSkinParameters(other), cadSkin(other.cadSkin),
      ppIntersections(other.ppIntersections), peIntersections(other.peIntersections),
      eeIntersections(other.eeIntersections), sideSmoothing(other.sideSmoothing),
      shortEdgeFactor(other.shortEdgeFactor),
      longEdgeFactor(other.longEdgeFactor), cleanUpFactor(other.cleanUpFactor), nodeList(other.nodeList),
      tempNodeList(other.tempNodeList), cellNodeList(other.cellNodeList), edgeList(other.edgeList),
      tempEdgeList(other.tempEdgeList), patchList(other.patchList), tempPatchList(other.tempPatchList),
      solidList(other.solidList), globalMesh(other.globalMesh), canonicalObjList(other.canonicalObjList),
      meshRefList(other.meshRefList), ports(other.ports), loads(other.loads), networks(other.networks),
      harnesses(other.harnesses), groupList(other.groupList), groupMap(other.groupMap),
      meshWedges(other.meshWedges), volumeTable(other.volumeTable), box(other.box),
      checksPassed(other.checksPassed), checksToRun(other.checksToRun), cellGrid(other.cellGrid),
      bucketGrid(other.bucketGrid), shared(other.shared)
{
  // Only a skin never copied has a part of its own: it is the one whose
  // record the entities point to.
  if (!shared->origin)
    shared->origin = &other;
  skinForgeRuntime().skinMade();
}

QRNSkin& QRNSkin::operator=(const QRNSkin& other)
{
  if (this == &other) {
    // Lists, sets and harnesses stay as they are; the values would only be
    // copied onto themselves.
    return *this;
  }
  clearShells();
  volumeTable = other.volumeTable;
  // What this skin held before goes the way a destroyed skin's does, unless
  // the other skin shares it anyway.
  if (shared != other.shared) {
    // Its links join entities it lets go of.
    delete linkManager;
    linkManager = nullptr;
    dropShared();
  }
  QRNSkinParameters::operator=(other);
  cadSkin = other.cadSkin;
  ppIntersections = other.ppIntersections;
  peIntersections = other.peIntersections;
  eeIntersections = other.eeIntersections;
  shortEdgeFactor = other.shortEdgeFactor;
  longEdgeFactor = other.longEdgeFactor;
  cleanUpFactor = other.cleanUpFactor;
  sideSmoothing = other.sideSmoothing;
  nodeList = other.nodeList;
  tempNodeList = other.tempNodeList;
  cellNodeList = other.cellNodeList;
  edgeList = other.edgeList;
  tempEdgeList = other.tempEdgeList;
  patchList = other.patchList;
  tempPatchList = other.tempPatchList;
  solidList = other.solidList;
  canonicalObjList = other.canonicalObjList;
  meshRefList = other.meshRefList;
  globalMesh = other.globalMesh;
  ports = other.ports;
  loads = other.loads;
  networks = other.networks;
  meshWedges = other.meshWedges;
  groupList = other.groupList;
  groupMap = other.groupMap;
  box = other.box;
  checksToRun = other.checksToRun;
  checksPassed = other.checksPassed;
  cellGrid = other.cellGrid;
  bucketGrid = other.bucketGrid;
  harnesses = other.harnesses;
  shared = other.shared;
  if (!shared->origin)
    shared->origin = &other;
  return *this;
}

void QRNSkin::dropShared()
{
  if (!shared)
    return;
  if (shared.use_count() > 1) {
    // Another skin still shares the entities and releases them. What only
    // this skin's lists held stays unreleased: a skin that lives on may have
    // deleted anything noted earlier, and a leak beats a double release.
    if (shared->origin == this)
      shared->originGone = true;
    shared.reset();
    return;
  }
  const bool originGone = shared->originGone;
  shared.reset();
  if (originGone)
    adoptEntities();
  releaseAll(originGone);
}

QRNTerminalList* QRNSkin::getTerminalList()
{
  if (!terminalList)
    terminalList = new QRNTerminalList(this);
  return terminalList;
}

QRNHarness* QRNSkin::getHarness(const std::string& name)
{
  for (QRNHarness* harness : harnesses)
    if (harness && harness->name == name)
      return harness;
  return nullptr;
}

