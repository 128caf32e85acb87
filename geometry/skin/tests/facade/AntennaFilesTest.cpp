// The port, load and network files read into a skin: the records each line
// makes, the lines skipped (with or without a message), and files written
// by the skin's own writers read back to the same ports, loads and networks.

#include "ExportTestSupport.h"

#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNNetwork.h>
#include <SkinForge/QRNPort.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinInterfaces.h>
#include <SkinForge/QRNSkinReader.h>
#include <TestSupport/TempFolder.h>

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <string>
#include <vector>

using ExportTest::Messages;
using ExportTest::recorded;
using QRN::CompGeom::Mesher::AntennaImpl;

namespace {

// Feeds port, load and network texts to AntennaImpl and compares the records that appear in the
// skin's lists. Table tests write each text to a temporary folder, clear the list in question,
// read the file and check records, names and messages. The round-trip tests fill one skin by hand,
// save it with the skin's own writers and read the file into a second, empty skin. Files use
// signed, one-based ends and physical units, while records hold zero-based indices with separate
// signs and scaled units, so much of what is tested is this conversion.
struct PortWant
{
  // 0 for a port on wires, 1 for a port on elements.
  int kind;
  // The base is the name up to its first #, as in "feed" for "feed#3".
  std::string name, base;
  int number;
  // Parallel lists, one entry per wire or element: its number in the file, the zero-based end or
  // edge, and the sign.
  std::vector<int> numbers, indices, signs;
};

void expectPort(const QRNPort& got, const PortWant& want)
{
  EXPECT_EQ(got.kind, want.kind);
  EXPECT_EQ(got.name, want.name);
  EXPECT_EQ(got.label, want.base);
  EXPECT_EQ(got.value, want.number);
  // A port that was read knows its mesh objects only by number; the numbers are kept in extra.
  EXPECT_EQ(got.extra, want.numbers);
  EXPECT_EQ(got.indices, want.indices);
  EXPECT_EQ(got.polarities, want.signs);
  EXPECT_EQ(got.count, static_cast<int>(want.numbers.size()));
  EXPECT_TRUE(got.hasMeshData);
  EXPECT_FALSE(got.defined);
  EXPECT_TRUE(got.connected);
}

class AntennaFiles : public ::testing::Test
{
protected:
  std::string write(const std::string& name, const std::string& text) { return folder.write(name, text).string(); }

  TestSupport::TempFolder folder{"skin-antenna"};
  QRNSkin skin;
  // Declared after the skin it points to, so it is also destroyed before it.
  AntennaImpl antenna{&skin};
};

TEST_F(AntennaFiles, PortLines)
{
  struct Case
  {
    const char* label;
    std::string text;
    std::vector<PortWant> ports;
    std::vector<std::string> names;
    std::string skippedLines;  // the line numbers of the skip messages
  };
  // A wire line has a number and a signed end: 12 -2 gives wire 12, index 1, sign -1. An element
  // line has a count and then three tokens per element, of which the second is the number and the
  // third the signed side, taken modulo 3: sides 1, 2, 3 give indices 1, 2, 0. A name without #
  // has number 1, but one whose # is followed by no digits, such as b#x, has number 0.
  const Case cases[] = {
      {"named wire port: end 1, sign -1, number after the #",
       "W 0 12 -2 feed#3\n",
       {{0, "feed#3", "feed", 3, {12}, {1}, {-1}}},
       {"feed"},
       ""},
      {"unnamed wire port, then unnamed element port: the counter runs across both",
       "W 0 4 1\nP 1 0 9 2\n",
       {{0, "TEMP#1#no_name", "TEMP", 1, {4}, {0}, {1}}, {1, "no_name#2", "no_name", 2, {9}, {2}, {1}}},
       {"TEMP", "no_name"},
       ""},
      {"element signs: 3 reads as edge 0 (+1), -1 as edge 1 (-1); name without # is number 1",
       "P 2 0 7 3 0 8 -1 gap\n",
       {{1, "gap", "gap", 1, {7, 8}, {0, 1}, {1, -1}}},
       {"gap"},
       ""},
      {"header, comment and empty lines; network and terminal records are skipped",
       "VERSION = 02.01.000\nMODEL = m\n! note\n\nN 1 2 p\nT P 4 set\n   MODEL\n",
       {},
       {},
       "5 6 "},
      {"too few tokens; element count beyond the tokens; a name already read is dropped but named",
       "W 0 3\nP 2 0 1 1\nP 0 0 1 1 x\nW 0 1 1 a\nW 0 2 2 a\n",
       {{0, "a", "a", 1, {1}, {0}, {1}}},
       {"a", "a"},
       "1 2 3 "},
      {"signed end 0 or beyond a wire's two ends names no wire end", "W 0 5 0 z\nW 0 5 3 y\nW 0 5 -1 x\n",
       {{0, "x", "x", 1, {5}, {0}, {-1}}},
       {"x"},
       "1 2 "},
      {"keywords are case-sensitive; blanks and tabs separate", "w 0 1 1 a\n  W\t0  6   2 b#x\r\n",
       {{0, "b#x", "b", 0, {6}, {1}, {1}}},
       {"b"},
       "1 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The skin serves all cases, and a port whose name is already in the list would be dropped.
    skin.getPortList().clear();
    const std::string path = write("p.pts", c.text);
    std::vector<std::string> names;
    std::string messages;
    // Skipped lines do not make the call fail; the missing file below does.
    ASSERT_TRUE(antenna.loadPTSfile(path.c_str(), names, messages));
    ASSERT_EQ(skin.getPortList().size(), c.ports.size());
    for (std::size_t i = 0; i < c.ports.size(); ++i)
      expectPort(skin.getPortList()[i], c.ports[i]);
    EXPECT_EQ(names, c.names);
    std::string expected;
    // Turns "5 6 " into one message per number. Each number must be followed by a blank, the last
    // one too, or the search for the next blank finds nothing.
    for (std::size_t at = 0; at < c.skippedLines.size();) {
      const std::size_t blank = c.skippedLines.find(' ', at);
      // The messages follow each other without a separator.
      expected += "Skipped line " + c.skippedLines.substr(at, blank - at) + " of file " + path;
      at = blank + 1;
    }
    EXPECT_EQ(messages, expected);
  }
  std::vector<std::string> names;
  std::string messages;
  EXPECT_FALSE(antenna.loadPTSfile(folder.file("missing.pts").c_str(), names, messages));
  EXPECT_EQ(antenna.loadPTSfile(folder.file("missing.pts").c_str()), 0);
  // The slot counts the accepted lines, a dropped duplicate included.
  EXPECT_EQ(antenna.loadPTSfile(write("q.pts", "W 0 1 1 a\nW 0 1 1 a\nbad\n").c_str()), 2);
}

struct LoadWant
{
  int kind;
  std::string name;
  // 0 and 1 are series and parallel RLC, 2 and 3 are Z and Y, 4 to 6 are R, L and C alone, and 101
  // is the external model EXT1.
  int valueType;
  // Resistance, inductance in nH, capacitance in pF, then the real and imaginary parts used by Z
  // and Y.
  double values[5];
  // The text naming the external model, which the record keeps in its label.
  std::string external;
  std::vector<int> numbers, indices;
};

TEST_F(AntennaFiles, LoadLines)
{
  struct Case
  {
    const char* label;
    std::string text;
    std::vector<LoadWant> loads;
    int skipMessages;
  };
  // The number in TEMP# counts loads with a plain name as well: after x the next unnamed load is
  // TEMP#2. A load named with its own #, such as a#1, uses up no number, so after ext and a#1 the
  // next is again TEMP#2. When reading stops early the name is not reached, which is why the line
  // ending in q yields TEMP#2 with zero values.
  const Case cases[] = {
      {"series RLC on a wire: henry and farad to nH and pF",
       "LUMPED W 0 5 2 RLCs 50 1e-9 2e-12 load1\n",
       {{0, "load1", 0, {50, 1, 2, 0, 0}, "", {5}, {1}}},
       0},
      {"parallel RLC, Z, Y, R, L and C, unnamed: TEMP# numbers run on",
       "LUMPED W 0 1 1 RLCp 1 2e-9 3e-12 x\nLUMPED W 0 1 1 Z 4 -5\nLUMPED W 0 1 1 Y 6 7\n"
       "LUMPED W 0 1 1 R 8\nLUMPED W 0 1 1 L 9e-9\nLUMPED W 0 1 1 C 1e-12\n",
       {{0, "x", 1, {1, 2, 3, 0, 0}, "", {1}, {0}},
        {0, "TEMP#2", 2, {0, 0, 0, 4, -5}, "", {1}, {0}},
        {0, "TEMP#3", 3, {0, 0, 0, 6, 7}, "", {1}, {0}},
        {0, "TEMP#4", 4, {8, 0, 0, 0, 0}, "", {1}, {0}},
        {0, "TEMP#5", 5, {0, 9, 0, 0, 0}, "", {1}, {0}},
        {0, "TEMP#6", 6, {0, 0, 1, 0, 0}, "", {1}, {0}}},
       0},
      {"external model keeps its text and name; a named # load gives its number back",
       "LUMPED W 0 2 1 EXT1 model.s2p ext\nLUMPED W 0 2 1 R 1 a#1\nLUMPED W 0 2 1 R 2\n",
       {{0, "ext", 101, {0, 0, 0, 0, 0}, "model.s2p", {2}, {0}},
        {0, "a#1", 4, {1, 0, 0, 0, 0}, "", {2}, {0}},
        {0, "TEMP#2", 4, {2, 0, 0, 0, 0}, "", {2}, {0}}},
       0},
      {"stops still insert a default load: too few values, unknown keyword",
       "LUMPED W 0 3 1 RLCs 50\nLUMPED W 0 3 2 Q 1 q\n",
       {{0, "TEMP#1", 0, {0, 0, 0, 0, 0}, "", {3}, {0}}, {0, "TEMP#2", 0, {0, 0, 0, 0, 0}, "", {3}, {1}}},
       0},
      {"element load: sides 3 and 4 read modulo 3",
       "LUMPED P 2 0 7 3 0 8 4 Z 1 2 gap\n",
       {{1, "gap", 2, {0, 0, 0, 1, 2}, "", {7, 8}, {0, 1}}},
       0},
      {"network loads, short W lines and R without value are dropped silently; others skipped",
       "LUMPED N 1 2 R 5 n\nLUMPED W 0 5 2 R\nLUMPED P 1 0 4 1 R\nLUMPED\nlumped W 0 1 1 R 1\nVERSION = 02.01.000\n",
       {},
       2},
      {"end 0 names no wire end", "LUMPED W 0 5 0 R 1 z\n", {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Leftover loads of the previous case would spoil the count and the positions compared below.
    skin.getLoadList().clear();
    const std::string path = write("l.lds", c.text);
    std::vector<std::string> names;
    std::string messages;
    ASSERT_TRUE(antenna.loadLDSfile(path.c_str(), names, messages));
    // Unlike the port reader, the load reader leaves the list of names alone.
    EXPECT_TRUE(names.empty());
    ASSERT_EQ(skin.getLoadList().size(), c.loads.size());
    for (std::size_t i = 0; i < c.loads.size(); ++i) {
      const QRNLoad& got = skin.getLoadList()[i];
      const LoadWant& want = c.loads[i];
      EXPECT_EQ(got.kind, want.kind);
      EXPECT_EQ(got.name, want.name);
      EXPECT_EQ(got.valueType, want.valueType);
      // Scaling henry and farad to nH and pF rounds, so the values are compared with a margin.
      for (int k = 0; k < 5; ++k)
        EXPECT_NEAR(got.values[k], want.values[k], 1e-9) << k;
      EXPECT_EQ(got.label, want.external);
      EXPECT_EQ(got.extra, want.numbers);
      EXPECT_EQ(got.indices, want.indices);
      EXPECT_TRUE(got.hasMeshData);
    }
    std::size_t count = 0;
    // The messages are run together in one string, so they are counted by their common opening
    // words.
    for (std::size_t at = messages.find("Skipped line "); at != std::string::npos;
         at = messages.find("Skipped line ", at + 1))
      ++count;
    EXPECT_EQ(count, static_cast<std::size_t>(c.skipMessages)) << messages;
  }
  EXPECT_EQ(antenna.loadLDSfile(folder.file("missing.lds").c_str()), 0);
  // Zero for a file that was read as well as for a missing one, so the result of this form does
  // not tell them apart. The port form returns a count instead.
  EXPECT_EQ(antenna.loadLDSfile(write("m.lds", "LUMPED W 0 1 1 R 1 r\n").c_str()), 0);
}

// A network file of one Y-matrix definition between other text.
std::string networksFile(const std::string& version, const std::string& body)
{
  return version + "\n" + body + ">END_OF_NETWORKS_FILE\n";
}

// A one-port network with an empty connection block. The file counts ports from 1, so its entry 1
// 1 of (2,3) ends up in record (0, 0).
const char* const kGoodDefinition = ".NET_DEF: 1\n..NET_NAME: Good\n..PORTS_NUMBER: 1\n..NET_CONNECTION_DEF\n"
                                    "..END_NET_CONNECTION_DEF\n..NET_YMATRIX_DEF\n...VALUES:  1  1  (2,3)\n"
                                    "..END_NET_YMATRIX_DEF\n.END_OF_NET_DEF\n";

TEST_F(AntennaFiles, NetworkFiles)
{
  struct Case
  {
    const char* label;
    std::string text;
    // Serves both as the expected return value and as the expected length of the network list.
    int inserted;
    std::vector<std::string> messages;
  };
  // The opening of a two-port definition without its end. The cases complete it in different ways,
  // and with two ports an index of 3 is out of range.
  const std::string bad = ".NET_DEF: 1\n..NET_NAME: Bad\n..PORTS_NUMBER: 2\n";
  // What follows an error decides whether reading goes on. After ..STRAY the next line opens a new
  // definition, so Good is still read and there is one message. Where lines of the broken block
  // are left over, the first of them ends the reading with a second message; Good stands before
  // the broken block in those cases and is already counted.
  const Case cases[] = {
      {"lower-case version, comments anywhere", networksFile(">networks file: v.1.0", std::string("! a\n* b\n") +
                                                                                          kGoodDefinition),
       1, {}},
      {"wrong version", networksFile(">NETWORKS FILE: V.3.0", kGoodDefinition), 0, {"6:Invalid version number!"}},
      {"stray line between blocks: dropped, the next still read",
       networksFile(">NETWORKS FILE: V.2.0", bad + "..STRAY\n" + kGoodDefinition), 1,
       {"4:Configuration file not valid!"}},
      // The rest of a failed definition is read as the file's next line and ends the reading.
      {"wire number before any port number",
       networksFile(">NETWORKS FILE: V.2.0", kGoodDefinition + bad +
                                                 "..NET_CONNECTION_DEF\n...SEGM NUMBER: 3\n..END_NET_CONNECTION_DEF\n"
                                                 ".END_OF_NET_DEF\n"),
       1, {"4:Configuration file not valid!", "6:Configuration file not valid!"}},
      {"values outside 1..n",
       networksFile(">NETWORKS FILE: V.2.0", kGoodDefinition + bad +
                                                 "..NET_YMATRIX_DEF\n...VALUES:  3  1  (2,3)\n..END_NET_YMATRIX_DEF\n"
                                                 ".END_OF_NET_DEF\n"),
       1, {"4:Configuration file not valid!", "6:Configuration file not valid!"}},
      {"port number above n",
       networksFile(">NETWORKS FILE: V.2.0",
                    bad + "..NET_CONNECTION_DEF\n...PORT NUMBER: 3\n" + kGoodDefinition),
       1, {"4:Invalid port number 3", "4:Configuration file not valid!"}},
      {"other text after the definitions", ">NETWORKS FILE: V.2.0\n" + std::string(kGoodDefinition) + "junk\n", 1,
       {"6:Configuration file not valid!"}},
      {"no end line: the count, silently", ">NETWORKS FILE: V.2.0\n" + std::string(kGoodDefinition), 1, {}},
      {"a second definition of one name is dropped, not counted",
       networksFile(">NETWORKS FILE: V.2.0", std::string(kGoodDefinition) + kGoodDefinition), 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Needed for the counts: Good left over from the previous case would make the next Good a
    // duplicate, which is dropped.
    skin.getNetworkList().clear();
    Messages messages;
    EXPECT_EQ(antenna.loadNTWfile(write("n.ntw", c.text).c_str()), c.inserted);
    EXPECT_EQ(recorded(), c.messages);
    ASSERT_EQ(skin.getNetworkList().size(), static_cast<std::size_t>(c.inserted));
    for (const QRNNetwork& net : skin.getNetworkList()) {
      EXPECT_EQ(net.getName(), "Good");
      EXPECT_EQ(net.getSkin(), &skin);
      // The first two numbers of a record are the real and imaginary parts of the Y entry.
      EXPECT_EQ(net.getRecord(0, 0)[0], 2);
      EXPECT_EQ(net.getRecord(0, 0)[1], 3);
    }
  }
  EXPECT_EQ(antenna.loadNTWfile(folder.file("missing.ntw").c_str()), 0);
}

// Adds numbered wires and elements for ports and loads to refer to. The records hold plain
// pointers, so the fixture owns the objects and keeps them until the test ends.
class RoundTrips : public AntennaFiles
{
protected:
  QRNMeshWire* wire(int number)
  {
    // The object is on the heap, so the pointer returned stays valid when the vector grows.
    wires.emplace_back(new QRNMeshWire(&skin));
    wires.back()->number = number;
    return wires.back().get();
  }
  QRNMeshElem* element(int number)
  {
    elements.emplace_back(new QRNMeshElem(&skin));
    elements.back()->number = number;
    return elements.back().get();
  }
  std::vector<std::unique_ptr<QRNMeshWire>> wires;
  std::vector<std::unique_ptr<QRNMeshElem>> elements;
};

TEST_F(RoundTrips, PortsAndLoadsFromTheWriters)
{
  QRNPort w;
  w.name = "feed#3";
  w.kind = 0;
  w.hasMeshData = true;
  w.meshObjects = {wire(12)};
  // Index 1 with sign -1 corresponds to the signed end -2 of a port line.
  w.indices = {1};
  w.polarities = {-1};
  w.count = 1;
  QRNPort p;
  p.name = "gap";
  p.kind = 1;
  p.hasMeshData = true;
  p.meshObjects = {element(7), element(8), element(9)};
  // All three edges and both signs occur, edge 0 included, which a signed number can only express
  // as 3.
  p.indices = {0, 1, 2};
  p.polarities = {1, -1, 1};
  p.count = 3;
  skin.getPortList() = {w, p};

  std::vector<QRNLoad> loads;
  // Every built-in type and two external ones; the numbers from 101 on carry a model text instead
  // of values.
  const int types[] = {0, 1, 2, 3, 4, 5, 6, 101, 102};
  for (int type : types) {
    QRNLoad load;
    load.name = "l" + std::to_string(type);
    load.kind = type == 2 ? 1 : 0;
    load.hasMeshData = true;
    // The cast gives both branches a common type, since a wire pointer and an element pointer do
    // not convert to each other.
    load.meshObjects = {type == 2 ? static_cast<QRNObject*>(element(4)) : wire(20 + type)};
    load.indices = {type % 2};
    load.count = 1;
    load.valueType = type;
    // All five values are set for each type, so a value the type does not use must come back as 0
    // and not as the number given here.
    const double values[5] = {50.25, 1.5, 2.25, -3.5, 4.75};
    for (int k = 0; k < 5; ++k)
      load.values[k] = values[k];
    if (type > 100)
      load.label = "ext" + std::to_string(type) + ".s2p";
    loads.push_back(load);
  }
  skin.getLoadList() = loads;

  const std::string pts = folder.file("r.pts"), lds = folder.file("r.lds");
  ASSERT_TRUE(QRNSkinReader(&skin).savePTSFile(pts.c_str(), "m"));
  ASSERT_TRUE(QRNSkinReader(&skin).saveLDSFile(lds.c_str(), "m"));

  QRNSkin other;
  AntennaImpl reader(&other);
  std::vector<std::string> names;
  std::string messages;
  // Both readers add to the same names and messages, so the checks below cover the two files
  // together.
  ASSERT_TRUE(reader.loadPTSfile(pts.c_str(), names, messages));
  ASSERT_TRUE(reader.loadLDSfile(lds.c_str(), names, messages));
  EXPECT_EQ(messages, "");
  // Base names only: feed#3 is listed as feed, and the loads add nothing.
  EXPECT_EQ(names, (std::vector<std::string>{"feed", "gap"}));
  ASSERT_EQ(other.getPortList().size(), 2u);
  expectPort(other.getPortList()[0], {0, "feed#3", "feed", 3, {12}, {1}, {-1}});
  expectPort(other.getPortList()[1], {1, "gap", "gap", 1, {7, 8, 9}, {0, 1, 2}, {1, -1, 1}});

  ASSERT_EQ(other.getLoadList().size(), loads.size());
  for (std::size_t i = 0; i < loads.size(); ++i) {
    const QRNLoad& got = other.getLoadList()[i];
    const QRNLoad& want = loads[i];
    SCOPED_TRACE(want.name);
    EXPECT_EQ(got.name, want.name);
    EXPECT_EQ(got.kind, want.kind);
    EXPECT_EQ(got.valueType, want.valueType);
    EXPECT_EQ(got.indices, want.indices);
    EXPECT_EQ(got.label, want.label);
    // The original refers to its object by pointer and the one read by number, so the number is
    // looked up here according to the kind.
    const int n = want.kind == 0 ? static_cast<QRNMeshWire*>(want.meshObjects[0])->number
                                 : static_cast<QRNMeshElem*>(want.meshObjects[0])->number;
    EXPECT_EQ(got.extra, std::vector<int>{n});
    // Only the values the type writes come back; the file keeps six decimals
    // of R and the complex value, and %e's seven digits of L and C.
    const int type = want.valueType;
    const bool rlc = type == 0 || type == 1;
    // The condition is the whole of rlc || type == 4, since || binds tighter than the question
    // mark. For the external types all five expected values are 0.
    EXPECT_NEAR(got.values[0], rlc || type == 4 ? want.values[0] : 0.0, 1e-6);
    EXPECT_NEAR(got.values[1], rlc || type == 5 ? want.values[1] : 0.0, 1e-6);
    EXPECT_NEAR(got.values[2], rlc || type == 6 ? want.values[2] : 0.0, 1e-6);
    EXPECT_NEAR(got.values[3], type == 2 || type == 3 ? want.values[3] : 0.0, 1e-6);
    EXPECT_NEAR(got.values[4], type == 2 || type == 3 ? want.values[4] : 0.0, 1e-6);
  }
}

// Compares the full n by n table, so records that were never set must also come back unchanged.
// Each record has four numbers, and the flag Y() says which form of matrix they hold.
void expectSameNetwork(const QRNNetwork& got, const QRNNetwork& want)
{
  EXPECT_EQ(got.getName(), want.getName());
  EXPECT_EQ(got.getNumPorts(), want.getNumPorts());
  EXPECT_EQ(got.IsBlackBox(), want.IsBlackBox());
  EXPECT_EQ(got.Y(), want.Y());
  for (int i = 0; i < want.getNumPorts(); ++i)
    for (int j = 0; j < want.getNumPorts(); ++j)
      for (int k = 0; k < 4; ++k)
        EXPECT_DOUBLE_EQ(got.getRecord(i, j)[k], want.getRecord(i, j)[k]) << i << " " << j << " " << k;
}

TEST_F(RoundTrips, NetworksFromTheWriter)
{
  QRNNetwork y("Ybox", 2, true, true);
  y.y = true;
  y.setRecord(0, 0, {1.25, -0.5, 0, 0});
  y.setRecord(0, 1, {0.1, 0.2, 0, 0});
  y.setRecord(1, 0, {0.1, 0.2, 0, 0});
  y.setRecord(1, 1, {3, 4, 0, 0});
  QRNNetwork parameters("Pbox", 3, true, true);
  // Only two of the nine records are set, at places that are not mirror images of each other, so
  // exchanged row and column indices would show.
  parameters.setRecord(0, 2, {0.5, 0.25, 7, 2});
  parameters.setRecord(2, 1, {1, 0, 0, 3});
  // Two transmission lines, the second of zero impedance.
  QRNNetwork line("L1", 2, true, false);
  line.lineAdmittance[0] = 50;
  line.lineAdmittance[1] = -25;
  line.lineFactor = 200;
  QRNNetwork shortLine("L2", 2, true, false);
  // Its impedance values are left as constructed; the checks on records (2, 3) below rely on them
  // being zero.
  shortLine.lineFactor = 300;
  for (QRNNetwork* net : {&y, &parameters, &line, &shortLine})
    skin.getNetworkList().push_back(*net);
  const std::string path = folder.file("r.ntw");
  ASSERT_EQ(QRNNetwork::makeNTWfile(path.c_str(), &skin), 0);

  QRNSkin other;
  Messages messages;
  // Four networks are written but three come back, because the writer merges the two lines into
  // one network.
  ASSERT_EQ(AntennaImpl(&other).loadNTWfile(path.c_str()), 3);
  EXPECT_TRUE(recorded().empty());
  const std::vector<QRNNetwork>& read = other.getNetworkList();
  expectSameNetwork(read[0], y);
  expectSameNetwork(read[1], parameters);

  // The merged lines come back as one line of their common constants only
  // when they agree; these differ, so their table is read as written.
  const QRNNetwork& lines = read[2];
  // The spelling is that of the name in the file and has to match exactly.
  EXPECT_EQ(lines.getName(), "TrasmissionLines");
  // Two ports for each line: the first line has indices 0 and 1, the second 2 and 3.
  EXPECT_EQ(lines.getNumPorts(), 4);
  // The table holds the reciprocal of the line constant: 1 / (50 - 25i) = (50 + 25i) / 3125, that
  // is 0.016 and 0.008. This is why the imaginary part turns positive.
  const double m = 50.0 * 50 + 25 * 25;
  EXPECT_NEAR(lines.getRecord(0, 1)[0], 50 / m, 1e-15);
  EXPECT_NEAR(lines.getRecord(0, 1)[1], 25 / m, 1e-15);
  // The fourth number is the square of the line factor over 100: 200 gives 4, and 300 gives the 9
  // checked below.
  EXPECT_NEAR(lines.getRecord(0, 1)[3], 4.0, 1e-12);
  // Zero has no reciprocal, so the zero impedance is stored as zero.
  EXPECT_EQ(lines.getRecord(2, 3)[0], 0.0);
  EXPECT_EQ(lines.getRecord(2, 3)[1], 0.0);
  EXPECT_NEAR(lines.getRecord(2, 3)[3], 9.0, 1e-12);
}

TEST_F(RoundTrips, OneTransmissionLine)
{
  // The first value passes through the reciprocal and back, 50 + 25i to (50 - 25i) / 3125 and
  // again to 50 + 25i. The second has no reciprocal and has to take the special path.
  for (const double impedance : {50.0, 0.0}) {
    SCOPED_TRACE(impedance);
    skin.getNetworkList().clear();
    QRNNetwork line("L", 3, true, false);
    line.lineAdmittance[0] = impedance;
    line.lineAdmittance[1] = impedance / 2;
    line.lineFactor = 150;
    skin.getNetworkList().push_back(line);
    const std::string path = folder.file("line.ntw");
    ASSERT_EQ(QRNNetwork::makeNTWfile(path.c_str(), &skin), 0);
    QRNSkin other;
    // A single line has constants that trivially agree, so it is read back as a line and not as a
    // table.
    ASSERT_EQ(AntennaImpl(&other).loadNTWfile(path.c_str()), 1);
    const QRNNetwork& got = other.getNetworkList()[0];
    EXPECT_FALSE(got.IsBlackBox());
    // Needs the square undone: 150 corresponds to 2.25 in the table form, whose root times 100 is
    // 150 again.
    EXPECT_NEAR(got.getLineFactor(), 150, 1e-9);
    // A line of zero impedance stays zero, not the reciprocal of (0, 0).
    EXPECT_NEAR(got.getLineAdmittanceRe(), impedance, 1e-9);
    EXPECT_NEAR(got.getLineAdmittanceIm(), impedance / 2, 1e-9);
    EXPECT_TRUE(std::isfinite(got.getLineAdmittanceRe()));
  }
}

}  // namespace
