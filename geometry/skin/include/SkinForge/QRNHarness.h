#pragma once
// A cable harness of a skin: named tubes, each a list of part edges. Only
// what the model's nodes and edges need of it is here: the process-wide
// junction registries a dying node releases its entries from, and deleting a
// tube, which a dying part edge asks for. One thread at a time.

#include <SkinForge/SkinForgeExport.h>

#include <list>
#include <set>
#include <string>

class QRNEdge;
class QRNHarness;

struct SKINFORGE_EXPORT QRNTubePart
{
  QRNEdge* edge = nullptr;
  bool orientation = true;
};

class SKINFORGE_EXPORT QRNHarnessTube
{
public:
  QRNHarnessTube(std::string tubeName, QRNHarness* owner) : name(std::move(tubeName)), harness(owner) {}
  QRNHarnessTube(std::string tubeName, QRNHarness* owner, std::list<QRNTubePart> tubeParts)
      : name(std::move(tubeName)), harness(owner), parts(std::move(tubeParts))
  {
  }

  std::string name;
  QRNHarness* harness;
  std::list<QRNTubePart> parts;
};

class SKINFORGE_EXPORT QRNHarness
{
public:
  static const char* const HARNESS;
  static const char* const HARNESS_NAME;
  static const char* const JUNCTION_NAME;
  static const char* const JUNCTION_NUMBER;
  // The junction numbers and names in use, shared by every skin of the process.
  static std::set<int> junctionIDs;
  static std::set<std::string> junctionNames;

  explicit QRNHarness(std::string harnessName) : name(std::move(harnessName)) {}
  QRNHarness(const QRNHarness&) = delete;
  QRNHarness& operator=(const QRNHarness&) = delete;
  // Drops "HARNESS" and "HARNESS_NAME" from every part edge.
  ~QRNHarness();

  // The first tube of that name goes; its part edges lose "HARNESS" and
  // "HARNESS_NAME", and the skin's harness and wire checks are due again
  // when it had parts. False when no tube has the name.
  bool deleteTube(const std::string& tubeName);

  std::string name;
  std::list<QRNHarnessTube> tubes;
};
