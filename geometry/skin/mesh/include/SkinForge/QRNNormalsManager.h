#pragma once
// Element orientation from the rebuilt volumes: outer boundaries turned to
// face out of their component, and the elements between enclosed regions.

#include <SkinForge/SkinForgeExport.h>

#include <vector>

class QRNMeshElem;
class QRNSkin;

class SKINFORGE_EXPORT QRNNormalsManager
{
public:
  // False (with a notice) when the volumes cannot be rebuilt; the ground
  // flag is as it was on every path out.
  static bool alignNormals(QRNSkin* skin);
  // Appends each element between two enclosed regions once per such side.
  static bool getInternalElements(QRNSkin* skin, std::vector<QRNMeshElem*>& out);
};
