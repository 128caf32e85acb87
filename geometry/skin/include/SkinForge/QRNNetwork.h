#pragma once
// A network between ports and loads: its name, its ports and three flags.

#include <SkinForge/SkinForgeExport.h>

#include <cstdint>
#include <string>
#include <vector>

class QRNMeshWire;
class QRNSkin;

class SKINFORGE_EXPORT QRNNetworkPort
{
public:
  bool IsConnected() const { return connected; }
  bool IsFloating() const { return floating; }
  double getLenght() const { return lenght; }
  void setLenght(double value) { lenght = value; }

  QRNMeshWire* wire = nullptr;
  // The wire end (0 or 1) or the node number (0-based).
  std::int32_t node = -1;
  std::string portName;
  std::string loadName;
  std::int32_t segment = -1;
  bool connected = false;
  bool floating = false;
  double lenght = 0.0;
};

class SKINFORGE_EXPORT QRNNetwork
{
public:
  std::string getName() const { return name; }
  int getNumPorts() const { return static_cast<int>(ports.size()); }
  bool IsFirstPortConnected() const { return firstPortConnected; }
  bool IsBlackBox() const { return blackBox; }
  bool Y() const { return y; }
  // The owning skin (not owned).
  void setSkin(QRNSkin* owner) { skin = owner; }
  QRNSkin* getSkin() const { return skin; }
  // Writes every network of the skin into a new file at `path`: 0 written,
  // -2 the skin has no network (the file is then left empty), -1 not written.
  static int makeNTWfile(const char* path, QRNSkin* skin);

  std::string name;
  std::vector<QRNNetworkPort> ports;
  bool firstPortConnected = false;
  bool blackBox = false;
  bool y = false;
  QRNSkin* skin = nullptr;
};
