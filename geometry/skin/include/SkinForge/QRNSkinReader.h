#pragma once
// The skin's file readers and writers. Each operation returns true on
// success and tells the user of its own failures through the skin's message
// callback. The formats are not part of this build: every operation notes
// its call (lastCall), reports "Not available in this build." (a notice)
// and returns false.

#include <SkinForge/SkinForgeExport.h>

#include <map>
#include <string>

class QRNMeshElem;
class QRNMeshWire;
class QRNSkin;

class SKINFORGE_EXPORT QRNSkinReader
{
public:
  explicit QRNSkinReader(QRNSkin* skin);
  // Copies share the skin and copy the name map.
  QRNSkinReader(const QRNSkinReader& other) = default;
  QRNSkinReader& operator=(const QRNSkinReader& other) = default;
  ~QRNSkinReader();

  bool loadMeshNASTRAN(const char* path, char solverLetter, double value);
  bool saveMeshNASTRAN(const char* path);
  bool loadMeshGiD(const char* path, char solverLetter, double value);
  bool loadMeshSRF(const char* path, char solverLetter, std::map<int, QRNMeshElem*>& elements,
                   std::map<int, QRNMeshWire*>& wires, bool first, bool second);
  bool loadMeshSGM(const char* path, std::map<int, QRNMeshWire*>& wires, bool flag);
  bool saveMeshSRF(const char* path, char solverLetter, const char* name, bool first, bool second);
  bool saveMeshSGM(const char* path, const char* name, bool first, bool second);
  bool saveAFLFile(const char* path, const char* name, const char* flags, bool first, bool second);
  bool savePTSFile(const char* path, const char* name);
  bool saveLDSFile(const char* path, const char* name);
  bool saveEquipmentEFLFile(const char* path);
  bool loadOldModel(const char* path);

  QRNSkin* getSkin() const { return skin; }
  // The last operation asked of any reader: its name and arguments joined
  // by '|' (flags as 1 or 0, letters as themselves).
  static const std::string& lastCall();

private:
  QRNSkin* skin;
  std::map<std::string, std::string> names;
};

// The IGES model reader; as above, not part of this build.
class SKINFORGE_EXPORT QRNIgesReader
{
public:
  QRNIgesReader() = default;
  ~QRNIgesReader() = default;

  bool readIgesModel(const char* path, QRNSkin* skin);
};
