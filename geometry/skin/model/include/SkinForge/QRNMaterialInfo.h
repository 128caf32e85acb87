#pragma once
// The material of a volume: name and type, "Free Space" by default.

#include <SkinForge/SkinForgeExport.h>

#include <cstdio>
#include <string>

class SKINFORGE_EXPORT QRNMaterialInfo
{
public:
  static const std::string freeSpaceMaterial;

  QRNMaterialInfo() : name(freeSpaceMaterial), type(freeSpaceMaterial) {}
  QRNMaterialInfo(const std::string& n, const std::string& t) : name(n), type(t) {}

  // "M\n", the name line, the type line.
  void saveOnSkinFile(std::FILE* file) const;
  // Past the rest of the marker's line, the name and type lines (any
  // length, line feeds at either end dropped); false at the end of the file.
  bool loadFromSkinFile(std::FILE* file);

  std::string name;
  std::string type;
};
