#pragma once
// An antenna port and a lumped load of the model, as plain values.

#include <SkinForge/SkinForgeExport.h>

#include <string>

class SKINFORGE_EXPORT QRNPort
{
public:
  // Whether the skin's erasure of ports deletes them with a cleared mesh (true at start).
  static bool deleteOnClearMesh;

  bool isConnected() const { return connected; }
  void setConnected(bool value) { connected = value; }

  std::string name;
  bool connected = false;
};

class SKINFORGE_EXPORT QRNLoad
{
public:
  static bool deleteOnClearMesh;

  bool isConnected() const { return connected; }
  void setConnected(bool value) { connected = value; }

  std::string name;
  bool connected = false;
};
