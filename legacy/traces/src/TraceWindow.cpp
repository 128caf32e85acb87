/*
 * Keeps a ring of traces in memory, where loading a trace overwrites the one that held its slot.
 * The constructor also sets windowSlots(), so the window created last decides its value.
 */
#include "TraceWindow.h"

#include <algorithm>

#include "StepSupport.h"
#include "TraceAccess.h"

namespace TraceMath {

int32_t& windowSlots()
{
    static int32_t WINDOW_SLOTS = 0;
    return WINDOW_SLOTS;
}

TraceWindow::TraceWindow(int32_t slots, int32_t ns)
    : slots_(std::max(slots, 1)),
      ns_(std::max(ns, 0)),
      w_(static_cast<std::size_t>(slots_) * static_cast<std::size_t>(ns_), 0.0f),
      trace_(static_cast<std::size_t>(ns_), 0.0f)
{
    windowSlots() = slots_;
}

void TraceWindow::load(int32_t t)
{
    if (t >= 1 && t <= StepSweeps())
        ReadTrace(t, trace_.data());
    else
        std::fill(trace_.begin(), trace_.end(), 0.0f);
    // With 5 slots, trace 9 goes to slot 5, so s is 4 and sample j lands at 4 + 5 j.
    const std::size_t s = static_cast<std::size_t>(slotOf(t) - 1);
    for (int32_t j = 0; j < ns_; ++j)
        w_[s + static_cast<std::size_t>(j) * static_cast<std::size_t>(slots_)] = trace_[static_cast<std::size_t>(j)];
}

}  // namespace TraceMath
