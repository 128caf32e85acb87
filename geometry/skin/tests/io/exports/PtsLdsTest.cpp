// The ports and lumped-loads files: the exact records the solver tools
// parse, the version choices, the no-file answers, failed writes, and the
// files read back by an independent reader to the same ports and loads.

#include "ExportTestSupport.h"

#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNNetwork.h>
#include <SkinForge/QRNPort.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinReader.h>
#include <SkinForge/QRNTerminal.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace ExportTest;

namespace {

// Ports and loads are put together by hand, field by field, on loose wires and elements that carry
// little more than a number. No geometry is meshed, so a record depends on nothing but the values
// set in the test.
class PortsAndLoads : public ::testing::Test
{
protected:
  // The terminals point at the fixture's wires and elements: the skin lets go
  // of them while they still exist.
  ~PortsAndLoads() override { skin.clearWholeMesh(std::string()); }
  QRNMeshWire* wire(int number)
  {
    // The fixture owns the wire and hands out a plain pointer. When the vector grows it moves the
    // owning pointers, not the wires, so pointers handed out earlier stay valid until the fixture
    // goes.
    wires.emplace_back(new QRNMeshWire(&skin));
    wires.back()->number = number;
    return wires.back().get();
  }
  QRNMeshElem* element(int number)
  {
    // Owned in the same way as the wires.
    elements.emplace_back(new QRNMeshElem(&skin));
    elements.back()->number = number;
    return elements.back().get();
  }
  // Kind 0 is a port on wires. The record holds end and polarity in one number, (end + 1) *
  // polarity: end 1 with polarity -1 gives -2, end 0 with +1 gives 1.
  QRNPort wirePort(const std::string& name, int number, int end, int polarity)
  {
    QRNPort port;
    port.name = name;
    port.kind = 0;
    port.hasMeshData = true;
    // Objects, indices and polarities are parallel lists, entry k of each describing the same
    // connection, and count must equal their length.
    port.meshObjects = {wire(number)};
    port.indices = {end};
    port.polarities = {polarity};
    port.count = 1;
    return port;
  }
  // Elements as (number, side, polarity).
  QRNPort elementPort(const std::string& name, const std::vector<std::array<int, 3>>& items)
  {
    QRNPort port;
    port.name = name;
    // Kind 1 is a port on elements. The index is a side, 0 to 2, written times the polarity; side
    // 0 is written as 3, since a zero could not carry a sign.
    port.kind = 1;
    port.hasMeshData = true;
    for (const auto& item : items) {
      port.meshObjects.push_back(element(item[0]));
      port.indices.push_back(item[1]);
      port.polarities.push_back(item[2]);
    }
    port.count = static_cast<int>(items.size());
    return port;
  }
  // Two networks; the second, "net", has four network ports.
  void addNetworks()
  {
    // Puts "net" at index 1 of the list. The files count from 1, so it is network 2 there.
    skin.getNetworkList().emplace_back("other", 1, false, true);
    skin.getNetworkList().emplace_back("net", 4, false, true);
  }
  QRNTerminal* terminal(QRNTerminalSet* set, unsigned index, QRN::CompGeom::Mesher::Terminal::TerminalType type)
  {
    // The set hands out the base type, and the cast gets at the fields of the skin's own terminal.
    // The index must be below the count the set was made with.
    auto* t = dynamic_cast<QRNTerminal*>(set->getTerminal(index));
    t->type = type;
    return t;
  }
  QRNTerminalSet* terminalSet(const char* name, int count)
  {
    // A count of 0 is allowed and gives a set without terminals.
    return dynamic_cast<QRNTerminalSet*>(skin.getTerminalList()->addTerminalSet(name, count));
  }
  // A load has no polarity, so its end code is just end + 1. The value kinds used here are 0 for
  // series RLC, 1 for parallel RLC, 2 for Z, 3 for Y, 4 for R, 5 for L and 6 for C; 101 and 102
  // are external values and -1 is undefined.
  QRNLoad wireLoad(const std::string& name, int number, int end, int valueKind)
  {
    QRNLoad load;
    load.name = name;
    load.kind = 0;
    load.hasMeshData = true;
    load.meshObjects = {wire(number)};
    load.indices = {end};
    load.count = 1;
    load.valueType = valueKind;
    return load;
  }

  TestSupport::TempFolder folder{"skin-pts"};
  // The wires and elements are built with the address of this skin, so it is declared before them
  // and outlives them. For the same reason they are gone by the time it is destroyed, which is why
  // the destructor clears the mesh first.
  QRNSkin skin;
  std::vector<std::unique_ptr<QRNMeshWire>> wires;
  std::vector<std::unique_ptr<QRNMeshElem>> elements;
};

TEST_F(PortsAndLoads, PortRecordsAsTheSolverReadsThem)
{
  struct Case
  {
    const char* label;
    // Works on the fixture's skin, after the lists have been emptied for the case.
    std::function<void()> setUp;
    std::vector<std::string> records;  // after the MODEL line
    // The messages expected from the export, in order; an empty list means that it must stay
    // silent.
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {"nothing", [] {}, {}, {}},
      {"wire end 1, polarity -1: end code -2 and a blank before the line end",
       [&] { skin.getPortList().push_back(wirePort("feed", 7, 1, -1)); },
       {"W 0 7 -2 feed "},
       {}},
      {"wire end 0, polarity +1", [&] { skin.getPortList().push_back(wirePort("f", 3, 0, 1)); }, {"W 0 3 1 f "}, {}},
      {"elements: side 0 written as 3, side times polarity",
       [&] { skin.getPortList().push_back(elementPort("gap", {{12, 0, 1}, {13, 2, -1}})); },
       {"P 2 0 12 3 0 13 -2 gap"},
       {}},
      {"the third network port of the second network",
       [&] {
         // The port is found by its name within the named network. Indices 1 and 2 in memory
         // become network 2 and port 3 in the file.
         addNetworks();
         skin.getNetworkList()[1].ports[2].portName = "np";
         QRNPort port;
         port.name = "np";
         port.kind = 2;
         port.networkName = "net";
         skin.getPortList().push_back(port);
       },
       {"N 2 3 np"},
       {}},
      {"a network port whose network has no such port writes nothing",
       [&] {
         // The network exists, but none of its ports was given the name np. The record is left out
         // without a message.
         addNetworks();
         QRNPort port;
         port.name = "np";
         port.kind = 2;
         port.networkName = "net";
         skin.getPortList().push_back(port);
       },
       {},
       {}},
      {"only on topology: no record",
       [&] {
         QRNPort port = wirePort("topo", 1, 0, 1);
         // The wire is still filled in, so this flag alone decides that no record is written.
         port.hasMeshData = false;
         port.defined = true;
         skin.getPortList().push_back(port);
       },
       {},
       {}},
      {"an unsupported kind on the mesh is told and left out",
       [&] {
         QRNPort port = wirePort("odd", 1, 0, 1);
         port.kind = 5;
         skin.getPortList().push_back(port);
         // A good port after the bad one shows that the export carries on after the message.
         skin.getPortList().push_back(wirePort("next", 2, 0, 1));
       },
       {"W 0 2 1 next "},
       {"4:Error: Port of unsupported type defined!"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // One fixture serves the whole table, so ports and networks of the case before must go, or
    // their records would turn up again.
    skin.getPortList().clear();
    skin.getNetworkList().clear();
    c.setUp();
    Messages messages;
    const std::string path = folder.file("model.pts");
    ASSERT_TRUE(QRNSkinReader(&skin).savePTSFile(path.c_str(), "ship"));
    // Without terminal sets the version is 02.00.000, and both header lines are there even when no
    // port can be written.
    std::vector<std::string> expected = {"VERSION = 02.00.000", "MODEL = ship"};
    expected.insert(expected.end(), c.records.begin(), c.records.end());
    const std::string text = readAll(path);
    EXPECT_EQ(lines(text), expected);
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(messages.texts(), c.messages);
    // The text goes to a part file first; after a success nothing of it may remain.
    EXPECT_FALSE(exists(path + ".part"));
  }
}

TEST_F(PortsAndLoads, TerminalSetsRaiseTheVersionAndListOnlyCompleteSets)
{
  QRNTerminalSet* single = terminalSet("feed1", 1);
  QRNTerminal* onWires = terminal(single, 0, QRN::CompGeom::Mesher::Terminal::WireTerminal);
  // Put in out of order; the record must list the wires by rising number, 4 5 6.
  for (int n : {6, 4, 5})
    onWires->meshWires.insert(wire(n));
  QRNTerminalSet* pair = terminalSet("half", 2);
  terminal(pair, 0, QRN::CompGeom::Mesher::Terminal::WireTerminal)->meshWires.insert(wire(9));
  // One incomplete terminal keeps the whole set out of the file, even though the other one has its
  // wire.
  terminal(pair, 1, QRN::CompGeom::Mesher::Terminal::ElementTerminal);  // no elements: incomplete
  QRNTerminalSet* both = terminalSet("both", 2);
  terminal(both, 0, QRN::CompGeom::Mesher::Terminal::ElementTerminal)->meshElements.insert(element(21));
  terminal(both, 1, QRN::CompGeom::Mesher::Terminal::WireTerminal)->meshWires.insert(wire(2));
  QRNTerminalSet* untyped = terminalSet("untyped", 1);
  // The wire is there but the test sets no type, and this set is left out as well.
  untyped->terminals[0]->meshWires.insert(wire(1));
  // With no terminal there is none that could be incomplete, so the set is listed with just its
  // name.
  terminalSet("empty", 0);
  skin.getPortList().push_back(wirePort("feed", 7, 1, -1));

  const std::string path = folder.file("terminals.pts");
  ASSERT_TRUE(QRNSkinReader(&skin).savePTSFile(path.c_str(), "m"));
  // The ports come first, then the sets. A set of one terminal is a T record; the sets of two and
  // of none are C records, with the terminals one after the other.
  const std::vector<std::string> expected = {
      "VERSION = 02.01.000", "MODEL = m", "W 0 7 -2 feed ", "T W 4 5 6 feed1", "C P 21 W 2 both", "C empty",
  };
  EXPECT_EQ(lines(readAll(path)), expected);
}

TEST_F(PortsAndLoads, LoadFilesAndTheirNoFileAnswers)
{
  struct Case
  {
    const char* label;
    std::function<void()> setUp;
    // Stands both for the answer of the export and for whether the file exists afterwards.
    bool written;
    std::vector<std::string> content;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {"no load: false and no file", [] {}, false, {}, {}},
      {"only topology loads without external values: false and no file",
       [&] {
         QRNLoad load = wireLoad("l", 1, 0, 0);
         // With an ordinary value kind, a load that is not on the mesh is no reason to write a
         // file.
         load.hasMeshData = false;
         skin.getLoadList().push_back(load);
       },
       false,
       {},
       {}},
      {"an external value raises the version even with nothing writable",
       [&] {
         // The same load as before except for the external kind 101. That alone makes the export
         // write a file with version 02.02.000, although no record follows.
         QRNLoad load = wireLoad("l", 1, 0, 101);
         load.hasMeshData = false;
         skin.getLoadList().push_back(load);
       },
       true,
       {"VERSION = 02.02.000", "MODEL = ship"},
       {}},
      {"series RLC of 50 ohm, 10 nH and 2 pF in henry and farad",
       [&] {
         QRNLoad load = wireLoad("rlc", 3, 0, 0);
         // Inductance is held in nanohenry and capacitance in picofarad: 10 becomes 1.0e-08 and 2
         // becomes 2.0e-12. The resistance is written as it is.
         load.values[0] = 50;
         load.values[1] = 10;
         load.values[2] = 2;
         skin.getLoadList().push_back(load);
       },
       true,
       {"VERSION = 02.01.000", "MODEL = ship", "LUMPED W 0 3 1 RLCs 50.000000 1.000000e-08 2.000000e-12 rlc"},
       {}},
      {"every value kind, on wires, elements and networks",
       [&] {
         addNetworks();
         // Two ports of the network carry the same load name. The one load then gives a single
         // line with both places, N 2 2 and N 2 4, and the value once at the end.
         skin.getNetworkList()[1].ports[1].loadName = "nl";
         skin.getNetworkList()[1].ports[3].loadName = "nl";
         // All the kinds get the same five numbers, so the file shows which ones each kind uses:
         // the first three are R, L and C, the last two the pair written for Z and Y.
         const double v[5] = {1.5, 2, 3, 4.25, -5};
         for (int kind : {1, 2, 3, 4, 5, 6, 102}) {
           // The kind also serves as the wire number and as part of the name, so a record can be
           // traced back to its kind.
           QRNLoad load = wireLoad("k" + std::to_string(kind), kind, 1, kind);
           std::copy(v, v + 5, load.values);
           // Used by the external kind alone: 102 is written as EXT2 followed by this text and no
           // numbers.
           load.label = "ext.txt";
           skin.getLoadList().push_back(load);
         }
         QRNLoad onElements = wireLoad("pe", 0, 0, 4);
         onElements.kind = 1;
         // Replaces the wire that wireLoad put in. Indices and count have to be changed along with
         // it to stay in step with the two elements.
         onElements.meshObjects = {element(8), element(9)};
         onElements.indices = {0, 2};
         onElements.count = 2;
         onElements.values[0] = 1.5;
         skin.getLoadList().push_back(onElements);
         QRNLoad network;
         network.name = "nl";
         network.kind = 2;
         network.networkName = "net";
         network.valueType = 4;
         network.values[0] = 75;
         skin.getLoadList().push_back(network);
       },
       true,
       {"VERSION = 02.02.000", "MODEL = ship",
        "LUMPED W 0 1 2 RLCp 1.500000 2.000000e-09 3.000000e-12 k1", "LUMPED W 0 2 2 Z 4.250000 -5.000000 k2",
        "LUMPED W 0 3 2 Y 4.250000 -5.000000 k3", "LUMPED W 0 4 2 R 1.500000 k4", "LUMPED W 0 5 2 L 2.000000e-09 k5",
        "LUMPED W 0 6 2 C 3.000000e-12 k6", "LUMPED W 0 102 2 EXT2 ext.txt k102", "LUMPED P 2 0 8 3 0 9 2 R 1.500000 pe",
        "LUMPED N 2 2 LUMPED N 2 4 R 75.000000 nl"},
       {}},
      {"a network load without a network port is told and left out",
       [&] {
         QRNLoad network;
         network.name = "lost";
         network.kind = 2;
         // No network has this name, so the load has no place to be written; the message names it
         // and the next load is still written.
         network.networkName = "none";
         network.valueType = 4;
         skin.getLoadList().push_back(network);
         skin.getLoadList().push_back(wireLoad("kept", 2, 0, 4));
       },
       true,
       {"VERSION = 02.01.000", "MODEL = ship", "LUMPED W 0 2 1 R 0.000000 kept"},
       {"4:Load lost has no network port"}},
      {"an undefined value is told; the line keeps location and name",
       [&] { skin.getLoadList().push_back(wireLoad("u", 4, 0, -1)); },
       true,
       {"VERSION = 02.01.000", "MODEL = ship", "LUMPED W 0 4 1 u"},
       {"4:Error: Load load value undefined!"}},
      {"an unsupported kind on the mesh is told and left out",
       [&] {
         QRNLoad odd = wireLoad("odd", 4, 0, 4);
         // The load is left out, but it did count as a load to write, so the file exists with its
         // two header lines and the answer is true.
         odd.kind = 7;
         skin.getLoadList().push_back(odd);
       },
       true,
       {"VERSION = 02.01.000", "MODEL = ship"},
       {"4:Error: Load load of unsupported type defined!"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    skin.getLoadList().clear();
    skin.getNetworkList().clear();
    c.setUp();
    Messages messages;
    // The case's position in the table makes the file name unique. With one shared name, the file
    // of an earlier case would make the check for no file fail.
    const std::string path = folder.file(std::string("loads") + std::to_string(&c - cases) + ".lds");
    EXPECT_EQ(QRNSkinReader(&skin).saveLDSFile(path.c_str(), "ship"), c.written);
    EXPECT_EQ(exists(path), c.written);
    if (c.written) {
      EXPECT_EQ(lines(readAll(path)), c.content);
    }
    EXPECT_EQ(messages.texts(), c.messages);
  }
}

// A failed write or close answers false with the writer's message and
// leaves neither the target nor the part file; an old file stays whole.
TEST_F(PortsAndLoads, FailedWritesLeaveNoPartialFile)
{
  // The name alone is four times the size limit set below, so the record cannot be written in
  // full.
  skin.getPortList().push_back(wirePort(std::string(4096, 'p'), 7, 1, -1));
  QRNLoad load = wireLoad(std::string(4096, 'l'), 3, 0, 4);
  skin.getLoadList().push_back(load);
  const std::string pts = folder.file("big.pts");
  const std::string lds = folder.file("big.lds");
  // Just the loads file has an earlier version, so the two outcomes can be told apart: no file for
  // the ports, the old text for the loads.
  folder.write("big.lds", "old\n");
  Messages messages;
  {
    // The limit is confined to this block and is over before the files are looked at.
    FileSizeLimit limit(1024);
    EXPECT_FALSE(QRNSkinReader(&skin).savePTSFile(pts.c_str(), "m"));
    EXPECT_FALSE(QRNSkinReader(&skin).saveLDSFile(lds.c_str(), "m"));
  }
  EXPECT_FALSE(exists(pts));
  EXPECT_FALSE(exists(pts + ".part"));
  EXPECT_FALSE(exists(lds + ".part"));
  EXPECT_EQ(readAll(lds), "old\n");
  const std::vector<std::string> expected = {"2:Error: Unable to correctly write the .pts file !",
                                             "2:Error: Unable to correctly write the .lds file !"};
  EXPECT_EQ(messages.texts(), expected);

  Messages again;
  // The folders in this path do not exist, so opening fails rather than writing; the message is
  // the same.
  const std::string missing = folder.file("no/such/folder.pts");
  EXPECT_FALSE(QRNSkinReader(&skin).savePTSFile(missing.c_str(), "m"));
  EXPECT_EQ(again.texts(), std::vector<std::string>{"2:Error: Unable to correctly write the .pts file !"});
}

// The files read by an independent reader give back what the skin holds.
TEST_F(PortsAndLoads, FilesReadBackToTheSamePortsAndLoads)
{
  addNetworks();
  skin.getNetworkList()[1].ports[0].portName = "np";
  skin.getPortList().push_back(wirePort("w1", 11, 0, -1));
  skin.getPortList().push_back(wirePort("w2", 12, 1, 1));
  // Covers the three sides, with side 0 at polarity -1: that is where the sign would be lost if
  // the side were written as 0.
  skin.getPortList().push_back(elementPort("gap", {{5, 0, -1}, {6, 1, 1}, {7, 2, 1}}));
  QRNPort np;
  np.name = "np";
  np.kind = 2;
  np.networkName = "net";
  skin.getPortList().push_back(np);
  QRNLoad rlc = wireLoad("rlc", 3, 1, 0);
  rlc.values[0] = 50;
  rlc.values[1] = 10;
  rlc.values[2] = 2;
  skin.getLoadList().push_back(rlc);
  QRNLoad z = wireLoad("z", 0, 0, 2);
  // wireLoad made this a load on one wire. Kind, object and index are changed to an element, and
  // the count of 1 still fits.
  z.kind = 1;
  z.meshObjects = {element(40)};
  z.indices = {1};
  z.values[3] = 25;
  z.values[4] = -12.5;
  skin.getLoadList().push_back(z);

  const std::string pts = folder.file("m.pts");
  const std::string lds = folder.file("m.lds");
  ASSERT_TRUE(QRNSkinReader(&skin).savePTSFile(pts.c_str(), "m"));
  ASSERT_TRUE(QRNSkinReader(&skin).saveLDSFile(lds.c_str(), "m"));
  const TestSupport::ToolResult ports = runScript("antenna_files.py", {"pts", pts});
  ASSERT_EQ(ports.status, 0) << ports.out;
  // The reader undoes the coding of the file: places and signs come back as the end, side and
  // polarity set above, while network and port stay counted from 1.
  const std::vector<std::string> expectedPorts = {
      "VERSION 02.00.000", "MODEL m", "W 11 0 -1 w1", "W 12 1 1 w2", "P gap 5:0:-1 6:1:1 7:2:1", "N 2 1 np",
  };
  EXPECT_EQ(lines(ports.out), expectedPorts);
  const TestSupport::ToolResult loads = runScript("antenna_files.py", {"lds", lds});
  ASSERT_EQ(loads.status, 0) << loads.out;
  // The values come back in henry and farad, so 10 and 2 in the skin are 1e-08 and 2e-12 here.
  const std::vector<std::string> expectedLoads = {
      "VERSION 02.01.000", "MODEL m", "LOAD rlc W 3 1 RLCs 50 1e-08 2e-12", "LOAD z P 40:1 Z 25 -12.5",
  };
  EXPECT_EQ(lines(loads.out), expectedLoads);
}

}  // namespace
