#pragma once
// The plug-in mesh record: the whole mesh, its groups, macro groups and wire
// ports as flat arrays, and back. What each answers is told at the skin's
// members of the same names.

#include <SkinForge/QRNSkin.h>

class SkinPluginMesh
{
public:
  explicit SkinPluginMesh(QRNSkin& skin);

  bool savePluginMesh(QRNPluginMesh* record);
  bool loadPluginMesh(QRNPluginMesh* record);

private:
  QRNSkin& skin;
};
