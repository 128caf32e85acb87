#pragma once
// The ring of recently read traces that the moving means, the smoothed gain
// and the migration share: S slots of N_SAMPLES values, trace t in slot
// MOD(t, S) + 1, stored slot-major per sample (column by column), all zero
// when created.
#include <cstdint>
#include <vector>

namespace TraceMath {

// The slots of the running step's window.
int32_t& windowSlots();

class TraceWindow {
public:
    // Sets windowSlots() to `slots` (at least 1).
    TraceWindow(int32_t slots, int32_t ns);

    // LoadWindowTrace: the trace as read when 1 <= t <= N_SWEEPS, else zeros.
    void load(int32_t t);

    int32_t slots() const { return slots_; }
    // 1-based slot and sample.
    float at(int32_t slot, int32_t j) const
    {
        return w_[static_cast<std::size_t>(slot - 1) + static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(slots_)];
    }
    // 1-based slot of trace t.
    int32_t slotOf(int64_t t) const { return static_cast<int32_t>(((t % slots_) + slots_) % slots_) + 1; }
    const float* data() const { return w_.data(); }

private:
    int32_t slots_;
    int32_t ns_;
    std::vector<float> w_;
    std::vector<float> trace_;
};

}  // namespace TraceMath
