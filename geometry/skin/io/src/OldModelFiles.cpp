// Older models: one SGM and up to five SRF files beside each other under one
// base name, with ports and loads that name mesh objects by number. The
// mesh files are read and the numbers turned into the objects; a port or
// load naming an object that no file made is dropped.

#include <SkinForge/QRNSkinReader.h>

#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNPort.h>
#include <SkinForge/QRNSkin.h>

#include <map>
#include <string>
#include <vector>

namespace {

struct NumberMaps
{
  std::map<int, QRNMeshWire*> wires;
  std::map<int, QRNMeshElem*> elements;

  template <class Item>
  void collect(const Item& item)
  {
    for (int n : item.extra) {
      if (item.kind == 0)
        wires.emplace(n, nullptr);
      else if (item.kind == 1)
        elements.emplace(n, nullptr);
    }
  }

  QRNObject* find(int kind, int n) const
  {
    if (kind == 0) {
      const auto it = wires.find(n);
      return it == wires.end() ? nullptr : it->second;
    }
    if (kind == 1) {
      const auto it = elements.find(n);
      return it == elements.end() ? nullptr : it->second;
    }
    return nullptr;
  }

  // False when a number names nothing; the item then goes.
  template <class Item>
  bool resolve(Item& item) const
  {
    item.meshObjects.clear();
    bool all = true;
    for (int n : item.extra) {
      QRNObject* object = find(item.kind, n);
      item.meshObjects.push_back(object);
      all = all && object;
    }
    item.extra.clear();
    return all;
  }
};

}  // namespace

bool QRNSkinReader::loadOldModel(const char* path)
{
  if (!skin || !path || !*path) {
    noteCall({"loadOldModel", path ? path : ""});
    return false;
  }
  const std::string base = path;
  NumberMaps maps;
  for (const QRNPort& p : skin->getPortList())
    maps.collect(p);
  for (const QRNLoad& l : skin->getLoadList())
    maps.collect(l);

  bool any = loadMeshSGM((base + ".sgm").c_str(), maps.wires, false);
  for (const char* extension : {".srf", ".posrf", ".gtdsrf", ".sbrsrf", ".irsrf"})
    any = loadMeshSRF((base + extension).c_str(), ' ', maps.elements, maps.wires, false, false) || any;
  // The mesh reads noted themselves; this is the call.
  noteCall({"loadOldModel", path});
  if (!any)
    return false;

  // A deletion moves the next item to the same index.
  for (std::size_t i = 0; i < skin->getPortList().size();) {
    QRNPort& port = skin->getPortList()[i];
    if (!port.extra.empty() && !maps.resolve(port)) {
      skin->deletePort(static_cast<int>(i));
      continue;
    }
    ++i;
  }
  for (std::size_t i = 0; i < skin->getLoadList().size();) {
    QRNLoad& load = skin->getLoadList()[i];
    if (!load.extra.empty() && !maps.resolve(load)) {
      skin->deleteLoad(static_cast<int>(i));
      continue;
    }
    ++i;
  }
  return true;
}
