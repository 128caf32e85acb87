#pragma once
// The skin's file formats, one registration record each (in the format's own
// file under io/), in one list: the reader's load and save members, the fuzz
// targets and the tests find a format here by name, extension or first
// bytes. A read or write answers a report saying whether it succeeded and,
// when not, what failed and where; the reader's bool members answer its
// success and hand its text to the host's message callback.

#include <Basics/FormatRegistry.h>
#include <SkinForge/SkinForgeExport.h>

#include <functional>
#include <map>
#include <string>

class QRNMeshElem;
class QRNMeshWire;
class QRNSkinReader;

struct SkinReadReport
{
  enum Code : int
  {
    Ok = 0,
    // The file cannot be opened or read.
    NotOpened,
    // The bytes are not of the format (no signature, no record of it).
    NotThisFormat,
    // A record breaks the format or names what is not there.
    Damaged,
    // The file declares more than its bytes can back.
    OverBudget,
    // The file was read but nothing could be made of it (the skin refused it).
    Refused,
    // A save could not write the file whole.
    NotWritten,
  };
  Code code = Ok;
  // Where the fault lies: "line 12", "record 3", "offset 84"; empty when
  // it has no place in the file.
  std::string where;
  // The whole text for the user: "<format>: <what> at <where> of <path>".
  std::string message;

  bool ok() const { return code == Ok; }
};

// What a call adds to besides the file: the group of a mesh import, the
// solver letter and scale of the solvers' formats, the number maps and flags
// of the solver records (SRF, SGM), the model name a solver file carries.
struct SkinFormatOptions
{
  int groupId = 1;
  char solverLetter = ' ';
  double scale = 1.0;
  std::map<int, QRNMeshElem*>* elements = nullptr;
  std::map<int, QRNMeshWire*>* wires = nullptr;
  bool first = false;
  bool second = false;
  std::string name;
};

using SkinFormatRead =
    std::function<SkinReadReport(QRNSkinReader& reader, const std::string& path, const SkinFormatOptions& options)>;
using SkinFormatWrite = SkinFormatRead;
using SkinFormatRecord = QRN::FormatRecord<QRNSkinReader, SkinFormatRead, SkinFormatWrite>;
using SkinFormatRegistry = QRN::FormatRegistry<QRNSkinReader, SkinFormatRead, SkinFormatWrite>;

enum SkinFormatCapability : unsigned
{
  // Reads triangles and quadrilaterals into a group's free mesh.
  SkinFormatMeshImport = QRN::FormatOwnCapability,
  // Reads patches, edges and nodes (a CAD model).
  SkinFormatModelImport = QRN::FormatOwnCapability << 1,
};

// Every format of the skin, in registration order (strong signatures first,
// so that the weaker ones decide only what the others leave).
SKINFORGE_EXPORT const SkinFormatRegistry& skinFormats();
