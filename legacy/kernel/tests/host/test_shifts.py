"""Start time, shifts and resampling against NumPy, the shared start-time
search (probe library) and the trace library's soil-sample step."""
import unittest

import numpy as np

from mirror import MirrorTest, probe, stored
from kernel_common import f32

import ctypes


def rng(seed=1):
    return np.random.default_rng(seed)


def start_model(x, start=1, end=None):
    """The positive-peak search: first largest value above 0, forward while
    the sign holds, two samples on, held at end."""
    end = len(x) if end is None else end
    seg = np.asarray(x[start - 1:end], np.float64)
    p = start + int(np.argmax(seg)) if seg.max() > 0 else start
    while p < end and x[p - 1] * x[p] > 0:
        p += 1
    return min(p + 2, end)


def pulse_block(n_traces, ns, first, seed):
    """Traces of noise with a wavelet starting near sample `first`."""
    r = rng(seed)
    t = np.arange(1, ns + 1)
    wave = np.exp(-((t - first - 4) / 2.5) ** 2) * np.cos((t - first - 4) / 2.0)
    return f32(wave[None, :] * r.uniform(0.8, 1.2, (n_traces, 1)) + 0.01 * r.standard_normal((n_traces, ns)))


class StartTime(MirrorTest):
    def test_zero_cross_against_the_model_and_the_shared_search(self):
        probe.probeFindStartSample.restype = ctypes.c_int32
        for seed in range(40):
            x = f32(rng(seed).standard_normal(int(rng(seed).integers(2, 60))))
            n = len(x)
            start = int(rng(seed + 100).integers(1, n + 1))
            _, (got, _, _) = self.te.ref("ZeroCross", start, n, x)
            self.assertEqual(got, start_model(x, start), f"seed {seed}")
            shared = probe.probeFindStartSample(b"POS", start, n, x.ctypes.data_as(ctypes.POINTER(ctypes.c_float)), n)
            self.assertEqual(got, min(shared, n))

    def test_zero_cross_of_an_empty_range_keeps_start(self):
        _, (got, _, _) = self.te.ref("ZeroCross", 7, 0, f32([1.0]))
        self.assertEqual(got, 7)

    def test_id_start_time_is_zero_cross_of_the_mean_trace(self):
        block = pulse_block(9, 200, 40, 3)
        mean = block.reshape(9, 200).astype(np.float64).mean(axis=0).astype(np.float32)
        got = self.te("IdStartTime", 9, 200, block)
        self.assertEqual(got, start_model(mean))
        _, (zc, _, _) = self.te.ref("ZeroCross", 1, 200, mean)
        self.assertEqual(got, zc)

    def test_id_start_time_sizes(self):
        # 10011 samples are held, 10012 are not: sample 1.
        big = f32(np.r_[np.full(5000, -1.0), np.linspace(0.1, 1, 5011)])
        self.assertEqual(self.te("IdStartTime", 1, 10011, big), 10011)
        self.assertEqual(self.te("IdStartTime", 1, 10012, f32(np.r_[big, 1.0])), 1)
        self.assertEqual(self.te("IdStartTime", 0, 10, big), 1)
        self.assertEqual(self.te("IdStartTime", 3, 0, big), 1)

    def test_id_start_time_against_the_soil_sample_step(self):
        dt = 1e-10
        for first, seed in [(30, 1), (57, 2), (12, 3)]:
            volts = stored(pulse_block(6, 256, first, seed).reshape(6, 256))
            self.run_step(volts, "soil", "0", "SOIL_SAMPLE", dt=dt)
            s = self.te("IdStartTime", 6, 256, f32(volts.ravel()))
            # The step keeps the start as T_SOIL_SAMPLE = (s - 1) dt.
            self.assertAlmostEqual(self.soil_time / dt, s - 1, places=3)


class Shifts(MirrorTest):
    def test_shift_data_up_against_slices(self):
        block = f32(rng(4).standard_normal((5, 30)))
        for s in (1, 2, 17, 30):
            x = block.copy().ravel()
            self.te("ShiftDataUp", 5, 30, s, x)
            want = block.copy()
            want[:, :30 - s + 1] = block[:, s - 1:]
            self.assertSame(x, want.ravel(), f"s {s}")
        for s in (0, -4, 31):
            x = block.copy().ravel()
            self.te("ShiftDataUp", 5, 30, s, x)
            self.assertSame(x, block.ravel())

    def test_shift_data_up1_per_trace(self):
        block = f32(rng(5).standard_normal((6, 20)))
        s = np.array([1, 2, 20, 21, 0, 9], np.int32)
        x = block.copy().ravel()
        self.te("ShiftDataUp1", 6, 20, s, x)
        want = block.copy()
        for k, sk in enumerate(s):
            if 2 <= sk <= 20:
                want[k] = np.r_[block[k, sk - 1:], np.zeros(sk - 1, np.float32)]
        self.assertSame(x, want.ravel())

    def test_sweep_and_soil_calibration_shifts(self):
        a = f32(rng(6).standard_normal(25))
        for s in (1, 5, 25):
            x = a.copy()
            self.te("ShiftSweepUp", 25, s, x)
            self.assertSame(x, np.r_[a[s - 1:], a[25 - s + 1:]])
            x = a.copy()
            self.te("ShiftSoilcalibration", 25, s, x)
            self.assertSame(x, np.r_[a[s - 1:], np.zeros(s - 1, np.float32)])
        for s in (0, 26):
            x = a.copy()
            self.te("ShiftSweepUp", 25, s, x)
            self.assertSame(x, a)
        x = a.copy()
        self.te("ShiftSoilcalibration", 25, 0, x)
        self.assertSame(x, a)
        self.te("ShiftSoilcalibration", 25, 26, x)
        self.assertSame(x, np.zeros(25, np.float32))

    def test_start_then_shift_stays_inside_the_trace(self):
        # A block without a sign change: the start is the last sample, and
        # the shift moves that one sample up.
        block = f32(-np.ones((3, 8)) - np.arange(8))
        s = self.te("IdStartTime", 3, 8, block.ravel())
        self.assertEqual(s, 8)
        x = block.copy().ravel()
        self.te("ShiftDataUp1", 3, 8, np.full(3, s, np.int32), x)
        self.assertSame(x.reshape(3, 8)[:, 0], block[:, 7])
        self.assertSame(x.reshape(3, 8)[:, 1:], np.zeros((3, 7), np.float32))


class Resampling(MirrorTest):
    def test_over_sampling_against_interp(self):
        for n_in, n_out in [(10, 30), (7, 64), (5, 5), (100, 3200), (4, 11)]:
            src = f32(rng(n_in).standard_normal(n_in))
            out = f32(np.full(n_out, np.nan))
            self.te("OverSampling", n_in, n_out, src, out)
            m = n_out // n_in
            last = 1 + (n_in - 1) * m
            pos = np.arange(last) / m
            self.assertClose(out[:last], np.interp(pos, np.arange(n_in), src.astype(np.float64)), rtol=1e-6, atol=1e-6,
                             msg=f"{n_in} -> {n_out}")
            self.assertSame(out[last:], np.full(n_out - last, src[-1], np.float32))

    def test_over_sampling_beyond_the_weight_table(self):
        out = f32(np.full(66, 7.0))
        self.te("OverSampling", 2, 66, f32([0.0, 1.0]), out)
        self.assertSame(out, f32(np.full(66, 7.0)))
        self.te("OverSampling", 2, 64, f32([0.0, 1.0]), out)
        self.assertClose(out[:33], np.arange(33) / 32.0)

    def test_sub_sampling_against_slices(self):
        for n_in, n_out in [(100, 10), (100, 7), (101, 10), (9, 9), (64, 1), (3, 5)]:
            src = f32(rng(n_in + n_out).standard_normal(n_in))
            src[0] = np.float32(np.nan)
            dst = f32(np.full(n_out + 3, 99.0))
            self.te("SubSampling", n_in, n_out, src, dst)
            step = max(n_in // n_out, 1)
            kept = src[::step][:n_out].copy()
            want = np.full(n_out + 3, 99.0, np.float32)
            want[:len(kept)] = kept
            want[n_out - 1] = src[-1]
            self.assertSame(dst, want, f"{n_in} -> {n_out}")


if __name__ == "__main__":
    unittest.main()
