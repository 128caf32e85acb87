#pragma once
// Ports, loads and networks on the skin: insertion under trimmed names,
// deletion by index, name and base name, and what an erased entity or mesh
// object leaves behind.

#include <initializer_list>
#include <string>
#include <vector>

class QRNSkin;
class QRNObject;
class QRNPort;
class QRNLoad;
class QRNNetwork;

class SkinPortsLoads
{
public:
  explicit SkinPortsLoads(QRNSkin& skin);

  void insertPort(QRNPort port, bool skipIfNameExists);
  void insertLoad(QRNLoad load, bool skipIfNameExists);
  void insertNetwork(QRNNetwork network, bool skipIfNameExists);
  void deletePort(int index);
  void deletePort(const std::string& name);
  // The k-th port (from 1) of that base name.
  void deletePort(const std::string& baseName, int k);
  void deleteLoad(int index);
  void deleteLoad(const std::string& name);
  // The ports, loads, networks, terminals and links on the object.
  void eraseOn(QRNObject* object, const std::string& reason);

private:
  void erasePorts(QRNObject* object, const std::string& reason);
  void eraseLoads(QRNObject* object, const std::string& reason);
  void releaseConnections(const std::string& networkName, const std::string& name, bool port);
  template <typename Item>
  void deleteItem(std::vector<Item>& list, int index, std::initializer_list<const char*> keys, bool port);
  template <typename Item>
  void deleteNamed(std::vector<Item>& list, const std::string& name, std::initializer_list<const char*> keys,
                   bool port);

  QRNSkin& skin;
};
