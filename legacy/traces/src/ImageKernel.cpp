#include "ImageKernel.h"

#include <algorithm>
#include <vector>

namespace TraceMath {

ImageKernelState& imageKernel()
{
    static ImageKernelState kernel {};
    return kernel;
}

void setImageProcess(int32_t runs, float divisor, const int32_t* kernel)
{
    ImageKernelState& k = imageKernel();
    std::copy(kernel, kernel + kImageKernelSize * kImageKernelSize, k.IP_KERNEL);
    k.IP_RUNS = runs;
    k.IP_DIVISOR = divisor;
}

void ApplyImageKernel(int32_t nCols, int32_t nRows, float* block)
{
    ImageKernelState& st = imageKernel();
    st.IP_RUNS += 1;
    const float d = std::max(st.IP_DIVISOR, 1.0f);
    if (nCols < 1 || nRows < 1) {
        st.IP_DIVISOR = d;
        return;
    }
    const int64_t n = static_cast<int64_t>(nRows) * nCols;
    std::vector<float> w(static_cast<std::size_t>(n) + 1, 0.0f);
    std::copy(block, block + n, w.begin() + 1);
    // The kernel's non-zero weights only.
    struct Tap {
        int64_t offset;  // of m from k
        int32_t weight;
    };
    std::vector<Tap> taps;
    for (int32_t v = 1; v <= kImageKernelSize; ++v)
        for (int32_t u = 1; u <= kImageKernelSize; ++u) {
            const int32_t weight = st.IP_KERNEL[(u - 1) + (v - 1) * kImageKernelSize];
            if (weight != 0)
                taps.push_back({static_cast<int64_t>(v - 9) * nRows + (u - 9), weight});
        }
    for (int64_t k = 1; k <= n; ++k) {
        long double s = 0.0L;
        for (const Tap& t : taps) {
            const int64_t m = k + t.offset;
            if (m >= 1 && m <= n)
                s += static_cast<long double>(t.weight) * w[static_cast<std::size_t>(m)];
        }
        block[k - 1] = static_cast<float>(s / d);
    }
    st.IP_DIVISOR = d;
}

}  // namespace TraceMath
