// The skin model file loader: the first-line dispatch and the version 1.9
// reader. The file is read whole first (a "\r\n" line end becomes "\n") and
// scanned from memory in the C locale; header counts larger than the file
// are refused before any table is made.

#include <SkinForge/QRNSkinReader.h>

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNLoop.h>
#include <SkinForge/QRNMesh.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshCanonicalObj.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshRef.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshVertex.h>
#include <SkinForge/QRNMeshWedge.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNNetwork.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinSolid.h>
#include <SurfKit/AttributeImpl.h>
#include <SurfKit/QRNComplexSolid.h>
#include <SurfKit/QRNLine.h>
#include <SurfKit/QRNSegment.h>
#include <SurfKit/QRNSolid.h>
#include <SurfKit/QRNSurface.h>
#include <SurfKit/TextHelpers.h>

#include "ExchangeFiles.h"
#include "ReadBudget.h"
#include "SkinModelSections.h"
#include "SkinModelVersions.h"
#include "SkinReaderDetail.h"
#include "SkinScan.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace SkinReaderDetail;

namespace {

// Loads a skin model from memory: loadSkinModelFile reads the text, picks a reader by the first
// line and turns failures into reports. The section readers then run in the order of a table and
// share one LoadState, which holds the tables of numbered objects, the fault count and, in
// current, the letter of the next record. Each section takes records while that letter is its own
// and leaves the first foreign one to its successor, so the order of sections matters. The header
// must come first, since it makes the objects that later records name by number. Damaged records
// are mostly counted as faults, not refused.
const char* const kVersions[] = {"Skin_Model_v1.0\n", "Skin_Model_v1.1\n", "Skin_Model_v1.2\n", "Skin_Model_v1.3\n",
                                 "Skin_Model_v1.4\n", "Skin_Model_v1.5\n", "Skin_Model_v1.6\n", "Skin_Model_v1.7\n",
                                 "Skin_Model_v1.8\n", "Skin_Model_v1.9\n"};

using FilePtr = ExchangeFiles::InputFile;

// A file's bytes, read whole (a regular file in one buffer of its size); a
// Windows line end reads as a plain one everywhere.
class FileText
{
public:
  explicit FileText(const std::string& path)
  {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
      return;
    found = true;
    struct stat info;
    std::size_t capacity = 1 << 16;
    // One byte more than the file's size, so that the last read, which returns 0, still has room:
    // a file of 100 bytes gets 101, the first read takes 100 and the second asks for 1 and ends
    // the loop without growing. A pipe, or a file that gives no size, starts with 65536 bytes
    // instead.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
      capacity = static_cast<std::size_t>(info.st_size) + 1;
    for (;;) {
      // A full buffer is doubled before the read, because a read of zero bytes would look like the
      // end of the file. The second branch makes the first buffer.
      if (length == capacity)
        grow(capacity *= 2);
      else if (!bytes)
        grow(capacity);
      const ssize_t n = ::read(fd, bytes.get() + length, capacity - length);
      // A signal that interrupts the read is no end of the file: the same read is tried again.
      if (n < 0 && errno == EINTR)
        continue;
      if (n <= 0)
        break;
      length += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // Text without a carriage return is left as it is, which spares the copying pass below.
    if (!length || !std::memchr(bytes.get(), '\r', length))
      return;
    // The text is packed in place: kept never runs ahead of i, so no byte is overwritten before it
    // is read. "a\r\nb" shrinks from 4 bytes to 3, while a carriage return that no line feed
    // follows stays.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < length; ++i)
      if (!(bytes[i] == '\r' && i + 1 < length && bytes[i + 1] == '\n'))
        bytes[kept++] = bytes[i];
    length = kept;
  }

  // Tells a file that could not be opened from one that is empty; both have size 0, but they are
  // reported differently.
  bool opened() const { return found; }
  const char* data() const { return bytes.get(); }
  std::size_t size() const { return length; }

private:
  // Only the length bytes read so far are copied. On the first call there is no old buffer, which
  // is why the copy is skipped at length 0.
  void grow(std::size_t capacity)
  {
    std::unique_ptr<char[]> more(new char[capacity]);
    if (length)
      std::memcpy(more.get(), bytes.get(), length);
    bytes = std::move(more);
  }

  bool found = false;
  std::unique_ptr<char[]> bytes;
  std::size_t length = 0;
};

// The mesh reference the loader makes (the reference's constructors are the
// skin's and its subclasses').
class LoadedMeshRef : public QRNMeshRef
{
public:
  explicit LoadedMeshRef(QRNSkinParameters* parameters) : QRNMeshRef(parameters, MESH_REF) {}
};

// The character comes back as an int, so that EOF stays distinct from the record letters.
int next(SkinScan& f)
{
  return f.get();
}

// The slash is kept so that a relative name can be appended directly: "/a/b.skin" gives "/a/", and
// a bare "b.skin" gives an empty folder.
std::string folderOf(const std::string& path)
{
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::vector<std::string> wordsOf(const std::string& line)
{
  std::vector<std::string> words;
  split(line, " \t\n", words);
  return words;
}

// An "E", "P" or "N" line of a port (with node and polarity) or a load
// record; false for a line of another letter. The topology lines change
// only what is not defined yet.
template <typename Item>
bool placeItem(Item& item, int letter, const std::vector<std::string>& w, bool defined, bool port,
               std::vector<QRNEdge*>& edges, std::vector<QRNPatch*>& patches, int& faults)
{
  // A port's edge line needs edge, node and polarity; a load's needs only the edge and the end.
  const std::size_t least = port ? 3 : 2;
  if (letter == 'E') {
    // A line that is too short, or meant for an item already defined, is swallowed without a
    // fault. The flag is the state before the record began, not item.defined, which the first line
    // of the record sets: that is how several "P" lines of one record can all add their surface
    // definitions.
    if (w.size() < least || defined)
      return true;
    QRNEdge* e = entry(edges, textToInt(w[0]));
    if (!e) {
      ++faults;
      return true;
    }
    item.kind = 0;
    item.defined = true;
    item.topologicalObject = e;
    if constexpr (std::is_same_v<Item, QRNPort>) {
      item.endSelector = textToInt(w[1]);
      item.endValue = textToInt(w[2]);
      item.connected = true;
    } else {
      // A load keeps only whether the end is 1: the words "7 1" give edge 7 and true, "7 0" gives
      // false.
      item.endSelector = textToInt(w[1]) == 1;
    }
  } else if (letter == 'P') {
    // The second word carries a letter before the edge number. For a port, "4 E7 1 -1" is patch 4,
    // edge 7, node 1 and polarity -1; a load stops after the edge and gets 0 for both numbers. A
    // second word of one character holds no edge number and counts as a fault.
    if (w.size() < (port ? 4u : 2u) || defined)
      return true;
    QRNPatch* p = entry(patches, textToInt(w[0]));
    QRNEdge* e = w[1].size() > 1 ? entry(edges, textToInt(w[1].substr(1))) : nullptr;
    if (!p || !e) {
      ++faults;
      return true;
    }
    // (patch, edge, port node as the side flag, polarity as the sign).
    item.surfaceDefinitions.push_back({p, port ? textToInt(w[3]) : 0, e, port ? textToInt(w[2]) : 0});
    item.kind = 1;
    item.defined = true;
    if constexpr (std::is_same_v<Item, QRNPort>)
      item.connected = true;
  } else if (letter == 'N') {
    // Unlike the two topology lines, a network place is taken even when the item is defined, and
    // it leaves item.defined unchanged.
    if (w.size() < 2)
      return true;
    item.kind = 2;
    item.extra = {textToInt(w[0])};
    item.networkName = w[1];
  } else {
    // Nothing has been changed at this point, so the load reader can go on to try the same line as
    // a value line.
    return false;
  }
  return true;
}

// Reorders a list without letting the file add to it or remove from it: wanted members that are
// present come first, in the wanted order, and the other members follow in their old order. A list
// a, b, c with c, x, a wanted becomes c, a, b. Null pointers in the wanted list, as unknown
// numbers give, are ignored, and repeats are kept once.
template <typename T>
void keepOrder(ListImpl<T*>& list, const std::vector<T*>& wanted)
{
  const std::vector<T*> present = SkinModelText::items(list);
  std::vector<T*> order;
  const auto has = [](const std::vector<T*>& v, T* x) { return std::find(v.begin(), v.end(), x) != v.end(); };
  for (T* w : wanted)
    if (w && has(present, w) && !has(order, w))
      order.push_back(w);
  for (T* p : present)
    if (!has(order, p))
      order.push_back(p);
  list.clear();
  for (T* x : order)
    list.pushBack(x);
}

// The node's file says it is suppressed ("suppressed" is "1").
bool markedSuppressed(QRNNode* n)
{
  // An edge may lack an end node, so null is accepted and counts as not suppressed.
  if (!n)
    return false;
  const auto found = n->attributeSet().find("suppressed");
  return found != n->attributeSet().end() && AttributeImpl::getString(found->second) == "1";
}

std::string recordName(SkinScan& f)
{
  std::string name = f.boundedLine(4096);
  trim(name, ":\n");
  return name;
}

// The port or load of that name, made empty first when the skin has none;
// its pending numbers cleared.
template <typename Item, typename Get, typename Insert>
Item& namedItem(const char* name, Get get, Insert insert)
{
  // An unknown name shows itself as a std::logic_error from the lookup. The item is then looked up
  // again after the insertion, because the caller needs a reference to the skin's own item and not
  // to the local one, which ends with the handler.
  try {
    get(name);
  } catch (const std::logic_error&) {
    Item item;
    item.name = name;
    insert(item);
  }
  Item& item = get(name);
  item.extra.clear();
  return item;
}

void progressOfLoad(const SkinModelVersion& version, const char* text, int progress)
{
  if (version.progress) {
    QRNSkin::showLog(text);
    QRNSkin::showProgress(progress);
  }
}

}  // namespace

// Returns true when the version's reader accepts the file, even if single records were faulty;
// those are counted and shown as a warning at the end of the load. A file that cannot be opened,
// an empty one, an unknown first line and an exception each give a report and false. Without a
// skin or a file name it returns false with no report.
bool QRNSkinReader::loadSkinModelFile(const char* fileName)
{
  if (!skin || !fileName)
    return false;
  const std::string path = withExtension(fileName, "skin");
  const FileText text(path);
  if (!text.opened()) {
    ReadBudget::report("Skin model file", "the file cannot be opened", "", path.c_str(), SkinReadReport::NotOpened);
    return false;
  }
  if (text.size() == 0) {
    ReadBudget::report("Skin model file", "the file is empty", "", path.c_str());
    return false;
  }
  SkinScan file(text.data(), text.size());
  elementsPlaced = 0;
  // Held until the function returns, so that "0.5" is read with a decimal point whatever locale
  // the program runs in.
  const QRN::CLocaleScope c;
  const std::string first = file.line();
  // The whole first line must match, line end included, and the index of the match is the minor
  // version. A line such as "Skin_Model_v1.12" matches none, leaves -1 and falls to the default
  // case.
  int minor = -1;
  for (int k = 0; k < 10; ++k)
    if (first == kVersions[k])
      minor = k;
  const std::string folder = folderOf(path);
  const long long size = static_cast<long long>(text.size());
  // A file is refused before its header ends, by which time the tolerances
  // are the file's: a refused load puts them back.
  struct Tolerances
  {
    QRNSkin& skin;
    // These initialisers read the skin, so the reference must stay declared before them. They run
    // before the version's reader has changed anything.
    const double tolerance = skin.tolerance, meshTolerance = skin.meshTolerance;
    bool loaded = false;
    // The guard stands outside the try block, so this also runs after an exception has been caught
    // and reported.
    ~Tolerances()
    {
      if (!loaded) {
        skin.tolerance = tolerance;
        skin.meshTolerance = meshTolerance;
      }
    }
    // Stores the result and passes it on, so each return below settles the guard in one step. If a
    // reader throws, this is never reached, loaded stays false and the old tolerances come back.
    bool operator()(bool ok) { return loaded = ok; }
  } kept{*skin};
  try {
    // Versions 1.0 and 1.1 share a reader that is told which one it has. From 1.6 on the folder
    // goes along, since equipment paths in the file can be relative to it.
    switch (minor) {
    case 0:
    case 1:
      return kept(loadSkinModelV1(file, size, minor));
    case 2:
      return kept(loadSkinModelV2(file, size));
    case 3:
      return kept(loadSkinModelV3(file, size));
    case 4:
      return kept(loadSkinModelV4(file, size));
    case 5:
      return kept(loadSkinModelV5(file, size));
    case 6:
      return kept(loadSkinModelV6(file, folder, size));
    case 7:
      return kept(loadSkinModelV7(file, folder, size));
    case 8:
      return kept(loadSkinModelV8(file, folder, size));
    case 9:
      return kept(loadSkinModelV9(file, folder, size));
    default:
      ReadBudget::report("Skin model file", "the first line names no version from 1.0 to 1.9", "line 1",
                         path.c_str());
      return false;
    }
  } catch (const std::bad_alloc&) {
    // Caught before std::exception, from which bad_alloc derives, so that lack of memory keeps its
    // own status in the report.
    ReadBudget::report("Skin model file", "the load ran out of memory", "line " + std::to_string(file.lineNumber()),
                       path.c_str(), SkinReadReport::OverBudget);
    return false;
  } catch (const std::exception& e) {
    ReadBudget::report("Skin model file", std::string("the load stopped: ") + e.what(),
                       "line " + std::to_string(file.lineNumber()), path.c_str());
    return false;
  } catch (...) {
    // Takes whatever does not derive from std::exception, so that no exception from a version's
    // reader leaves this function.
    ReadBudget::report("Skin model file", "the load stopped", "line " + std::to_string(file.lineNumber()),
                       path.c_str());
    return false;
  }
}

// Starts a load with a fresh state. The fault count and the two tails are members of the reader
// and would otherwise carry over from an earlier load. The state keeps only a pointer to the
// version, which must therefore outlive the call.
bool QRNSkinReader::readSkinModelFile(SkinScan& f, const std::string& folder, long long size,
                                     const SkinModelVersion& version)
{
  LoadState s;
  s.folder = folder;
  s.size = size;
  s.version = &version;
  recordFaults = 0;
  elementTail = nullptr;
  commonTail = nullptr;
  return readModelSections(f, s);
}

bool QRNSkinReader::readModelSections(SkinScan& f, LoadState& s)
{
  const bool older = s.version->minor < 6;
  for (const ModelSection& section : modelSections()) {
    // Versions below 1.6 have their own reader for each section. A null entry means that the
    // section does not exist for that group of versions.
    const auto read = older ? section.readOld : section.read;
    // carried points to a flag of the version; a section whose flag is off is passed over without
    // reading anything. A reader that returns false ends the whole load, and the answer is then
    // s.result, not simply false.
    if (read && (!section.carried || s.version->*section.carried) && !(this->*read)(f, s))
      return s.result;
  }
  return true;
}

// Returns false whatever the result, so that "return endLoad(...)" both stops the sections and
// sets the load's answer. With true, the load ends early and still counts as successful.
bool QRNSkinReader::endLoad(LoadState& s, bool result)
{
  s.result = result;
  return false;
}

// Reads the two tolerances and the counts, then makes all objects empty, so that later records can
// refer to an object before its own record is read. Any failure here ends the load, unlike faults
// in later sections.
bool QRNSkinReader::readModelHeader(SkinScan& f, LoadState& s)
{
  const SkinModelVersion& version = *s.version;
  progressOfLoad(version, "Reading the numbers of objects", 0);
  char word[64] = {}, c1 = 0, c2 = 0, c3 = 0;
  double tolerance = 0, meshTolerance = 0;
  // A line such as "Tolerance = 0.001" gives the word, three single characters (blank, equals
  // sign, blank) and the number, hence five conversions. The width 63 leaves room for the
  // terminator in word.
  if (f.scan("%63s%c%c%c%lf\n", word, &c1, &c2, &c3, &tolerance) != 5) {
    ReadBudget::report("Skin model file", "no tolerance line", "line 2", nullptr);
    return false;
  }
  // Whether a tolerance the skin refuses ends the load as a success or as a failure depends on the
  // version.
  if (!skin->setTolerance(tolerance))
    return endLoad(s, version.refusedToleranceLoads);
  if (f.scan("%63s%c%c%c%lf\n", word, &c1, &c2, &c3, &meshTolerance) != 5) {
    ReadBudget::report("Skin model file", "no mesh tolerance line", "line 3", nullptr);
    return false;
  }
  if (!skin->setMeshTolerance(meshTolerance))
    return endLoad(s, version.refusedToleranceLoads);
  // In file order: nodes, edges, patches, solids, elements, wires and vertices, then two counts
  // that are checked but make no table. Without solids, index 3 has no line in the file and stays
  // 0, so the solid table comes out empty.
  int counts[9] = {};
  for (int i = 0; i < 9; ++i) {
    if (i == 3 && !version.solids)
      continue;
    char w1[64] = {}, w2[64] = {};
    const int read = i < 7 ? f.scan("%d %63s\n", &counts[i], w1) : f.scan("%d %63s %63s\n", &counts[i], w1, w2);
    if (read < 2 || counts[i] < 0 || counts[i] > s.size) {
      // A count is checked against the bytes there before any table is made.
      ReadBudget::report("Skin model file",
                         read < 2 ? "a count line that holds no count" : "a count beyond what the file's size can hold",
                         "line " + std::to_string(4 + i - (i > 3 && !version.solids ? 1 : 0)), nullptr);
      return false;
    }
  }
  f.skipLine();
  // Objects are numbered from 1 in the file, so number k stands at index k - 1 and make receives i
  // + 1. Nodes, edges, patches and solids enter the skin's lists at once; elements, wires and
  // vertices are held only by these tables until the mesh section places them.
  const auto table = [](int count, auto& entries, auto make) {
    entries.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
      entries.push_back(make(i + 1));
  };
  table(counts[0], s.nodes, [&](int) {
    auto* n = new QRNNode(skin);
    skin->getNodeList().pushBack(n);
    return n;
  });
  table(counts[1], s.edges, [&](int) {
    auto* e = new QRNEdge(skin);
    skin->getEdgeList().pushBack(e);
    return e;
  });
  table(counts[2], s.patches, [&](int) {
    auto* p = new QRNPatch(skin);
    skin->getPatchList().pushBack(p);
    return p;
  });
  table(counts[3], s.solids, [&](int) {
    auto* solid = new QRNSkinSolid(skin);
    skin->getSolidList().pushBack(solid);
    return solid;
  });
  table(counts[4], s.elements, [&](int number) {
    auto* e = new QRNMeshElem(skin);
    if (version.numbered)
      e->number = number;
    return e;
  });
  table(counts[5], s.wires, [&](int number) {
    auto* w = new QRNMeshWire(skin);
    if (version.numbered)
      w->number = number;
    return w;
  });
  table(counts[6], s.vertices, [&](int) { return new QRNMeshVert(skin); });
  return true;
}

// Hands over from the geometry to the topology: the rest of the line on which the geometry ended
// is dropped, and the first character after it becomes s.current, where the next section starts.
bool QRNSkinReader::readModelGeometry(SkinScan& f, LoadState& s)
{
  readGeometrySection(f, s);
  f.skipLine();
  s.current = next(f);
  return true;
}

// Connects the objects made by the header: node, edge, patch and solid records in that order, each
// loop ending at the first other letter. Listed orders and suppressions are applied only after all
// records are in, because they need the finished incidences.
bool QRNSkinReader::readModelTopology(SkinScan& f, LoadState& s)
{
  const SkinModelVersion& version = *s.version;
  const int nodeCount = s.nodeCount(), edgeCount = s.edgeCount(), patchCount = s.patchCount();
  QRNNode** nodes = s.nodeTable();
  QRNEdge** edges = s.edgeTable();
  QRNPatch** patches = s.patchTable();
  int& c = s.current;
  AttributeImpl scratch;
  // A line that is cut short or names nothing: read to its end, one fault.
  const auto badLine = [&] {
    ++s.faults;
    f.skipLine();
  };

  progressOfLoad(version, "Loading the topological relations ", 40);
  std::map<int, std::vector<std::pair<char, int>>> nodeOrder, edgeOrder;
  while (c == 'N') {
    const int number = readNodeTopology(f, nodes, nodeCount, edges, edgeCount, patches, patchCount);
    QRNNode* n = entry(s.nodes, number);
    if (n) {
      // listedIncidences belongs to the reader and describes the record just read, so it is copied
      // before the next record is read. Only numbers that name a node are stored, which makes the
      // later indexing with number - 1 valid.
      nodeOrder[number] = listedIncidences;
      // The file's line is the whole attribute set.
      if (version.attributes) {
        n->attributeSet().clear();
        f.readAttributes(n->attributeSet());
      }
    } else {
      ++s.faults;
      // The attributes of a record that names no node must still be read, or the next letter would
      // be taken from the middle of them. They go into scratch and are dropped.
      scratch.clear();
      if (version.attributes)
        f.readAttributes(scratch);
    }
    c = next(f);
  }
  while (c == 'E') {
    const int number = readEdgeTopology(f, nodes, nodeCount, edges, edgeCount, patches, patchCount);
    QRNEdge* e = entry(s.edges, number);
    if (e) {
      edgeOrder[number] = listedIncidences;
      if (version.attributes) {
        e->attributeSet().clear();
        f.readAttributes(e->attributeSet());
        if (version.links)
          e->postReadAttributes(edges, edgeCount);
        // Comes after the attributes have been read, since the mesh settings are copied from them.
        if (e->mesh)
          e->mesh->settings.copy_attributes_to_settings(*e);
      }
    } else {
      scratch.clear();
      if (version.attributes)
        f.readAttributes(scratch);
    }
    c = next(f);
  }
  while (c == 'P') {
    QRNPatch* p =
        entry(s.patches, readPatchTopology(f, nodes, nodeCount, edges, edgeCount, patches, patchCount,
                                           version.forceBorder));
    if (p && version.attributes) {
      p->attributeSet().clear();
      f.readAttributes(p->attributeSet());
      if (version.links)
        p->postReadAttributes(patches, patchCount);
      if (p->mesh)
        p->mesh->settings.copy_attributes_to_settings(*p);
      if (version.bulk) {
        // readBulk gets the addresses of two local ints that start from the patch's values; what
        // it leaves in them is stored back.
        int front = p->frontVolume, back = p->backVolume;
        readBulk(*p, &front, &back);
        p->frontVolume = front;
        p->backVolume = back;
      }
    } else if (version.attributes) {
      scratch.clear();
      f.readAttributes(scratch);
    }
    c = next(f);
  }
  while (version.solids && c == 'S') {
    int n = 0, group = 0, count = 0;
    char blank = 0, g = 0, colon = 0, colon2 = 0;
    // After the "S", a line like "1 G0: 2: P3 P4" gives solid 1, group 0, two patches, then
    // patches 3 and 4. The solid's number is looked up last, once both parts have been read.
    if (f.scan("%d%c%c%d%c", &n, &blank, &g, &group, &colon) != 5 ||
        f.scan("%d%c ", &count, &colon2) != 2 || !entry(s.solids, n)) {
      badLine();
      scratch.clear();
      f.readAttributes(scratch);
      c = next(f);
      continue;
    }
    QRNSkinSolid* solid = s.solids[n - 1];
    solid->setGroup(group);
    // Null for other kinds of solid, which then get the patches but no copies of their surfaces.
    auto* complex = dynamic_cast<QRNComplexSolid*>(solid->getSolid());
    for (int k = 0; k < count; ++k) {
      char letter = 0;
      int number = 0;
      if (f.scan("%c%d ", &letter, &number) != 2) {
        ++s.faults;
        break;
      }
      QRNPatch* p = entry(s.patches, number);
      // A patch leaves the skin's list when a solid takes it. One that is no longer there has been
      // taken already, so a second claim is a fault and a patch belongs to one solid at most.
      if (!p || !skin->getPatchList().contains(p)) {
        ++s.faults;
        continue;
      }
      skin->getPatchList().remove(p);
      solid->getPatches().push_back(p);
      // The complex solid gets a copy, so it does not share the surface object that the patch
      // holds.
      if (complex && p->surface)
        complex->surfaces.push_back(p->surface->copy());
    }
    f.readAttributes(solid->attributeSet());
    // Done once the surfaces are in, because the box has to cover them.
    if (solid->getSolid())
      solid->getSolid()->computeBoundingBox();
    c = next(f);
  }
  // The record readers count their faults in a member of the reader. They are moved into the state
  // and the member is cleared, so that they are not added twice.
  s.faults += recordFaults;
  recordFaults = 0;
  // Incidences are rebuilt from the edge and patch records; the order the
  // node and edge records list them in is kept, so a saved file reads back
  // to the same file.
  for (const auto& [number, listed] : nodeOrder) {
    QRNNode* n = s.nodes[number - 1];
    std::vector<QRNEdge*> edgesWanted;
    std::vector<QRNPatch*> patchesWanted;
    for (const auto& [letter, k] : listed) {
      // "E" entries go to the edges and any other letter to the patches. A number that names
      // nothing gives a null pointer, which keepOrder ignores.
      if (letter == 'E')
        edgesWanted.push_back(entry(s.edges, k));
      else
        patchesWanted.push_back(entry(s.patches, k));
    }
    keepOrder(n->incEdges, edgesWanted);
    keepOrder(n->incPatches, patchesWanted);
  }
  for (const auto& [number, listed] : edgeOrder) {
    std::vector<QRNPatch*> patchesWanted;
    for (const auto& [letter, k] : listed)
      if (letter == 'P')
        patchesWanted.push_back(entry(s.patches, k));
    keepOrder(s.edges[number - 1]->incPatches, patchesWanted);
  }
  // Group -2 in the file marks a suppressed edge. The loop runs over the load's own table, so
  // changes that a suppression makes to the skin's lists cannot disturb it.
  for (QRNEdge* e : s.edges)
    if (e->group == -2)
      skin->suppressEdge(e);
  for (QRNNode* n : s.nodes) {
    if (!version.suppressedNodes)
      break;
    if (markedSuppressed(n))
      skin->suppressNode(n);
  }

  return true;
}

// Reads the mesh in a fixed order: common vertices, canonical objects, group, edge and patch
// meshes, then boundary edges and wedges after the clean-up. The elements and wires hang on the
// tables made by the header. At the end each edge gets its list of mesh vertices or is noted for
// repair.
bool QRNSkinReader::readModelMesh(SkinScan& f, LoadState& s)
{
  const SkinModelVersion& version = *s.version;
  const int edgeCount = s.edgeCount(), patchCount = s.patchCount();
  QRNEdge** edges = s.edgeTable();
  QRNPatch** patches = s.patchTable();
  int& c = s.current;
  progressOfLoad(version, "Reading the mesh", 60);
  f.skipLine();
  c = next(f);
  // The end of the text is turned into a line end, which is no record's letter. The loops below
  // then all stop by themselves, and the volume section, finding no "V", counts the missing part
  // as a fault.
  const auto nextInMesh = [&] {
    const int r = next(f);
    return r == EOF ? '\n' : r;
  };
  if (c == EOF)
    c = '\n';
  const int vertexCount = s.vertexCount(), wireCount = s.wireCount(), elementCount = s.elementCount();
  // The element lines tell whether their side records are all named back,
  // which spares the clean-up asking each neighbour.
  sidesWatched = true;
  sidesNamedBack = true;
  sideGroups.assign(static_cast<std::size_t>(elementCount), {0, 0});
  sideNeighbours.clear();
  // A triangle names up to three neighbours: reserved once, the list is not
  // copied as it grows (the count is bounded by the file's size).
  sideNeighbours.reserve(3 * static_cast<std::size_t>(elementCount));
  elementsPlaced = 0;
  elementsWhole = true;
  while (c == 'C') {
    s.faults += readCommonVert(f, s.vertexTable(), vertexCount);
    c = nextInMesh();
  }
  // Objects the skin held before this load keep their links: only those from this index on are
  // resolved against the file's patch numbers.
  const int held = skin->getNCanonicalObjs();
  while (c == 'O') {
    s.faults += readCanonicalObj(f, version.attributes);
    c = nextInMesh();
  }
  // PATCHES lists patch numbers and PATCHES_SIZE says how many count. With "3 8" and a size of 2,
  // patches 3 and 8 point to the object. The loop stops at the shorter of the two, so a size that
  // is too large reads nothing beyond the list.
  for (int k = held; version.links && k < skin->getNCanonicalObjs(); ++k) {
    QRNMeshCanonicalObj* object = skin->getCanonicalObj(k);
    if (!object)
      continue;
    const AttributeImpl& a = object->attributeSet();
    const auto list = a.find("PATCHES");
    const auto many = a.find("PATCHES_SIZE");
    if (list == a.end() || many == a.end())
      continue;
    std::vector<std::string> numbers;
    split(AttributeImpl::getString(list->second), " ", numbers);
    const int n = textToInt(AttributeImpl::getString(many->second));
    for (int i = 0; i < n && i < static_cast<int>(numbers.size()); ++i) {
      QRNPatch* p = entry(s.patches, textToInt(numbers[i]));
      if (p)
        p->canonicalObj = object;
      else
        ++s.faults;
    }
  }
  while (c == 'G') {
    s.faults += readGroupMesh(f, s.elementTable(), elementCount, s.vertexTable(), vertexCount, s.wireTable(),
                              wireCount, version.attributes);
    c = nextInMesh();
  }
  while (c == 'E') {
    s.faults += readEdgeMesh(f, edges, edgeCount, s.vertexTable(), vertexCount, s.wireTable(), wireCount, version.attributes);
    c = nextInMesh();
  }
  while (c == 'P') {
    s.faults += readPatchMesh(f, patches, patchCount, s.elementTable(), elementCount, s.vertexTable(), vertexCount,
                              s.wireTable(), version.attributes);
    c = nextInMesh();
  }
  sidesWatched = false;
  // The answer must be taken before the two records it is drawn from are emptied.
  const bool namedBack = sidePairsNamedBack();
  sideGroups = {};
  sideNeighbours = {};
  // The clean-up is told whether the load is complete: every record was whole and as many elements
  // were placed as the header announced. It also learns whether each named neighbour names its
  // partner back.
  cleanupLoadedMesh(skin, s.vertexTable(), vertexCount, s.wireTable(), wireCount, s.elementTable(), elementCount,
                    elementsWhole && elementsPlaced == elementCount, namedBack);
  while (c == 'B') {
    s.faults += readBoundaryEdge(f, s.vertexTable(), vertexCount);
    c = nextInMesh();
  }
  while (c == 'W') {
    s.faults += readWedge(f, s.vertexTable(), vertexCount);
    c = nextInMesh();
  }
  // LEFT and RIGHT hold element numbers as text. LEFT "12" makes element point to the twelfth
  // element, RIGHT does the same for adjacentElement, and the attribute is then removed because
  // the pointer replaces it. A number without an element gives a null pointer and a fault.
  for (std::vector<QRNMeshWedge>* list : {&skin->getBoundaryEdges(), &skin->getWedges()})
    for (QRNMeshWedge& w : *list) {
      if (!version.links)
        break;
      AttributeImpl& a = w.attributeSet();
      for (const char* key : {"LEFT", "RIGHT"}) {
        const auto found = a.find(key);
        if (found == a.end())
          continue;
        QRNMeshElem* e = entry(s.elements, textToInt(AttributeImpl::getString(found->second)));
        if (!e)
          ++s.faults;
        (key[0] == 'L' ? w.element : w.adjacentElement) = e;
        a.remove(key);
      }
    }
  std::vector<QRNEdge*>& repair = s.repair;
  for (QRNEdge* e : s.edges) {
    // Versions that store no vertex list get it from the edge's wires. The others take it from the
    // EdgeVertList attribute and use the wires only when that is absent or unusable.
    if (!version.edgeVertList) {
      if (e->mesh && e->mesh->numWires > 0)
        e->fillMeshVertList();
      continue;
    }
    const auto found = e->attributeSet().find("EdgeVertList");
    bool complete = false;
    if (found != e->attributeSet().end()) {
      std::vector<std::string> numbers;
      split(AttributeImpl::getString(found->second), " ", numbers);
      complete = true;
      for (const std::string& n : numbers) {
        QRNMeshVert* v = entry(s.vertices, textToInt(n));
        if (!v) {
          // One bad number makes the whole list worthless, so the vertices already added are taken
          // out again before the fallback fills it.
          e->meshVertices.clear();
          complete = false;
          break;
        }
        e->meshVertices.pushBack(v);
      }
    }
    if (complete)
      continue;
    // Without a usable list, an edge next to a suppressed node is not rebuilt from its wires: it
    // is noted here, and finishModelLoad deletes its mesh.
    if (markedSuppressed(e->firstNode) || markedSuppressed(e->lastNode))
      repair.push_back(e);
    else if (e->mesh && e->mesh->numWires > 0)
      e->fillMeshVertList();
  }
  return true;
}

bool QRNSkinReader::readModelVolumes(SkinScan& f, LoadState& s)
{
  if (s.current == 'V') {
    // The volume table reads its own letter, so the "V" already taken goes back first. Its loader
    // works on a stdio stream, which viaStream provides from the text in memory.
    f.unget(s.current);
    if (!f.viaStream([&](std::FILE* stream) {
          return skin->getVolumeTable().loadFromSkinFile(stream, skin, s.elementCount(), s.elementTable());
        }))
      ++s.faults;
  } else {
    // Every file ends with its volume table: this one was cut short (or
    // holds a record out of its place).
    ++s.faults;
  }

  return true;
}

// Deletes the meshes that could not be repaired, removes what was never built and reports the
// faults of all sections together. It returns true even with faults: the model is kept and the
// user is warned.
bool QRNSkinReader::finishModelLoad(SkinScan&, LoadState& s)
{
  const SkinModelVersion& version = *s.version;
  progressOfLoad(version, "Clean-up", 90);
  // Only edges that have wires count as a deletion. The meshes of the adjoining patches are
  // cleared before that of the edge itself.
  for (QRNEdge* e : s.repair) {
    if (!e->mesh || e->mesh->numWires == 0)
      continue;
    for (QRNPatch* p : SkinModelText::items(e->incPatches))
      skin->clearMesh(p, true);
    skin->clearMesh(e);
    ++s.deletedMeshes;
  }
  // Each object dropped because the file never gave it its geometry adds to the fault count.
  s.faults += SkinReaderDetail::dropUnbuilt(*skin, true);
  if (s.deletedMeshes)
    QRNSkin::Message("Warning! The file contains an error.\nSome meshes have been deleted.", QRNSkin::Error);
  if (s.faults > 0) {
    char text[160];
    std::snprintf(text, sizeof text,
                  "Warning! The File contains %d errors.\nThis may cause some data loss or, worse, a future crash!",
                  s.faults);
    QRNSkin::Message(text, QRNSkin::Error);
  }
  if (version.progress)
    QRNSkin::showProgress(100);
  return true;
}

// Fills nodes, edges, patches and solids with their geometry, in that order, and returns the first
// letter that belongs to none of them. Every record starts with the object's number; one that
// names no object counts as a fault and is still read, to stay in step with the file.
int QRNSkinReader::readGeometrySection(SkinScan& f, LoadState& s)
{
  const SkinModelVersion& version = *s.version;
  const long long size = s.size;
  const auto log = [&](const char* text, int progress) {
    if (version.progress) {
      QRNSkin::showLog(text);
      QRNSkin::showProgress(progress);
    }
  };
  const auto badLine = [&] {
    ++s.faults;
    f.skipLine();
  };
  AttributeImpl scratch;
  int c = next(f);

  log("Loading the Nodes", 5);
  int sub = 0, seen = 0;
  while (c == 'N') {
    int n = 0;
    char colon = 0, blank = 0, open = 0, a = 0, b = 0, close = 0;
    QRNReal3D p;
    // After the "N", a line such as "1: (0.5, 0, 2)" fills all ten: the number, three characters,
    // then three coordinates, each followed by one character.
    if (f.scan("%d%c%c%c%lf%c%lf%c%lf%c\n", &n, &colon, &blank, &open, &p.x, &a, &p.y, &b, &p.z, &close) !=
            10 ||
        !entry(s.nodes, n)) {
      badLine();
    } else {
      s.nodes[n - 1]->id = n;
      s.nodes[n - 1]->coord = p;
      skin->updateBoundingBoxWith(p);
    }
    // The display moves on at every tenth record only: records 0, 10 and 20 show 0, 1 and 2.
    if (seen++ % 10 == 0 && version.progress)
      QRNSkin::showProgress(sub++);
    c = next(f);
  }

  log("Loading the Edges", 15);
  while (c == 'E') {
    int n = 0;
    char colon = 0, keyword[64] = {};
    if (f.scan("%d%c\t%63s\n", &n, &colon, keyword) != 3) {
      badLine();
      c = next(f);
      continue;
    }
    // The curve is new and belongs to this function until an edge takes it; in the other branch it
    // is deleted, which does nothing for a null pointer. The keyword read above tells readGeometry
    // which kind to build.
    QRNLine* curve = f.viaStream([&](std::FILE* stream) { return QRNLine::readGeometry(stream, keyword, skin); });
    QRNEdge* e = entry(s.edges, n);
    // The first curve for an edge wins. A second record for the same number is a fault, its curve
    // is deleted and its attributes are dropped.
    if (e && !e->curve && curve) {
      e->id = n;
      e->curve = curve;
      skin->updateBoundingBoxWith(e->getBox());
      if (version.attributes)
        f.readAttributes(curve->attributeSet());
    } else {
      // A record the file's end cut short is a fault; an unknown curve is not.
      if (!e || curve || f.ended())
        ++s.faults;
      if (e)
        e->id = n;
      delete curve;
      scratch.clear();
      if (version.attributes)
        f.readAttributes(scratch);
    }
    c = next(f);
  }

  log("Loading the Patches", 20);
  // Boundary loops carry no patch number: they belong to the patch record read last. If that
  // record named no patch, or the patch has no surface, the loops are read and dropped.
  QRNPatch* last = nullptr;
  // Once a solid has been read, a "P" or "B" ends the section instead of starting another patch or
  // loop.
  bool solidsStarted = false;
  while ((version.solids && c == 'S') || (!solidsStarted && (c == 'P' || c == 'B'))) {
    if (c == 'B') {
      char colon = 0, kind[64] = {};
      int tracts = 0;
      // The line gives a kind and the number of loops, then the size of each loop: "int", 2, 4, 3
      // means two loops of four and three points, so seven point lines follow.
      bool good = f.scan("%c\t%63s", &colon, kind) == 2 && f.scan("\t%d", &tracts) == 1 &&
                  tracts >= 0 && tracts <= size;
      std::vector<int> sizes;
      // Each size may be as large as the file, so the sum is kept in 64 bits. It is checked
      // against the file's size before any point is read.
      long long total = 0;
      for (int t = 0; good && t < tracts; ++t) {
        int k = 0;
        good = f.scan("\t%d", &k) == 1 && k >= 0 && k <= size;
        sizes.push_back(k);
        total += k;
      }
      good = good && total <= size;
      f.scan("\n");
      std::vector<QRNReal2D> points;
      for (long long k = 0; good && k < total; ++k) {
        char open = 0, comma = 0, close = 0;
        QRNReal2D uv;
        good = f.scan("\t%c%lf%c%lf%c\n", &open, &uv.x, &comma, &uv.y, &close) == 5;
        points.push_back(uv);
      }
      if (!good)
        badLine();
      else if (last && last->surface)
        last->surface->insBoundaryLoop(sizes, points, std::strcmp(kind, "int") != 0);
      c = next(f);
      continue;
    }
    int n = 0;
    char colon = 0, keyword[64] = {};
    if (f.scan("%d%c\t%63s\n", &n, &colon, keyword) != 3) {
      badLine();
      c = next(f);
      continue;
    }
    if (c == 'P') {
      QRNSurface* surface =
          f.viaStream([&](std::FILE* stream) { return QRNSurface::readGeometry(stream, keyword, skin); });
      QRNPatch* p = entry(s.patches, n);
      last = p;
      // As with curves, the first surface for a patch wins. A keyword that gives no surface is no
      // fault, unless the text ended there.
      if (p && !p->surface && surface) {
        p->fileIndex = n;
        p->surface = surface;
        if (version.attributes)
          f.readAttributes(surface->attributeSet());
      } else {
        if (!p || surface || f.ended())
          ++s.faults;
        delete surface;
        scratch.clear();
        if (version.attributes)
          f.readAttributes(scratch);
      }
    } else {
      solidsStarted = true;
      QRNSolid* geometry =
          f.viaStream([&](std::FILE* stream) { return QRNSolid::readGeometry(stream, keyword, skin); });
      QRNSkinSolid* solid = entry(s.solids, n);
      // Stricter than for curves and surfaces: here geometry that could not be built is a fault
      // too. Solids appear only in versions that have them, and their attributes are read without
      // asking the version.
      if (solid && geometry && !solid->getSolid()) {
        solid->setSolid(geometry);
        f.readAttributes(geometry->attributeSet());
      } else {
        ++s.faults;
        delete geometry;
        scratch.clear();
        f.readAttributes(scratch);
      }
    }
    c = next(f);
  }
  return c;
}

// Reads the references to equipment models: the placement, the pairs of group numbers and the
// attributes, among them the model's path. The equipment is loaded into a skin that lives only for
// this record; a failed load adds a fault, and the reference is made all the same.
bool QRNSkinReader::readModelMeshRefs(SkinScan& f, LoadState& s)
{
  int& c = s.current;
  AttributeImpl scratch;
  while (c == 'M') {
    QRNSkin equipment;
    next(f);
    char sep[10] = {};
    double v[6] = {};
    // Ten single characters and six numbers make sixteen conversions. The first three numbers
    // become the origin and the last three go to the rotation.
    const int read = f.scan("%c%c%lf%c%lf%c%lf%c%c%c%lf%c%lf%c%lf%c\n", &sep[0], &sep[1], &v[0], &sep[2],
                                 &v[1], &sep[3], &v[2], &sep[4], &sep[5], &sep[6], &v[3], &sep[7], &v[4], &sep[8],
                                 &v[5], &sep[9]);
    int pairs = 0;
    if (read != 16 || f.scan("\t%d\n", &pairs) != 1 || pairs < 0) {
      ++s.faults;
      f.skipLine();
      c = next(f);
      continue;
    }
    std::map<int, int> groups;
    for (int k = 0; k < pairs; ++k) {
      int a = 0, b = 0;
      char comma = 0;
      if (f.scan("\t%d%c%d\n", &a, &comma, &b) != 3) {
        ++s.faults;
        break;
      }
      // A pair "3,12" maps group 3 to 12. emplace keeps the first pair if the same left number
      // comes again.
      groups.emplace(a, b);
    }
    scratch.clear();
    f.readAttributes(scratch);
    std::string model;
    const auto found = scratch.find("EQUIPMENT_MODEL_PATH");
    if (found != scratch.end())
      model = AttributeImpl::getString(found->second);
    // Added before the first character is tested, so the string is not empty there. A relative
    // "wheel" in folder "/m/" becomes "/m/wheel.srf", while a path with a leading slash is used as
    // it stands.
    model += ".srf";
    if (model[0] != '/')
      model = s.folder + model;
    // A missing equipment model keeps its reference: the user sees the fault.
    if (!equipment.loadMeshSRF(model.c_str(), 'M', false, false))
      ++s.faults;
    auto* ref = new LoadedMeshRef(skin);
    ref->groupMap = groups;
    ref->setOrigin(QRNReal3D(v[0], v[1], v[2]));
    ref->setRotationMatrix(v[3], v[4], v[5]);
    ref->attributeSet() = scratch;
    skin->insMeshRef(ref);
    c = next(f);
  }
  return true;
}

bool QRNSkinReader::mapModelPortsAndLoads(SkinScan&, LoadState& s)
{
  const SkinModelVersion& version = *s.version;
  try {
    mapPortsAndLoad(s.elementTable(), s.elementCount(), s.wireTable(), s.wireCount());
  } catch (const MappingError&) {
    // Versions with guarded mapping give up all ports and loads and go on with the rest of the
    // model. For the others the error travels on to loadSkinModelFile, which reports it and ends
    // the load.
    if (!version.guardedMapping)
      throw;
    skin->getPortList().clear();
    skin->getLoadList().clear();
  }
  return true;
}

// Each "A" record replaces the skin's section of the same name as a whole, so no old key survives.
// A record without a name is read and dropped.
bool QRNSkinReader::readModelNamedSections(SkinScan& f, LoadState& s)
{
  int& c = s.current;
  AttributeImpl scratch;
  const SkinModelVersion& version = *s.version;
  auto& sections = skin->getAttributeSections();
  while (c == 'A') {
    next(f);
    const std::string name = f.boundedLine(4096);
    scratch.clear();
    f.readAttributes(scratch);
    if (!name.empty()) {
      std::map<std::string, std::string>& section = sections[name];
      section.clear();
      for (const auto& entry : scratch)
        section[entry.first] = AttributeImpl::getString(entry.second);
    }
    c = next(f);
  }
  const auto vertexSection = sections.find("VERTEX");
  // VERTEX is a table of mesh vertices in text form: SIZE gives the count, and the entries "0",
  // "1" and so on hold a vertex number followed by element numbers. "17 4 5" is vertex 17 with
  // elements 4 and 5.
  if (version.links && vertexSection != sections.end()) {
    std::map<std::string, std::string>& entries = vertexSection->second;
    const int n = textToInt(entries["SIZE"]);
    const int most = static_cast<int>(entries.size());
    // Also bounded by the number of entries, so a huge SIZE cannot keep the loop running.
    for (int i = 0; i < n && i < most; ++i) {
      const auto found = entries.find(std::to_string(i));
      if (found == entries.end())
        continue;
      std::vector<std::string> numbers;
      // Only the first line counts, up to 1023 characters. Without a line end find gives npos, and
      // the minimum is then 1023.
      split(found->second.substr(0, std::min<std::size_t>(found->second.find('\n'), 1023)), " ", numbers);
      QRNMeshVert* v = numbers.empty() ? nullptr : entry(s.vertices, textToInt(numbers[0]));
      if (!v) {
        ++s.faults;
        continue;
      }
      auto* vertex = new QRNMeshVertex(skin, v, 0);
      for (std::size_t k = 1; k < numbers.size(); ++k) {
        const int e = textToInt(numbers[k]);
        // The element's number is stored, not a pointer, and only after it has been found to name
        // an element.
        if (entry(s.elements, e))
          vertex->values.insert(e);
        else
          ++s.faults;
      }
      skin->getMeshVertexes().push_back(vertex);
    }
    // The text has been turned into objects, so it must not stay in the skin as an ordinary
    // section as well.
    sections.erase(vertexSection);
  }

  return true;
}

// Every record starts with "L" and a second letter: "P" for a port, "L" for a load, "N" for a
// network. Other kinds lose one line and the loop goes on. Ports and loads are found by name and
// made when missing, so a record can complete an item the skin already has.
bool QRNSkinReader::readModelRecords(SkinScan& f, LoadState& s)
{
  int& c = s.current;
  const SkinModelVersion& version = *s.version;
  while (c == 'L') {
    const int kind = next(f);
    if (kind == 'P') {
      const std::string name = recordName(f);
      std::vector<QRNPort>& ports = skin->getPortList();
      std::size_t at = 0;
      while (at < ports.size() && ports[at].name != name)
        ++at;
      if (at == ports.size())
        ports.push_back(SkinModelText::portNamed(name));
      const bool defined = ports[at].defined;
      // Lines that start with a tab belong to this port. The first other character ends the record
      // and is the next value of c.
      while ((c = next(f)) == '\t') {
        const int letter = next(f);
        const std::vector<std::string> w = wordsOf(f.boundedLine(4096));
        // Older files name no network place and keep the connected flag.
        if (!version.fullModelRecords && letter == 'N')
          continue;
        const bool connected = ports[at].connected;
        placeItem(ports[at], letter, w, defined, true, s.edges, s.patches, s.faults);
        if (!version.fullModelRecords)
          ports[at].connected = connected;
      }
    } else if (kind == 'L') {
      const std::string name = recordName(f);
      std::vector<QRNLoad>& loads = skin->getLoadList();
      std::size_t at = 0;
      while (at < loads.size() && loads[at].name != name)
        ++at;
      if (at == loads.size()) {
        QRNLoad load;
        load.name = name;
        load.kind = 0;
        loads.push_back(load);
      }
      const bool defined = loads[at].defined;
      // Value lines are taken only for the load at the end of the list, which is where a newly
      // made one stands. For a load further up, the place lines still apply but the values are
      // passed over.
      const bool lastOne = at + 1 == loads.size();
      while ((c = next(f)) == '\t') {
        const int letter = next(f);
        const std::string rest = f.boundedLine(4096);
        std::vector<std::string> w = wordsOf(rest);
        QRNLoad& load = loads[at];
        if (!version.fullModelRecords && letter == 'N')
          continue;
        if (placeItem(load, letter, w, defined, false, s.edges, s.patches, s.faults)) {
          continue;
        } else if (letter != EOF && lastOne) {
          // The first letter was read separately to try the place lines, so it is put back in
          // front: "R" and "LCs 50 0 0" give the word "RLCs" and its three numbers.
          w = wordsOf(std::string(1, static_cast<char>(letter)) + rest);
          if (w.empty())
            continue;
          const std::string& v = w[0];
          const auto number = [&](std::size_t k) { return textToDouble(w[k]); };
          if ((v == "RLCs" || v == "RLCp") && w.size() >= 4) {
            load.valueType = v == "RLCs" ? 0 : 1;
            load.values[0] = number(1);
            load.values[1] = number(2);
            load.values[2] = number(3);
          } else if ((v == "Z" || v == "Y") && w.size() >= 3) {
            load.valueType = v == "Z" ? 2 : 3;
            load.values[3] = number(1);
            load.values[4] = number(2);
          } else if ((v == "R" || v == "L" || v == "C") && w.size() >= 2) {
            // The letter picks both the slot and the type: "C 2e-12" gives k = 2, so the value
            // goes to values[2] and the type is 6. The series and parallel forms use types 0 and 1
            // with the same slots; "Z" and "Y" use 2 and 3 with slots 3 and 4.
            const int k = v == "R" ? 0 : v == "L" ? 1 : 2;
            load.valueType = 4 + k;
            load.values[k] = number(1);
          } else if (version.fullModelRecords && (v == "ext1" || v == "EXT1" || v == "ext2" || v == "EXT2") && w.size() >= 2) {
            load.valueType = v.back() == '1' ? 101 : 102;
            load.label = w[1];
          }
        }
      }
    } else if (kind == 'N') {
      const std::string name = recordName(f);
      int ports = 0;
      char word[64] = {};
      // The number of ports is limited before the network is made, because it decides how many
      // ports the network holds.
      if (f.scan("%d %63s\n", &ports, word) != 2 || ports < 0 || ports > QRNNetwork::kMostPorts) {
        ++s.faults;
        c = next(f);
        continue;
      }
      const int type = next(f);
      if (type == 'B') {
        next(f);
        next(f);
        QRNNetwork network(name, ports, false, true);
        network.setSkin(skin);
        int floating = 0;
        char w1[64] = {}, w2[64] = {}, w3[64] = {};
        // No more floating ports than ports are accepted. Positions count from 0; one outside the
        // range is a fault, but the reading goes on.
        bool good = f.scan("%d %63s %63s\n", &floating, w1, w2) == 3 && floating >= 0 && floating <= ports;
        for (int k = 0; good && k < floating; ++k) {
          int position = 0;
          good = f.scan("%d ", &position) == 1;
          if (good && position >= 0 && position < static_cast<int>(network.ports.size()))
            network.ports[position].floating = true;
          else
            ++s.faults;
        }
        int rows = 0, columns = 0;
        // The product is formed in 64 bits, since two large ints could overflow, and it may not
        // exceed the file's size.
        good = good && f.scan("%d %d %63s %63s %63s\n", &rows, &columns, w1, w2, w3) == 5 && rows >= 0 &&
               columns >= 0 && static_cast<long long>(rows) * columns <= s.size;
        for (int i = 0; good && i < rows; ++i)
          for (int j = 0; good && j < columns; ++j) {
            int r = 0, k = 0;
            char tab = 0;
            QRNNetwork::Record record{};
            good = f.scan("%d %d", &r, &k) == 2 && f.scan("%c", &tab) == 1 &&
                   f.scan("%lf %lf %lf %lf\n", &record[0], &record[1], &record[2], &record[3]) == 4;
            // The record is stored under its place in the two loops; the row and column numbers on
            // its line are read only to get past them.
            if (good)
              network.matrix[{i, j}] = record;
          }
        if (!good)
          ++s.faults;
        // The port lines end the network record, so the reader of these lines also returns the
        // letter that follows. The version decides which of the two readers is used.
        c = version.fullModelRecords
                ? loadNetworkPorts(f, static_cast<char>(c), network, s.wireTable(), s.wireCount(), false, s.faults)
                : loadNetworkPortsInOrder(f, network, s.wireTable(), s.wireCount(), false, s.faults);
        skin->getNetworkList().push_back(network);
      } else if (type == 'T') {
        next(f);
        next(f);
        const int state = next(f);
        // "C" sets the flag passed to the constructor. "F" leaves it false, and so does any other
        // letter, which also counts as a fault.
        if (state != 'C' && state != 'F')
          ++s.faults;
        QRNNetwork network(name, ports, state == 'C', false);
        network.setSkin(skin);
        next(f);
        if (next(f) != 'Z')
          ++s.faults;
        f.scan("%lf %lf", &network.lineAdmittance[0], &network.lineAdmittance[1]);
        next(f);
        if (next(f) != 'V')
          ++s.faults;
        f.scan("%lf", &network.lineFactor);
        next(f);
        c = version.fullModelRecords
                ? loadNetworkPorts(f, static_cast<char>(c), network, s.wireTable(), s.wireCount(), true, s.faults)
                : loadNetworkPortsInOrder(f, network, s.wireTable(), s.wireCount(), true, s.faults);
        skin->getNetworkList().push_back(network);
      } else {
        // The letter is no network type: the network is dropped, and the loop goes on with that
        // letter as if it began a record.
        c = type;
        continue;
      }
      std::vector<QRNNetwork>& list = skin->getNetworkList();
      // Keeps network names unique. The new network is last and is left out of the search; if an
      // older one has its name, the new one takes that place and the last entry is removed. A, B,
      // A becomes A, B with the newer A in front.
      for (std::size_t k = 0; k + 1 < list.size(); ++k)
        if (list[k].name == name) {
          list[k] = list.back();
          list.pop_back();
          break;
        }
    } else {
      f.skipLine();
      c = next(f);
    }
  }
  return true;
}

// Reads the "P" lines that tie each port of a network to a wire, a port or a load, and returns the
// first letter that is not a "P". withLengths says that each line also carries a length.
char QRNSkinReader::loadNetworkPorts(SkinScan& f, char, QRNNetwork& network, QRNMeshWire** wires, int wireCount,
                                     bool withLengths, int& faults)
{
  int c = next(f);
  while (c == 'P') {
    next(f);
    int i = 0;
    double length = 0;
    if (f.scan("%d", &i) != 1) {
      ++faults;
      f.skipLine();
      c = next(f);
      continue;
    }
    next(f);
    if (withLengths) {
      next(f);
      if (f.scan("%lf", &length) != 1)
        ++faults;
      next(f);
    }
    // The rest of a line with a port number out of range is still read, but nothing is stored or
    // connected.
    const bool valid = i >= 0 && i < static_cast<int>(network.ports.size());
    if (!valid)
      ++faults;
    else if (withLengths)
      network.ports[i].lenght = length;
    const int letter = next(f);
    if (letter == 'W') {
      next(f);
      int w = 0, end = 0;
      char blanks[3] = {};
      if (f.scan("%d%c%c%c%d", &w, &blanks[0], &blanks[1], &blanks[2], &end) != 5) {
        ++faults;
      } else if (w < 1 || w > wireCount) {
        // Wires are numbered from 1 in the file, hence the range test and the index w - 1.
        ++faults;
      } else if (valid) {
        network.connectPort(i, wires[w - 1], end);
      }
    } else if (letter == 'P' || letter == 'L') {
      // The name is limited to 1023 characters and the terminator. It may be a port or load the
      // skin does not know yet: namedItem then makes an empty one, so that the connection has
      // something to refer to.
      next(f);
      char name[1024] = {};
      if (f.scan("%1023s", name) != 1) {
        ++faults;
      } else if (valid && letter == 'P') {
        network.connectPort(i, &namedItem<QRNPort>(
                                   name, [&](const char* n) -> QRNPort& { return skin->getPort(n); },
                                   [&](const QRNPort& item) { skin->insPort(item, false); }));
      } else if (valid) {
        network.connectPort(i, &namedItem<QRNLoad>(
                                   name, [&](const char* n) -> QRNLoad& { return skin->getLoad(n); },
                                   [&](const QRNLoad& item) { skin->insLoad(item, false); }));
      }
    }
    // Drops whatever is left of the line, so that every branch above, including the faulty ones,
    // goes on at the start of the next.
    f.skipLine();
    c = next(f);
  }
  return static_cast<char>(c);
}
