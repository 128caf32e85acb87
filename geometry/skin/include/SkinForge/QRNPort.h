#pragma once
// An antenna port and a lumped load of the model, as plain values.

#include <SkinForge/SkinForgeExport.h>

#include <string>

class QRNObject;

class SKINFORGE_EXPORT QRNPort
{
public:
  // Whether the skin's erasure of ports deletes them with a cleared mesh (true at start).
  static bool deleteOnClearMesh;

  bool isConnected() const { return connected; }
  void setConnected(bool value) { connected = value; }
  // Whether the port lies on the mesh object; ports are not tied to mesh
  // objects yet, so none does.
  int isDefinedOn(const QRNObject*) const { return 0; }

  std::string name;
  bool connected = false;
};

class SKINFORGE_EXPORT QRNLoad
{
public:
  static bool deleteOnClearMesh;

  bool isConnected() const { return connected; }
  void setConnected(bool value) { connected = value; }
  int isDefinedOn(const QRNObject*) const { return 0; }

  std::string name;
  bool connected = false;
};
