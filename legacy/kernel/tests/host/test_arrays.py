"""The array and statistics routines against NumPy and SciPy."""
import unittest

import numpy as np
from scipy import ndimage

from kernel_common import HostTest, f32


def rng(seed=1):
    return np.random.default_rng(seed)


class Statistics(HostTest):
    def test_sums_maxima_and_sigma(self):
        a = f32(rng().standard_normal(1001) * 3)
        x = a.astype(np.float64)
        self.assertAlmostEqual(self.te("ArraySum", 0, len(a), a), np.float32(x.sum()), places=4)
        self.assertEqual(np.float32(self.te("ArraySum", 1, len(a), a)), np.float32(x.mean()))
        self.assertEqual(self.te("MaxArray", len(a), a), np.abs(a).max())
        self.assertEqual(np.float32(self.te("SigmaArray", len(a), a)), np.float32(np.sqrt((x * x).sum() / 1000)))
        for n in (0, -3):
            self.assertEqual(self.te("ArraySum", 1, n, a), 0.0)
            self.assertEqual(self.te("MaxArray", n, a), 0.0)
            self.assertEqual(self.te("SigmaArray", n, a), 0.0)
            self.assertEqual(self.te("MinRange", 5, n, np.zeros(3, np.int32)), 1000000)

    def test_min_range_of_integers_far_apart(self):
        ia = np.array([2**31 - 1, -2**31, 1999999], np.int32)
        self.assertEqual(self.te("MinRange", -2**31, 2, ia), 0)
        self.assertEqual(self.te("MinRange", 0, 3, ia), 1000000)
        self.assertEqual(self.te("MinRange", 1000000, 3, ia), 999999)

    def test_running_mean_and_power_over_traces(self):
        traces = rng(2).standard_normal((7, 64)).astype(np.float32)
        m = f32(np.full(64, 5.0))
        p = f32(np.full(64, 5.0))
        for k, t in enumerate(traces, start=1):
            self.te("MeanArray", k, 64, t, m)
            self.te("MeanPowerArray", k, 64, t, p)
        self.assertClose(m, traces.astype(np.float64).mean(axis=0), rtol=1e-5, atol=1e-6)
        self.assertClose(p, (traces.astype(np.float64) ** 2).mean(axis=0), rtol=1e-5, atol=1e-6)

    def test_running_mean_leaves_short_arrays_and_trace_zero(self):
        m = f32([4.0, 5.0])
        for k, n in [(1, 1), (1, 0), (0, 2), (-1, 2)]:
            self.te("MeanArray", k, n, f32([1, 2]), m)
            self.te("MeanPowerArray", k, n, f32([1, 2]), m)
        self.assertSame(m, f32([4.0, 5.0]))

    def test_max_for_layers(self):
        a = f32(rng(3).standard_normal(5 * 9))
        m = f32(np.full(5, -1.0))
        self.te("MaxForLayers", 5, 9, a, m)
        self.assertSame(m, (a.astype(np.float64).reshape(5, 9) ** 2).max(axis=1).astype(np.float32))
        self.te("MaxForLayers", 3, 0, a, m)
        self.assertSame(m[:3], f32([0, 0, 0]))
        self.assertEqual(m[3], np.float32(((a.astype(np.float64)[27:36]) ** 2).max()))


class ElementWise(HostTest):
    def test_threshold_copy_background_and_gain(self):
        r = rng(4)
        a, b, g = (f32(r.standard_normal(50)) for _ in range(3))
        t = a.copy()
        self.te("ApplyThreshold", 50, b, t)
        self.assertSame(t, (a >= b).astype(np.float32))
        out = f32(np.zeros(50))
        self.te("CopyArray", 50, 0.5, a, out)
        self.assertSame(out, (a.astype(np.float64) * 0.5).astype(np.float32))
        # 1 + 1e-6 is within the tolerance, 1 + 2e-6 is not.
        self.te("CopyArray", 50, 1.000001, a, out)
        self.assertSame(out, a)
        self.te("CopyArray", 50, 1.000002, a, out)
        self.assertSame(out, (a.astype(np.float64) * np.float32(1.000002)).astype(np.float32))
        x = a.copy()
        self.te("BCKGRemoval", 50, x, b)
        self.assertSame(x, a - b)
        for name in ("ApplySTC", "ComputeSTC"):
            x = a.copy()
            self.te(name, 50, x, g)
            self.assertSame(x, a * g)

    def test_max_bytes_against_numpy(self):
        r = rng(5)
        src = r.integers(-128, 128, 200).astype(np.int8)
        dst = r.integers(-128, 128, 200).astype(np.int8)
        want = np.maximum(src, dst)
        self.te("MaxBytes", 200, src, dst)
        self.assertSame(dst, want)


class Means(HostTest):
    def test_dewow(self):
        a = f32(rng(6).standard_normal(300) + 4.0)
        x = a.copy()
        self.te("Dewow", 300, x)
        self.assertSame(x, a - np.float32(a.astype(np.float64).mean()))
        self.te("Dewow", 0, x)

    def test_clear_array_against_uniform_filter(self):
        for n, w in [(200, 10), (200, 11), (57, 1), (57, 0), (90, 89)]:
            a = f32(rng(n + w).standard_normal(n) + np.linspace(0, 3, n))
            x = a.copy()
            self.te("ClearArray", n, w, x)
            h = w // 2
            size = 2 * h + 1
            mean = ndimage.uniform_filter1d(a.astype(np.float64), size, mode="constant")
            # The window is held inside the trace at the ends.
            mean[:h] = a[:size].astype(np.float64).mean()
            mean[n - h:] = a[n - size:].astype(np.float64).mean()
            self.assertClose(x, a - mean, rtol=1e-5, atol=2e-6, msg=f"n {n} w {w}")

    def test_clear_array_wide_and_negative_windows(self):
        a = f32(rng(7).standard_normal(40))
        x = a.copy()
        self.te("ClearArray", 40, 40, x)
        self.assertSame(x, a - np.float32(a.astype(np.float64).mean()))
        x = a.copy()
        self.te("ClearArray", 40, -3, x)
        self.te("ClearArray", 0, 5, x)
        self.assertSame(x, a)

    def test_smooth_array_against_convolve(self):
        p = f32(rng(8).uniform(0.01, 5.0, 120))
        x, g = p.copy(), f32(np.full(120, -1.0))
        i1, i2, j1, j2, half = 3, 110, 10, 100, 6
        self.te("SmoothArray", i2, i1, j1, j2, half, x, g)
        db = p.astype(np.float64).copy()
        db[i1 - 1:i2] = 10 * np.log10(db[i1 - 1:i2] + 1e-16)
        self.assertClose(x, db, rtol=1e-6, atol=1e-6)
        m = np.convolve(x.astype(np.float64), np.ones(2 * half + 1) / (2 * half + 1), mode="same")
        want = np.full(120, -1.0)
        want[j1 - 1:j2] = 10 ** (-m[j1 - 1:j2] / 20)
        self.assertClose(g, want, rtol=1e-5)

    def test_smooth_array_windows_held_inside_the_converted_part(self):
        p = f32(np.full(20, 100.0))
        p[:4] = 1e6
        g = f32(np.zeros(20))
        # Windows of 2, 3 reach before iStart = 5: they count only 5.. on.
        self.te("SmoothArray", 20, 5, 5, 8, 3, p, g)
        self.assertSame(p[:4], f32(np.full(4, 1e6)))
        self.assertClose(g[4:8], [0.1] * 4)
        before = (p.copy(), g.copy())
        self.te("SmoothArray", 20, 0, 5, 8, 3, p, g)
        self.te("SmoothArray", 20, 5, 0, 8, 3, p, g)
        self.assertSame(p, before[0])
        self.assertSame(g, before[1])


if __name__ == "__main__":
    unittest.main()
