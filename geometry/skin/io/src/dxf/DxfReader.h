#pragma once
// The reading state of one DXF import: the input as group code / value
// pairs (lines read whole, "\r" line ends and padded codes accepted) and the
// block table, which owns its skins.

#include "../ReadBudget.h"

#include <SurfKit/QRNMatrix3D.h>
#include <SurfKit/QRNReal3D.h>

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

class QRNPatch;
class QRNSkin;

// One entity record: its name and its groups up to the next code 0.
struct DxfRecord
{
  std::string name;
  long line = 0;  // of the name
  std::vector<std::pair<int, std::string>> groups;
};

class DXFReader
{
public:
  // The file's bytes, which must outlive the reader; their size bounds what
  // its block inserts may make. `valuesChecked`: every value of a numeric
  // group was read as a number before (by a reader's parsesWhole).
  DXFReader(const char* text, std::size_t size, bool valuesChecked = false)
      : at(text), end(text + size), valuesChecked(valuesChecked), begin(text), budget(static_cast<long long>(size))
  {
  }
  ~DXFReader();
  DXFReader(const DXFReader&) = delete;
  DXFReader& operator=(const DXFReader&) = delete;

  // The whole file into the skin; false with a message when a line could
  // not be read (what was read stays).
  bool readFile(QRNSkin* skin, int group);
  // Every pair of the input read through; false (with the message of the
  // failure) at a line that cannot be read.
  bool parsesWhole();
  // Entity records into the target up to ENDSEC, ENDBLK or the end.
  bool readEntities(QRNSkin* target, int group);
  // The block table takes the skin (replacing an entry of that name).
  void addBlock(const std::string& name, QRNSkin* skin);

  // The usable fields of each kind's record; false when unusable.
  struct Fields;
  static bool read3DFace(const DxfRecord& r, Fields& f);
  static bool readSolid(const DxfRecord& r, Fields& f);
  static bool readArc(const DxfRecord& r, Fields& f);
  static bool readCircle(const DxfRecord& r, Fields& f);
  static bool readEllipse(const DxfRecord& r, Fields& f);
  static bool readLine(const DxfRecord& r, Fields& f);
  static bool readPoint(const DxfRecord& r, Fields& f);
  static bool readLwPolyline(const DxfRecord& r, Fields& f);
  static bool readSpline(const DxfRecord& r, Fields& f);
  static bool readInsert(const DxfRecord& r, Fields& f);
  // POLYLINE reads its VERTEX records and SEQEND from the input.
  bool readPolyline(const DxfRecord& r, Fields& f);
  static bool readVertex(const DxfRecord& r, Fields& f);

  // A prism: the outline, its copy moved by height·direction and the sides.
  void extrudeOutline(const std::vector<QRNReal3D>& outline, double height, const QRNReal3D& direction,
                      QRNSkin* target, int group);

private:
  // The next pair; false at the end or on an unreadable line (`failed`).
  bool next(int& code, std::string& value);
  // The same with the value's text in place (valid until the next read).
  bool next(int& code, const char*& value, const char*& valueEnd);
  void pushBack(int code, const std::string& value);
  // The next line without its line end.
  bool lineText(const char*& begin, const char*& stop);
  // The record after its name up to the next code 0 (pushed back).
  bool readRecord(DxfRecord& record);
  void build(const DxfRecord& record, Fields& f, QRNSkin* target, int group);
  // False when the knots and points make no curve.
  static bool spline(Fields& f, QRNSkin* target, int group);
  void fail(const std::string& why);
  // A record not read: traced with its line and why, counted by kind
  // unless counted already.
  void skip(const DxfRecord& record, const std::string& why, bool count = true);
  // The count of what was not read, and of the faces that made no patch of
  // their own, as one message each to the host.
  void reportSkipped() const;
  // One face as a planar patch of the target, counted when the skin keeps
  // no patch of its own for it: one within the tolerance of a patch read
  // before (two coincident walls become one patch), or one the tolerance
  // leaves no surface (corners within it of each other or of a line).
  void face(QRNSkin* target, const std::vector<QRNReal3D>& corners, int group);
  // The copies of an INSERT; refused (with its line) for a block being
  // defined or copies past the budget.
  void insert(const DxfRecord& record, Fields& f, QRNSkin* target);
  // What the import left out of the drawing, found by reading the file
  // again once it is done: entities outside the ENTITIES section and every
  // block (each skipped with its line) and the blocks with entities that no
  // INSERT names (named with their lines in one message).
  void reportOutside();
  // see(record) for each record of the input up to ENDSEC, ENDBLK or the
  // end (left to be read); false at a line that cannot be read.
  template <typename F>
  bool scanEntities(F see);

  const char* at;   // the next line
  const char* end;
  bool valuesChecked;
  long lineNumber = 0;
  bool failed = false;
  bool havePending = false;
  int pendingCode = 0;
  std::string pendingValue;
  const char* begin;  // of the input
  std::map<std::string, std::unique_ptr<QRNSkin>> blocks;
  // The base point of each block, which its inserts put at their point.
  std::map<std::string, QRNReal3D> blockBase;
  // The blocks being defined, innermost last: an insert of one of them
  // would copy a block into itself.
  std::vector<std::string> defining;
  // Entities that inserts may still make.
  ReadBudget budget;
  std::map<std::string, int> notRead;
  // The patches faces were given (and those the skin held before), the
  // faces that shared one and those that made none.
  std::unordered_set<const QRNPatch*> facePatches;
  long long facesShared = 0;
  long long facesUnmade = 0;
  double tolerance = 0.0;
};
