#pragma once
// The class-wide drawing hooks. A library keeps its classes' painters in one
// `PainterHooks` of its runtime object; each class's static `painter` is a
// `PainterHook` that forwards to its slot there, so `QRNSegment::painter = p`
// and `if (painter) painter->draw(this)` read as plain pointers do.
//
// Only the host sets the hooks, before it draws, and it draws on the thread
// that set them: debug builds check both while any hook is set.

#include <SurfKit/OwnerThread.h>
#include <SurfKit/QRNPainter.h>
#include <SurfKit/SurfKitExport.h>

#include <atomic>
#include <cstddef>
#include <memory>

class SURFKIT_EXPORT PainterHooks
{
public:
  // `what` names the hooks in the owner check's message.
  PainterHooks(std::size_t count, const char* what);
  PainterHooks(const PainterHooks&) = delete;
  PainterHooks& operator=(const PainterHooks&) = delete;

  // Null unless the host set the slot.
  QRNPainter* get(std::size_t slot) const;
  void set(std::size_t slot, QRNPainter* painter);

private:
  std::size_t count;
  std::unique_ptr<std::atomic<QRNPainter*>[]> slots;
  std::atomic<std::size_t> setCount{0};
  OwnerThread owner;
};

class SURFKIT_EXPORT PainterHook
{
public:
  using Hooks = PainterHooks& (*)();

  // Constant: a class's hook is usable before any constructor of its library
  // has run.
  constexpr PainterHook(Hooks hooks, std::size_t slot) noexcept : hooks(hooks), slot(slot) {}
  PainterHook(const PainterHook&) = delete;
  PainterHook& operator=(const PainterHook&) = delete;

  PainterHook& operator=(QRNPainter* painter)
  {
    hooks().set(slot, painter);
    return *this;
  }
  operator QRNPainter*() const { return hooks().get(slot); }
  QRNPainter* operator->() const { return hooks().get(slot); }

private:
  Hooks hooks;
  std::size_t slot;
};
