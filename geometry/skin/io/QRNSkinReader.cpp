#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinReader.h>

#include <initializer_list>
#include <string>

namespace {

std::string& lastRecord()
{
  static std::string text;
  return text;
}

std::string text(const char* s)
{
  return s ? s : "";
}

std::string flag(bool b)
{
  return b ? "1" : "0";
}

bool notAvailable(std::initializer_list<std::string> call)
{
  std::string joined;
  for (const std::string& part : call) {
    if (!joined.empty())
      joined += '|';
    joined += part;
  }
  lastRecord() = joined;
  QRNSkin::Message("Not available in this build.", QRNSkin::Notice);
  return false;
}

}  // namespace

QRNSkinReader::QRNSkinReader(QRNSkin* owner) : skin(owner) {}

QRNSkinReader::~QRNSkinReader() = default;

const std::string& QRNSkinReader::lastCall()
{
  return lastRecord();
}

bool QRNSkinReader::loadMeshNASTRAN(const char* path, char solverLetter, double value)
{
  return notAvailable({"loadMeshNASTRAN", text(path), std::string(1, solverLetter), std::to_string(value)});
}

bool QRNSkinReader::saveMeshNASTRAN(const char* path)
{
  return notAvailable({"saveMeshNASTRAN", text(path)});
}

bool QRNSkinReader::loadMeshGiD(const char* path, char solverLetter, double value)
{
  return notAvailable({"loadMeshGiD", text(path), std::string(1, solverLetter), std::to_string(value)});
}

bool QRNSkinReader::loadMeshSRF(const char* path, char solverLetter, std::map<int, QRNMeshElem*>&,
                                std::map<int, QRNMeshWire*>&, bool first, bool second)
{
  return notAvailable({"loadMeshSRF", text(path), std::string(1, solverLetter), flag(first), flag(second)});
}

bool QRNSkinReader::loadMeshSGM(const char* path, std::map<int, QRNMeshWire*>&, bool value)
{
  return notAvailable({"loadMeshSGM", text(path), flag(value)});
}

bool QRNSkinReader::saveMeshSRF(const char* path, char solverLetter, const char* name, bool first, bool second)
{
  return notAvailable({"saveMeshSRF", text(path), std::string(1, solverLetter), text(name), flag(first), flag(second)});
}

bool QRNSkinReader::saveMeshSGM(const char* path, const char* name, bool first, bool second)
{
  return notAvailable({"saveMeshSGM", text(path), text(name), flag(first), flag(second)});
}

bool QRNSkinReader::saveAFLFile(const char* path, const char* name, const char* flags, bool first, bool second)
{
  return notAvailable({"saveAFLFile", text(path), text(name), text(flags), flag(first), flag(second)});
}

bool QRNSkinReader::savePTSFile(const char* path, const char* name)
{
  return notAvailable({"savePTSFile", text(path), text(name)});
}

bool QRNSkinReader::saveLDSFile(const char* path, const char* name)
{
  return notAvailable({"saveLDSFile", text(path), text(name)});
}

bool QRNSkinReader::saveEquipmentEFLFile(const char* path)
{
  return notAvailable({"saveEquipmentEFLFile", text(path)});
}

bool QRNSkinReader::loadOldModel(const char* path)
{
  return notAvailable({"loadOldModel", text(path)});
}

bool QRNIgesReader::readIgesModel(const char* path, QRNSkin*)
{
  return notAvailable({"readIgesModel", text(path)});
}
