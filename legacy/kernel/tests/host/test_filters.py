"""The trace filters against NumPy and SciPy, and the shared kernels
against the trace library's vertical filter step."""
import unittest

import numpy as np
from scipy import ndimage

from kernel_common import HostTest, Text, f32
from mirror import QUANTUM, MirrorTest, kernel, stored


def rng(seed=1):
    return np.random.default_rng(seed)


def mean_length(c, f, dt):
    """NINT(c / (f dt + 1e-16)) in single precision."""
    v = np.float32(c) / (np.float32(f) * np.float32(dt) + np.float32(1e-16))
    return int(np.sign(v) * np.floor(abs(v) + np.float32(0.5)))


def high_pass_model(L1, x):
    n = len(x)
    h = L1 // 2 + 1
    x = x.astype(np.float64)
    S = np.r_[0.0, np.cumsum(np.r_[x, x[n - L1 - 1:n - 1]])]
    out = np.empty(n)
    for i in range(1, n + 1):
        out[i - 1] = x[i - 1] - (S[i + h - 1] - S[max(i - h, 0)]) / (2 * h - 1)
    return out.astype(np.float32)


def low_pass_model(L2, x):
    n = len(x)
    h = L2 // 2 + 1
    padded = np.r_[np.zeros(h), x.astype(np.float64), np.zeros(h)]
    return np.array([padded[i:i + 2 * h + 1].sum() / L2 for i in range(n)]).astype(np.float32)


def fir_model(dt, f_low, f_high, x):
    x = f32(x)
    L1 = mean_length(0.7535, f_low, dt) if f_low > 0 else 0
    L2 = mean_length(0.45, f_high, dt) if f_high > 0 else 0
    if 2 <= L1 < len(x):
        x = high_pass_model(L1, x)
    if L2 >= 2:
        x = low_pass_model(L2, x)
    return x


def hilbert_model(x, N):
    X = np.fft.fft(np.asarray(x, np.float64), N)
    X[N // 2 - 1:] = 0
    return np.abs(np.fft.ifft(X))[:len(x)]


class BandPass(HostTest):
    dt = 1e-10

    def test_high_pass_against_uniform_filter_in_the_interior(self):
        x = f32(rng(1).standard_normal(400) + np.linspace(-2, 2, 400))
        got = self.te.ref("FilterFir", self.dt, 3e8, 0.0, 400, x.copy())[1][4]
        # 300 MHz at 0.1 ns: L1 = 25, h = 13, the mean of 25 samples.
        self.assertEqual(mean_length(0.7535, 3e8, self.dt), 25)
        mean = ndimage.uniform_filter1d(x.astype(np.float64), 25)
        self.assertClose(got[12:400 - 12], (x - mean)[12:400 - 12], rtol=1e-5, atol=2e-6)
        self.assertClose(got, high_pass_model(25, x), rtol=1e-5, atol=2e-6)

    def test_band_pass_against_the_model(self):
        for n, f_low, f_high, seed in [(300, 1e8, 8e8, 2), (300, 2e8, 4.5e8, 3), (64, 1e9, 3e9, 4), (50, 1e7, 8e8, 5)]:
            x = f32(rng(seed).standard_normal(n))
            got = self.te.ref("FilterFir", self.dt, f_low, f_high, n, x.copy())[1][4]
            self.assertClose(got, fir_model(self.dt, f_low, f_high, x), rtol=1e-5, atol=2e-6,
                             msg=f"{f_low} {f_high} {n}")

    def test_the_low_pass_window_of_even_and_odd_lengths(self):
        # L2 = 10 (even): 13 samples over 10; L2 = 9 (odd): 11 samples over 9.
        for f, L2, window in [(4.5e8, 10, 13), (5e8, 9, 11)]:
            self.assertEqual(mean_length(0.45, f, self.dt), L2)
            got = self.te.ref("FilterFir", self.dt, 0.0, f, 40, f32(np.ones(40)))[1][4]
            self.assertClose(got[window:40 - window], np.full(40 - 2 * window, window / L2))

    def test_cuts_that_leave_the_trace(self):
        x = f32(rng(6).standard_normal(100))
        for f_low, f_high in [(0.0, 0.0), (-1e8, -5.0), (0.0, 1e10)]:
            # 0.45 / (1e10 1e-10) rounds to 0: no low-pass either.
            got = self.te.ref("FilterFir", self.dt, f_low, f_high, 100, x.copy())[1][4]
            self.assertSame(got, x)
        for name in ("FilterFir", "FilterFirA"):
            got = self.te.ref(name, 0.0, 1e8, 8e8, 200, f32(np.r_[x, x]))[1][4]
            self.assertSame(got, f32(np.r_[x, x]), name)
        # L1 >= n: only the low-pass.
        got = self.te.ref("FilterFir", self.dt, 7e7, 4.5e8, 100, x.copy())[1][4]
        self.assertEqual(mean_length(0.7535, 7e7, self.dt), 108)
        self.assertClose(got, low_pass_model(10, x), rtol=1e-5, atol=2e-6)

    def test_traces_beyond_the_work_storage(self):
        x = f32(rng(7).standard_normal(20001))
        got = self.te.ref("FilterFir", self.dt, 1e8, 8e8, 20001, x.copy())[1][4]
        self.assertSame(got, x)
        x = x[:20000].copy()
        # n + L1 + 1 = 20513 fits, 20515 does not.
        f_fit = 0.7535 / (512 * self.dt)
        self.assertEqual(mean_length(0.7535, f_fit, self.dt), 512)
        got = self.te.ref("FilterFir", self.dt, f_fit, 0.0, 20000, x.copy())[1][4]
        self.assertClose(got, high_pass_model(512, x), rtol=1e-5, atol=1e-5)
        f_big = 0.7535 / (514 * self.dt)
        self.assertEqual(mean_length(0.7535, f_big, self.dt), 514)
        got = self.te.ref("FilterFir", self.dt, f_big, 8e8, 20000, x.copy())[1][4]
        self.assertSame(got, x)

    def test_mirrored_band_pass(self):
        for n in (128, 500, 8064):
            x = f32(rng(n).standard_normal(n))
            got = self.te.ref("FilterFirA", self.dt, 1e8, 8e8, n, x.copy())[1][4]
            w = np.r_[x, x[::-1][:128]]
            self.assertClose(got, fir_model(self.dt, 1e8, 8e8, w)[:n], rtol=1e-5, atol=2e-6, msg=f"n {n}")
        for n in (127, 8065):
            x = f32(rng(n).standard_normal(n))
            got = self.te.ref("FilterFirA", self.dt, 1e8, 8e8, n, x.copy())[1][4]
            self.assertSame(got, x)


class MaxAndEnvelope(HostTest):
    def test_filter_max_against_maximum_filter(self):
        for n, half in [(100, 3), (100, 0), (30, 40), (1, 2)]:
            x = f32(rng(n + half).standard_normal(n))
            got = self.te.ref("FilterMax", half, n, x.copy())[1][2]
            self.assertSame(got, ndimage.maximum_filter1d(np.abs(x), 2 * min(half, n) + 1, mode="nearest"))
        x = f32([1, -2])
        self.te("FilterMax", -1, 2, x)
        self.assertSame(x, f32([1, -2]))

    def test_hilbert_against_numpy_fft_with_the_same_mask(self):
        for n, N in [(100, 512), (256, 512), (257, 1024), (1500, 4096), (2049, 8192), (8192, 8192)]:
            t = np.arange(n)
            x = f32(np.sin(2 * np.pi * t / 23.0) * np.exp(-((t - n / 2) / (n / 5)) ** 2) + 0.1 * rng(n).standard_normal(n))
            got = self.te.ref("FilterHilbert", n, x.copy())[1][1]
            want = hilbert_model(x, N)
            scale = np.abs(want).max()
            self.assertLess(np.abs(got - want).max() / scale, max(1e-5, 1.5e-7 * N), f"n {n} N {N}")
            if 512 < N and n <= N // 2:
                # The next smaller length, which would hold the trace too,
                # gives other numbers.
                other = hilbert_model(x, N // 2)
                self.assertGreater(np.abs(got - other).max() / scale, 1e-3, f"n {n} N {N}")
        x = f32(np.ones(8193))
        self.te("FilterHilbert", 8193, x)
        self.assertSame(x, f32(np.ones(8193)))


USER = "0 0 0 0 0 0 1 2 4 2 1 0 0 0 0 0 0"


class SharedKernelsAgainstTheStep(MirrorTest):
    """The shared notch and user filter, the envelope and the mean removal
    through TraceEngine and through the trace library's vertical filter
    step on the same traces."""

    def test_notch_and_user_filter(self):
        r = rng(8)
        t = np.arange(256)
        x = stored(np.sin(2 * np.pi * t / 14.0)[None, :] * np.linspace(0.5, 1.5, 5)[:, None]
                   + 0.2 * r.standard_normal((5, 256)))
        got = self.run_step(x, "vertical", 2, "FILTER_NOTCH_Y 500 900", dt=1e-10)
        for i in range(5):
            mine = self.te.ref("FilterNotch", 5e8, 9e8, 1e-10, 256, f32(x[i]))[1][4]
            self.assertVolts(got[i], mine, f"notch trace {i + 1}")
        self.te("FilterUDinit", Text(USER))
        got = self.run_step(x, "vertical", 4, "FILTER_USER_Y " + USER, dt=1e-10)
        user = np.array([float(c) for c in USER.split()])
        for i in range(5):
            mine = self.te.ref("FilterUD", 256, f32(x[i]))[1][1]
            self.assertVolts(got[i], mine, f"user trace {i + 1}")
            self.assertClose(mine, np.correlate(x[i].astype(np.float64), user, mode="same") / user.sum(),
                             rtol=1e-5, atol=1e-6)
        self.assertLess(QUANTUM, 1e-3)

    def test_envelope_and_mean_removal(self):
        # Above 2048 samples FilterHilbert takes 8192 points and the mask of
        # the trace library's envelope (FILTER_HILBERT); Dewow is CLEAR_Y.
        r = rng(9)
        t = np.arange(3000)
        x = stored(np.sin(2 * np.pi * t / 40.0)[None, :] * np.linspace(0.4, 1.2, 3)[:, None]
                   + 0.1 * r.standard_normal((3, 3000)) + 0.3)
        envelope = self.run_step(x, "vertical", 3, "FILTER_HILBERT", dt=1e-10)
        cleared = self.run_step(x, "vertical", 5, "CLEAR_Y", dt=1e-10)
        for i in range(3):
            mine = self.te.ref("FilterHilbert", 3000, f32(x[i]))[1][1]
            self.assertVolts(envelope[i], mine, f"envelope trace {i + 1}")
            self.assertClose(mine, kernel("probeEnvelopeFreq", 3000, x[i]), rtol=1e-6, atol=1e-6)
            self.assertVolts(cleared[i], self.te.ref("Dewow", 3000, f32(x[i]))[1][1], f"clear trace {i + 1}")


if __name__ == "__main__":
    unittest.main()
