#include <SkinForge/PositionTable.h>

#include <sys/mman.h>

#include <cstring>
#include <new>

namespace QRN {
namespace CompGeom {
namespace Utility {

// The mapping: its counts, then its slots.
struct PositionTable::Block
{
  std::size_t capacity;
  std::size_t size;
  Slot* slots() { return reinterpret_cast<Slot*>(this + 1); }
  const Slot* slots() const { return reinterpret_cast<const Slot*>(this + 1); }
};

namespace {

constexpr std::size_t kFirstCapacity = 128;

std::size_t bytesFor(std::size_t capacity)
{
  return sizeof(std::size_t) * 2 + capacity * sizeof(PositionTable::Slot);
}

}  // namespace

PositionTable::~PositionTable()
{
  release();
}

std::size_t PositionTable::home(const Block& block, const void* key)
{
  const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key));
  return static_cast<std::size_t>((bits >> 3) * 0x9E3779B97F4A7C15ull >> 32) & (block.capacity - 1);
}

// The key's slot, or the free slot where it would go.
PositionTable::Slot* PositionTable::probe(const Block& block, const void* key)
{
  Slot* const slots = const_cast<Block&>(block).slots();
  std::size_t i = home(block, key);
  while (slots[i].key && slots[i].key != key)
    i = (i + 1) & (block.capacity - 1);
  return &slots[i];
}

std::size_t PositionTable::size() const
{
  return m_block ? m_block->size : 0;
}

const PositionTable::Slot* PositionTable::lookup(const void* key) const
{
  if (!m_block || !m_block->size)
    return nullptr;
  const Slot* const slot = probe(*m_block, key);
  return slot->key ? slot : nullptr;
}

void PositionTable::add(const void* key, void* node)
{
  // At most half full: probes stay short.
  if (!m_block || 2 * (m_block->size + 1) > m_block->capacity)
    grow();
  Slot* const slot = probe(*m_block, key);
  if (slot->key) {
    ++slot->count;
    slot->node = nullptr;
    return;
  }
  *slot = Slot{key, node, 1};
  ++m_block->size;
}

void PositionTable::drop(const void* key)
{
  if (!m_block || !m_block->size)
    return;
  Slot* const slot = probe(*m_block, key);
  if (!slot->key)
    return;
  if (--slot->count > 0) {
    // Which occurrence is left is not known here: the list walks to it.
    slot->node = nullptr;
    return;
  }
  // Backward shift: each later slot of the run moves into the hole unless
  // its home lies cyclically between the hole and itself.
  Slot* const slots = m_block->slots();
  const std::size_t mask = m_block->capacity - 1;
  std::size_t hole = static_cast<std::size_t>(slot - slots);
  for (std::size_t next = (hole + 1) & mask; slots[next].key; next = (next + 1) & mask) {
    const std::size_t want = home(*m_block, slots[next].key);
    const bool stays = hole <= next ? (hole < want && want <= next) : (hole < want || want <= next);
    if (!stays) {
      slots[hole] = slots[next];
      hole = next;
    }
  }
  slots[hole] = Slot{nullptr, nullptr, 0};
  --m_block->size;
}

void PositionTable::clear()
{
  if (m_block && m_block->size) {
    std::memset(static_cast<void*>(m_block->slots()), 0, m_block->capacity * sizeof(Slot));
    m_block->size = 0;
  }
}

void PositionTable::release()
{
  if (m_block)
    munmap(m_block, bytesFor(m_block->capacity));
  m_block = nullptr;
}

void PositionTable::grow()
{
  const std::size_t capacity = m_block ? 2 * m_block->capacity : kFirstCapacity;
  void* const memory = mmap(nullptr, bytesFor(capacity), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED)
    throw std::bad_alloc();
  // Anonymous pages come zeroed: every key null, every slot free.
  Block* const block = static_cast<Block*>(memory);
  block->capacity = capacity;
  block->size = 0;
  if (m_block) {
    const Slot* const old = m_block->slots();
    for (std::size_t i = 0; i < m_block->capacity; ++i)
      if (old[i].key)
        *probe(*block, old[i].key) = old[i];
    block->size = m_block->size;
    release();
  }
  m_block = block;
}

}  // namespace Utility
}  // namespace CompGeom
}  // namespace QRN
