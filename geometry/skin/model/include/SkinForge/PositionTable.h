#pragma once
// Where each element of a list stands: element address to list node, with
// the number of times the element is listed. An element listed more than
// once has no node here (the list walks to its first occurrence). Open
// addressing with linear probing; the slots are mapped from the system, not
// taken from the heap, so a skin's entities are laid out at the addresses
// they would have without it (sewing's order follows those addresses).
// The table is one pointer until its first key; a skin's nodes hold one
// each. Not thread-safe.

#include <SkinForge/SkinForgeExport.h>

#include <cstddef>
#include <cstdint>

namespace QRN {
namespace CompGeom {
namespace Utility {

class SKINFORGE_EXPORT PositionTable
{
public:
  struct Slot
  {
    const void* key;
    void* node;
    std::uint32_t count;
  };

  PositionTable() = default;
  PositionTable(const PositionTable&) = delete;
  PositionTable& operator=(const PositionTable&) = delete;
  ~PositionTable();

  // The key's slot, or null when the key is not held. Keys are not null.
  const Slot* lookup(const void* key) const;
  // One more occurrence of the key, at `node` when it is the only one.
  // Throws std::bad_alloc when the table cannot grow.
  void add(const void* key, void* node);
  // One occurrence fewer; the key goes with its last one.
  void drop(const void* key);
  // Holds nothing, keeping its slots.
  void clear();
  // Holds nothing and gives its slots back.
  void release();
  // Whether it has slots (from its first key to `release`).
  bool mapped() const { return m_block; }
  std::size_t size() const;

private:
  struct Block;
  static std::size_t home(const Block& block, const void* key);
  static Slot* probe(const Block& block, const void* key);
  void grow();

  Block* m_block = nullptr;
};

}  // namespace Utility
}  // namespace CompGeom
}  // namespace QRN
