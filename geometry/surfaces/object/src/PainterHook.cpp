/*
 * Keeps an array of atomic painter pointers tied to one owner thread. Setting a painter claims
 * ownership, and clearing the last one gives it up, so another thread can take over afterwards.
 */
#include <SurfKit/PainterHook.h>

#include <stdexcept>

PainterHooks::PainterHooks(std::size_t count, const char* what)
    : count(count), slots(new std::atomic<QRNPainter*>[count]), owner(what)
{
  for (std::size_t i = 0; i < count; ++i)
    slots[i].store(nullptr, std::memory_order_relaxed);
}

QRNPainter* PainterHooks::get(std::size_t slot) const
{
  QRNPainter* const painter = slots[slot].load(std::memory_order_acquire);
  if (painter)
    owner.check();
  return painter;
}

void PainterHooks::set(std::size_t slot, QRNPainter* painter)
{
  if (slot >= count)
    throw std::out_of_range("PainterHooks::set: no such hook");
  if (painter)
    owner.claim();
  else
    owner.check();
  QRNPainter* const before = slots[slot].exchange(painter, std::memory_order_acq_rel);
  // Only a change between null and non-null moves the count; a previous value of 1 means the last
  // painter has just been cleared.
  if (!before && painter)
    setCount.fetch_add(1, std::memory_order_relaxed);
  else if (before && !painter && setCount.fetch_sub(1, std::memory_order_relaxed) == 1)
    owner.release();
}
