// The skin's file operations, each wrapping one reader call.

#include <SkinForge/QRNNetwork.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinReader.h>

#include <map>

// The reader is a temporary bound to this skin, so it lives for this one call and nothing of it
// carries over to the next.
bool QRNSkin::loadMeshNASTRAN(const char* path, char solverLetter, double value)
{
  return QRNSkinReader(this).loadMeshNASTRAN(path, solverLetter, value);
}

bool QRNSkin::saveMeshNASTRAN(const char* path)
{
  return QRNSkinReader(this).saveMeshNASTRAN(path);
}

bool QRNSkin::loadMeshGiD(const char* path, char solverLetter, double value)
{
  return QRNSkinReader(this).loadMeshGiD(path, solverLetter, value);
}

bool QRNSkin::loadMeshSRF(const char* path, char solverLetter, std::map<int, QRNMeshElem*>& elements,
                          std::map<int, QRNMeshWire*>& wires, bool first, bool second)
{
  return QRNSkinReader(this).loadMeshSRF(path, solverLetter, elements, wires, first, second);
}

// For callers that don't need the number maps. They hold plain pointers, so their destruction on
// return deletes no element or wire. A caller that wants to look things up afterwards passes its
// own maps to the longer overload.
bool QRNSkin::loadMeshSRF(const char* path, char solverLetter, bool first, bool second)
{
  std::map<int, QRNMeshElem*> elements;
  std::map<int, QRNMeshWire*> wires;
  return loadMeshSRF(path, solverLetter, elements, wires, first, second);
}

bool QRNSkin::loadMeshSGM(const char* path, std::map<int, QRNMeshWire*>& wires, bool flag)
{
  return QRNSkinReader(this).loadMeshSGM(path, wires, flag);
}

// As with the short SRF load, the map is dropped on return without deleting the wires it points
// to.
bool QRNSkin::loadMeshSGM(const char* path, bool flag)
{
  std::map<int, QRNMeshWire*> wires;
  return loadMeshSGM(path, wires, flag);
}

bool QRNSkin::saveMeshSRF(const char* path, char solverLetter)
{
  return QRNSkinReader(this).saveMeshSRF(path, solverLetter, "", true, false);
}

bool QRNSkin::saveMeshSGM(const char* path)
{
  // The fixed arguments are an empty name, volumes on and harness wires off, so wires of edges
  // carrying the harness attribute are left out.
  return QRNSkinReader(this).saveMeshSGM(path, "", true, false);
}

bool QRNSkin::saveAFLFile(const char* path, const char* name, const char* flags, bool first, bool second)
{
  return QRNSkinReader(this).saveAFLFile(path, name, flags, first, second);
}

// Packs the first five switches into a string of Y and N, one letter per switch in order: true,
// false, true, false, false gives "YNYNN". The last two go on as the plain bools.
bool QRNSkin::saveAFLFile(const char* path, const char* name, bool f1, bool f2, bool f3, bool f4, bool f5, bool f6,
                          bool f7)
{
  const bool chosen[5] = {f1, f2, f3, f4, f5};
  char flags[6];
  for (int k = 0; k < 5; ++k)
    flags[k] = chosen[k] ? 'Y' : 'N';
  // The sixth character ends the string, which the other overload takes as a C string.
  flags[5] = '\0';
  return saveAFLFile(path, name, flags, f6, f7);
}

bool QRNSkin::savePTSFile(const char* path, const char* name)
{
  return QRNSkinReader(this).savePTSFile(path, name);
}

bool QRNSkin::saveLDSFile(const char* path, const char* name)
{
  return QRNSkinReader(this).saveLDSFile(path, name);
}

bool QRNSkin::saveEFLFile(const char* path)
{
  return QRNSkinReader(this).saveEquipmentEFLFile(path);
}

bool QRNSkin::loadOldModel(const char* path)
{
  QRNSkinReader reader(this);
  return reader.loadOldModel(path);
}

bool QRNSkin::saveNTWFile(const char* path)
{
  // The network call answers with a number, where zero means success.
  return QRNNetwork::makeNTWfile(path, this) == 0;
}

bool QRNSkin::loadIGESModel(const char* path)
{
  return QRNSkinReader(this).loadIGESModel(path);
}

bool QRNSkin::loadSkinModel(const char* path)
{
  // Must be asked before the load, because afterwards the skin holds what the file brought and the
  // answer would be lost to applyLoadedModel.
  const bool wasEmpty = isEmptyForModelLoad();
  // A failed load returns here, so applyLoadedModel runs after a successful one and not otherwise.
  if (!QRNSkinReader(this).loadSkinModel(path))
    return false;
  applyLoadedModel(wasEmpty);
  return true;
}

bool QRNSkin::saveSkinModel(const char* path, bool)
{
  // Has to come before the writer, which saves the sections as it finds them.
  prepareModelSectionsForSave();
  return QRNSkinReader(this).saveSkinModel(path);
}

