// The ports file (.pts) and the lumped-loads file (.lds) of an antenna
// model: the solver's feed points and loads, by element and wire number.

#include "ExchangeFiles.h"

#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNNetwork.h>
#include <SkinForge/QRNPort.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinReader.h>
#include <SkinForge/QRNTerminal.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const char* const kPtsError = "Error: Unable to correctly write the .pts file !";
const char* const kLdsError = "Error: Unable to correctly write the .lds file !";

// printf's %s needs a real string, so a null model name prints as nothing.
const char* ptsText(const char* text)
{
  return text ? text : "";
}

// A null object or one that is not a wire gives 0, because dynamic_cast yields null for both.
int portWireNumber(QRNObject* object)
{
  const auto* wire = dynamic_cast<QRNMeshWire*>(object);
  return wire ? wire->number : 0;
}

int portElementNumber(QRNObject* object)
{
  const auto* element = dynamic_cast<QRNMeshElem*>(object);
  return element ? element->number : 0;
}

// The index and polarity lists may be shorter than the list of mesh objects; a missing entry takes
// the fallback instead of reading past the end.
int entryOrDefault(const std::vector<int>& values, std::size_t i, int fallback)
{
  return i < values.size() ? values[i] : fallback;
}

// The solvers read element side 0 as 3.
int solverSideCode(int side)
{
  // A nonzero code also lets the ports file carry polarity as a sign: side 0 with polarity -1
  // becomes -3, where 0 would lose it.
  return side == 0 ? 3 : side;
}

// Calls visit(network number, network-port number) for each network port
// of the named network whose name (portName or loadName) matches, both
// 1-based.
template <typename NameOf, typename Visit>
void forNetworkPorts(QRNSkin& skin, const std::string& network, const std::string& name, NameOf nameOf,
                     Visit visit)
{
  const std::vector<QRNNetwork>& networks = skin.getNetworkList();
  // The search goes on after a match, so networks sharing a name, or ports sharing one, lead to
  // one visit per match, in list order.
  for (std::size_t n = 0; n < networks.size(); ++n) {
    if (networks[n].getName() != network)
      continue;
    const std::vector<QRNNetworkPort>& ports = networks[n].getPorts();
    for (std::size_t k = 0; k < ports.size(); ++k)
      if (nameOf(ports[k]) == name)
        visit(static_cast<int>(n) + 1, static_cast<int>(k) + 1);
  }
}

// The numbers of a terminal's wires or elements; the iterator is released.
template <typename Member, typename Iterator>
std::vector<int> memberNumbers(Iterator* it)
{
  std::vector<int> numbers;
  // A null iterator gives an empty list, and a member of another type is passed over. The caller
  // must not use the iterator afterwards.
  for (; it && it->current(); it->next())
    if (auto* member = dynamic_cast<Member*>(it->current()))
      numbers.push_back(member->number);
  if (it)
    it->release();
  return numbers;
}

}  // namespace

bool QRNSkinReader::savePTSFile(const char* path, const char* model)
{
  if (!skin)
    return ExchangeFiles::failWith(kPtsError);
  QRNTerminalList* terminals = skin->getTerminalList();
  // Decides the version line: 02.01.000 when the skin has at least one terminal set, 02.00.000
  // otherwise.
  const bool withTerminals = terminals && terminals->getNumTerminalSets() > 0;
  ExchangeFiles::OutputFile out(path, "wt");
  if (!out)
    return ExchangeFiles::failWith(kPtsError);
  std::FILE* file = out.get();
  std::fprintf(file, "VERSION = %s\n", withTerminals ? "02.01.000" : "02.00.000");
  std::fprintf(file, "MODEL = %s\n", ptsText(model));
  for (const QRNPort& port : skin->getPortList()) {
    if (port.hasMeshData && port.kind != 2) {
      if (port.kind == 0) {
        // front() on an empty list is undefined, so a wire port without objects gets no line.
        if (port.meshObjects.empty())
          continue;
        // The wire end is kept from 0 and written from 1 with the polarity as its sign: end 0 with
        // polarity -1 gives -1, end 1 with polarity 1 gives 2. Without the added one, end 0 could
        // not show its sign.
        const int end = entryOrDefault(port.indices, 0, 0);
        const int polarity = entryOrDefault(port.polarities, 0, 1);
        std::fprintf(file, "W 0 %d %d %s \n", portWireNumber(port.meshObjects.front()), (end + 1) * polarity,
                     port.name.c_str());
      } else if (port.kind == 1) {
        std::fprintf(file, "P %d ", static_cast<int>(port.meshObjects.size()));
        // One triple per element on a single line, after the element count. Side and polarity are
        // looked up at the element's own position in their lists.
        for (std::size_t i = 0; i < port.meshObjects.size(); ++i)
          std::fprintf(file, "0 %d %d ", portElementNumber(port.meshObjects[i]),
                       solverSideCode(entryOrDefault(port.indices, i, 0)) * entryOrDefault(port.polarities, i, 1));
        std::fprintf(file, "%s\n", port.name.c_str());
      } else {
        QRNSkin::Message("Error: Port of unsupported type defined!", QRNSkin::Notice);
      }
    } else if (port.kind == 2) {
      // A network port is found by names rather than mesh objects. Each match gets a line of its
      // own, and a name that matches nothing leaves no line.
      forNetworkPorts(
          *skin, port.networkName, port.name, [](const QRNNetworkPort& p) -> const std::string& { return p.portName; },
          [&](int n, int k) { std::fprintf(file, "N %d %d %s\n", n, k, port.name.c_str()); });
    }
  }
  saveTerminalsOnPTSFile(file);
  if (!out.commit())
    return ExchangeFiles::failWith(kPtsError);
  return true;
}

// Writes one line per terminal set into a file that savePTSFile has already opened and headed.
// With no file or no terminal list there is nothing to write, which counts as success.
bool QRNSkinReader::saveTerminalsOnPTSFile(std::FILE* file)
{
  QRNTerminalList* list = skin ? skin->getTerminalList() : nullptr;
  if (!file || !list)
    return true;
  for (unsigned s = 0; s < list->getNumTerminalSets(); ++s) {
    QRN::CompGeom::Mesher::TerminalSet* set = list->getTerminalSet(s);
    if (!set)
      continue;
    // The line is gathered in memory and printed once every terminal has supplied numbers, so a
    // set given up halfway leaves no partial line. A set with a wire terminal on 7 and 3 and an
    // element terminal on 12 becomes "C W 3 7 P 12 " and its name.
    std::string line = set->getNumTerminals() == 1 ? "T " : "C ";
    bool complete = true;
    for (unsigned t = 0; t < set->getNumTerminals() && complete; ++t) {
      QRN::CompGeom::Mesher::Terminal* terminal = set->getTerminal(t);
      const auto type = terminal ? terminal->getType() : QRN::CompGeom::Mesher::Terminal::NoTerminal;
      // The members are held by address; numbers in ascending order make
      // the line the same on every run.
      std::vector<int> numbers;
      if (type == QRN::CompGeom::Mesher::Terminal::WireTerminal) {
        numbers = memberNumbers<QRNMeshWire>(terminal->getFirstMeshWire());
        line += "W ";
      } else if (type == QRN::CompGeom::Mesher::Terminal::ElementTerminal) {
        numbers = memberNumbers<QRNMeshElem>(terminal->getFirstMeshElement());
        line += "P ";
      }
      // A null terminal, one of another type and one without usable members all end here, and the
      // whole set is dropped, not just that terminal.
      if (numbers.empty()) {
        complete = false;
        break;
      }
      std::sort(numbers.begin(), numbers.end());
      for (int n : numbers)
        line += std::to_string(n) + " ";
    }
    if (!complete)
      continue;
    std::fprintf(file, "%s", line.c_str());
    std::fprintf(file, "%s", set->getName());
    std::fprintf(file, "\n");
  }
  return !std::ferror(file);
}

bool QRNSkinReader::saveLDSFile(const char* path, const char* model)
{
  if (!skin)
    return false;
  const std::vector<QRNLoad>& loads = skin->getLoadList();
  // With no loads, or none that can be written, the function returns before the output is opened
  // and shows no message.
  if (loads.empty())
    return false;
  bool external = false;
  bool writable = false;
  for (const QRNLoad& load : loads) {
    // One value type above 100 settles both questions, the newer version number and that a file is
    // wanted, so the scan can stop.
    if (load.valueType > 100) {
      external = true;
      break;
    }
    writable = writable || load.hasMeshData || load.kind == 2;
  }
  if (!external && !writable)
    return false;

  ExchangeFiles::OutputFile out(path, "wt");
  if (!out)
    return ExchangeFiles::failWith(kLdsError);
  std::FILE* file = out.get();
  std::fprintf(file, "VERSION = %s\n", external ? "02.02.000" : "02.01.000");
  std::fprintf(file, "MODEL = %s\n", ptsText(model));
  for (const QRNLoad& load : loads) {
    // The location is built before anything is printed, because a load may still turn out to have
    // no place in the model and must then leave nothing on the line.
    std::string location;
    char field[64];
    if (load.hasMeshData && load.kind != 2) {
      if (load.kind == 0) {
        if (load.meshObjects.empty())
          continue;
        // The end is written from 1, as in the ports file, but without a polarity sign.
        std::snprintf(field, sizeof field, "LUMPED W 0 %d %d ", portWireNumber(load.meshObjects.front()),
                      entryOrDefault(load.indices, 0, 0) + 1);
        location = field;
      } else if (load.kind == 1) {
        std::snprintf(field, sizeof field, "LUMPED P %d ", static_cast<int>(load.meshObjects.size()));
        location = field;
        for (std::size_t i = 0; i < load.meshObjects.size(); ++i) {
          std::snprintf(field, sizeof field, "0 %d %d ", portElementNumber(load.meshObjects[i]),
                        solverSideCode(entryOrDefault(load.indices, i, 0)));
          location += field;
        }
      } else {
        QRNSkin::Message("Error: Load load of unsupported type defined!", QRNSkin::Notice);
        continue;
      }
    } else if (load.kind == 2) {
      // Unlike ports, several matches stay on one line: ports 2 of network 1 and 1 of network 3
      // give "LUMPED N 1 2 LUMPED N 3 1 ", followed by one value and one name.
      forNetworkPorts(
          *skin, load.networkName, load.name, [](const QRNNetworkPort& p) -> const std::string& { return p.loadName; },
          [&](int n, int k) {
            std::snprintf(field, sizeof field, "LUMPED N %d %d ", n, k);
            location += field;
          });
      // A line of only a value and a name is read by no solver.
      if (location.empty()) {
        const std::string notice = "Load " + load.name + " has no network port";
        QRNSkin::Message(notice.c_str(), QRNSkin::Notice);
        continue;
      }
    } else {
      continue;
    }
    std::fprintf(file, "%s", location.c_str());
    // The load keeps nanohenry and picofarad; the file wants henry and farad.
    const double* v = load.values;
    // Slots 0 to 2 hold R, L and C; slots 3 and 4 hold the number pair of a Z or Y load. L and C
    // need %e: 10 nanohenry is 1e-8 henry, which %f would print as 0.000000.
    switch (load.valueType) {
    case 0:
      std::fprintf(file, "RLCs %f %e %e ", v[0], v[1] * 1e-9, v[2] * 1e-12);
      break;
    case 1:
      std::fprintf(file, "RLCp %f %e %e ", v[0], v[1] * 1e-9, v[2] * 1e-12);
      break;
    case 2:
      std::fprintf(file, "Z %f %f ", v[3], v[4]);
      break;
    case 3:
      std::fprintf(file, "Y %f %f ", v[3], v[4]);
      break;
    case 4:
      std::fprintf(file, "R %f ", v[0]);
      break;
    case 5:
      std::fprintf(file, "L %e ", v[1] * 1e-9);
      break;
    case 6:
      std::fprintf(file, "C %e ", v[2] * 1e-12);
      break;
    // The two external types write the load's label in place of numbers. Being above 100, they are
    // also what raises the file version.
    case 101:
      std::fprintf(file, "EXT1 %s ", load.label.c_str());
      break;
    case 102:
      std::fprintf(file, "EXT2 %s ", load.label.c_str());
      break;
    default:
      QRNSkin::Message("Error: Load load value undefined!", QRNSkin::Notice);
      break;
    }
    std::fprintf(file, "%s\n", load.name.c_str());
  }
  if (!out.commit())
    return ExchangeFiles::failWith(kLdsError);
  return true;
}
