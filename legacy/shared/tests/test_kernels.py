"""The transform and filter kernels against NumPy and SciPy, called through
the probe library with ctypes."""
import ctypes
import os
import unittest

import numpy as np
from scipy import ndimage, signal

lib = ctypes.CDLL(os.environ["LEGACY_KERNEL_PROBE"])
F = ctypes.c_float
I = ctypes.c_int32
P = ctypes.POINTER(ctypes.c_float)
N = 8192


def f32(x):
    return np.ascontiguousarray(x, dtype=np.float32)


def ptr(a):
    return a.ctypes.data_as(P)


def call(name, *args):
    fn = getattr(lib, name)
    conv = []
    for a in args:
        if isinstance(a, np.ndarray):
            conv.append(ptr(a))
        elif isinstance(a, float):
            conv.append(F(a))
        elif isinstance(a, bytes):
            conv.append(ctypes.c_char_p(a))
        else:
            conv.append(I(a))
    return fn(*conv)


def kernel(name, *args):
    """Runs an in-place kernel on a copy of its last argument."""
    x = f32(args[-1]).copy()
    call(name, *args[:-1], x)
    return x


def nint(v):
    v = np.float32(v)
    return int(np.sign(v) * np.floor(abs(v) + np.float32(0.5)))


def tolerance(n):
    """Twiddles built by repeated float32 multiplication drift by about one
    rounding per step: relative error grows with the length."""
    return max(1e-5, 1.5e-7 * n)


def rng(seed=1):
    return np.random.default_rng(seed)


class SpectrumTest(unittest.TestCase):
    def test_spectrum_against_numpy(self):
        for n in (2, 8, 256, 4096):
            x = rng(n).standard_normal(n)
            got = kernel("probeGetSpectrum", len(x), x)
            want = np.abs(np.fft.fft(x)) / np.sqrt(n)
            np.testing.assert_allclose(got, want, rtol=1e-5, atol=tolerance(n) * want.max())
        np.testing.assert_allclose(kernel("probeGetSpectrum", 8, np.ones(8)), [np.sqrt(8)] + [0] * 7, atol=1e-6)

    def test_forward_then_inverse_returns_the_input(self):
        for n in (4, 512, 8192):
            z = (rng(n).standard_normal(n) + 1j * rng(n + 1).standard_normal(n)).astype(np.complex64)
            a = z.copy().view(np.float32)
            b = np.zeros_like(a)
            call("probeFftForward", n, a, b)
            np.testing.assert_allclose(b.view(np.complex64), np.fft.fft(z), atol=tolerance(n) * 4 * np.sqrt(n))
            c = np.zeros_like(a)
            call("probeFftInverse", n, b, c)
            np.testing.assert_allclose(c.view(np.complex64), z, atol=tolerance(n) * 4)

    def test_a_size_that_is_no_power_of_two_is_only_scaled(self):
        z = np.arange(1, 7, dtype=np.complex64) * (1 + 2j)
        a, b = z.copy().view(np.float32), np.zeros(12, np.float32)
        call("probeFftForward", 6, a, b)
        np.testing.assert_array_equal(b.view(np.complex64), z)
        a, b = z.copy().view(np.float32), np.zeros(12, np.float32)
        call("probeFftInverse", 6, a, b)
        np.testing.assert_allclose(b.view(np.complex64), z / 6, rtol=1e-6)

    def test_lengths_past_the_buffers_leave_the_data(self):
        x = rng().standard_normal(N + 8)
        for name, args in [("probeGetSpectrum", ()), ("probeEnvelopeFreq", ()),
                           ("probeBandPassFreq", (1e8, 4e8, 1e-10)), ("probeNotchFreq", (1e8, 4e8, 1e-10))]:
            np.testing.assert_array_equal(kernel(name, *args, len(x), x), f32(x), name)
        amp, phase = np.full(len(x), 7, np.float32), np.full(len(x), 7, np.float32)
        call("probeHilbertFilter", len(x), f32(x), amp, phase)
        self.assertTrue((amp == 7).all() and (phase == 7).all())


def masked(x, keep):
    a = np.zeros(N, complex)
    a[:len(x)] = x
    return np.real(np.fft.ifft(np.fft.fft(a) * keep))[:len(x)]


class FrequencyFilterTest(unittest.TestCase):
    dt = 1e-10
    x = rng(3).standard_normal(600)

    def bins(self, f1, f2):
        k1 = min(4095, nint(np.float32(f1) * np.float32(self.dt) * N))
        k2 = min(4096, max(k1, nint(np.float32(f2) * np.float32(self.dt) * N)))
        return k1, k2

    def test_band_pass_and_notch_against_numpy_masks(self):
        for f1, f2 in [(3.1e8, 9.2e8), (0.0, 1.0e9), (2.0e8, 2.0e8), (1.0e6, 1e12)]:
            k1, k2 = self.bins(f1, f2)
            keep = np.ones(N)  # bin j (1-based) at index j - 1
            if k1 > 1:
                keep[:k1] = 0
                keep[N - k1:] = 0
            if k2 > k1:
                keep[k2:N - k2] = 0
            got = kernel("probeBandPassFreq", f1, f2, self.dt, len(self.x), self.x)
            np.testing.assert_allclose(got, masked(self.x, keep), atol=tolerance(N) * 2, err_msg=str((f1, f2)))
            stop = np.ones(N)
            stop[max(k1, 1) - 1:k2] = 0
            stop[N - k2:N + 1 - k1] = 0
            got = kernel("probeNotchFreq", f1, f2, self.dt, len(self.x), self.x)
            np.testing.assert_allclose(got, masked(self.x, stop), atol=tolerance(N) * 2, err_msg=str((f1, f2)))

    def test_band_pass_from_zero_past_nyquist_keeps_the_trace(self):
        got = kernel("probeBandPassFreq", 0.0, 1e10, self.dt, len(self.x), self.x)
        np.testing.assert_allclose(got, self.x, atol=tolerance(N) * 2)

    def test_envelope_and_hilbert_against_scipy(self):
        n = 1024
        t = np.arange(n)
        tone = np.sin(2 * np.pi * t / 32.0) * np.exp(-((t - 512) / 200.0) ** 2)
        keep = np.ones(N)
        keep[4095:] = 0
        want = np.abs(np.fft.ifft(np.fft.fft(np.pad(tone, (0, N - n))) * keep)[:n])
        np.testing.assert_allclose(kernel("probeEnvelopeFreq", n, tone), want, atol=tolerance(N) * 0.5)
        amp, phase = np.zeros(n, np.float32), np.zeros(n, np.float32)
        call("probeHilbertFilter", n, f32(tone), amp, phase)
        z = signal.hilbert(tone)
        inner = slice(300, 724)
        np.testing.assert_allclose(amp[inner], np.abs(z)[inner] / 2, rtol=1e-3, atol=1e-4)
        diff = (phase[inner] - np.degrees(np.angle(z))[inner] + 180) % 360 - 180
        self.assertLess(np.abs(diff).max(), 0.1)


class MovingMeanTest(unittest.TestCase):
    d = 1e-10

    def test_interior_against_uniform_filter(self):
        x = rng(5).standard_normal(300)
        for c, name in [(0.45, "probeLowPassMean"), (0.7535, "probeHighPassMean")]:
            for length in (2, 5, 8, 21):
                f = c / (length * self.d)
                h = length // 2 + 1
                got = kernel(name, f, self.d, len(x), x)
                mean = ndimage.uniform_filter1d(x, 2 * h - 1)
                want = mean if name == "probeLowPassMean" else x - mean
                inner = slice(h, len(x) - h)
                np.testing.assert_allclose(got[inner], want[inner], atol=1e-5, err_msg=(name, length))

    def test_the_divisor_never_shrinks(self):
        x = np.arange(1, 21, dtype=float) ** 1.5
        f = np.float32(0.45) / np.float32(5 * self.d)
        got = kernel("probeLowPassMean", float(f), self.d, len(x), x)
        for i, want in [(0, x[0]), (1, x[:3].mean()), (2, x[:5].mean()), (19, x[19] / 5), (18, x[17:].sum() / 5)]:
            self.assertAlmostEqual(got[i], want, places=4, msg=i)

    def test_cases_that_leave_the_trace(self):
        x = rng(6).standard_normal(40)
        for name, args in [("probeLowPassMean", (0.0, self.d)), ("probeLowPassMean", (1e12, self.d)),
                           ("probeHighPassMean", (0.7535 / (40 * self.d), self.d)),
                           ("probeBandPassTime", (8e8, 1e8, self.d)), ("probeBandPassSpace", (0.5, 0.1, 0.05))]:
            np.testing.assert_array_equal(kernel(name, *args, len(x), x), f32(x), (name, args))
        # A row of zeros has nothing to pad with.
        np.testing.assert_array_equal(kernel("probeHighPassMeanPadded", 0.1, 1.0, 20, np.zeros(20)), 0)

    def test_padded_high_pass_pads_with_the_last_value(self):
        x = np.concatenate([rng(7).standard_normal(30) + 3, np.zeros(10)])
        padded = x.copy()
        padded[30:] = x[29]
        f = 0.7535 / 5
        np.testing.assert_allclose(kernel("probeHighPassMeanPadded", f, 1.0, 40, x),
                                   kernel("probeHighPassMean", f, 1.0, 40, padded), atol=1e-6)


class UserFilterTest(unittest.TestCase):
    def load(self, coefficients):
        text = " ".join(repr(float(c)) for c in coefficients).encode()
        return call("probeLoadUserFilter", text, len(text))

    def test_against_numpy_correlate(self):
        c = rng(8).standard_normal(17)
        self.assertEqual(self.load(c), 1)
        x = rng(9).standard_normal(200)
        got = kernel("probeUserFilter", len(x), x)
        want = np.correlate(x, c, mode="same") / np.abs(c).sum()
        np.testing.assert_allclose(got[8:-8], want[8:-8], atol=1e-5)
        np.testing.assert_allclose(got, want, atol=1e-5)

    def test_identity_zero_and_short_texts(self):
        x = rng(10).standard_normal(50)
        self.assertEqual(self.load([0] * 8 + [1] + [0] * 8), 1)
        np.testing.assert_array_equal(kernel("probeUserFilter", len(x), x), f32(x))
        self.assertEqual(self.load([0] * 17), 1)
        np.testing.assert_array_equal(kernel("probeUserFilter", len(x), x), f32(x))
        # Too few numbers keep the loaded filter.
        self.assertEqual(self.load([1, 2, 3]), 0)
        np.testing.assert_array_equal(kernel("probeUserFilter", len(x), x), f32(x))


class MeanRemovalTest(unittest.TestCase):
    def test_trace_mean(self):
        x = rng(11).standard_normal(100) + 5
        self.assertAlmostEqual(float(np.mean(kernel("probeRemoveTraceMean", 0, 1, len(x), x))), 0.0, places=5)

    def test_running_mean_from_the_surface(self):
        x = rng(12).standard_normal(30)
        h, s0 = 3, 5
        got = kernel("probeRemoveTraceMean", h, s0, len(x), x)
        want = f32(x).copy()
        for j in range(s0, 31):
            near = [x[k - 1] for k in range(j - h, j + h + 1) if k != j and s0 <= k <= 30]
            want[j - 1] -= np.mean(near)
        np.testing.assert_allclose(got, want, atol=1e-5)

    def test_neighbour_mean(self):
        nring, ns, i, h = 7, 12, 9, 2
        traces = rng(13).standard_normal((20, ns))
        w = np.zeros((nring, ns))
        for t in range(i - 3, i + 4):
            w[t % nring] = traces[t]
        w = f32(w.flatten(order="F"))
        x = traces[i].copy()
        got = kernel("probeSubtractNeighbourMean", i, h, nring, ns, 3, 10, w, x)
        want = f32(x).copy()
        want[2:10] -= (traces[i - 2] + traces[i - 1] + traces[i + 1] + traces[i + 2])[2:10] / 4
        np.testing.assert_allclose(got, want, atol=1e-5)


class StartSampleTest(unittest.TestCase):
    def find(self, mode, start, end, trace):
        t = f32(trace)
        return call("probeFindStartSample", mode, start, end, t, len(t))

    def test_cases(self):
        mean = np.full(100, -0.1)
        mean[35:43] = np.linspace(0.2, 0.4, 8)
        mean[39] = 1.0  # sample 40; 41..43 positive, 44 negative
        self.assertEqual(self.find(b"POS", 1, 100, mean), 45)
        # All negative: the walk starts at the start.
        neg = -np.ones(10)
        neg[4] = 1
        self.assertEqual(self.find(b"POS", 1, 10, -np.ones(10)), 12)
        self.assertEqual(self.find(b"ABS", 1, 10, np.r_[1, 1, -5, -1, 1, 1, 1, 1, 1, 1]), 6)
        self.assertEqual(self.find(b"XXX", 1, 10, neg), 6)
        # Outside the trace the range is kept inside it.
        self.assertEqual(self.find(b"POS", -20, 500, mean), 45)

    def test_phase_tracking_stays_inside_the_trace(self):
        n = 256
        t = np.arange(1, n + 1)
        trace = f32(np.sin(2 * np.pi * (t - 100) / 20.0) * np.exp(-((t - 100) / 30.0) ** 2))
        z = np.fft.ifft(np.where(np.arange(N) < 4095, 1, 0) * np.fft.fft(np.pad(trace, (0, N - n))))[:n]
        phase = np.degrees(np.angle(z))
        got = call("probeTrackPhaseSignChange", 98, trace, n, 1, 10)
        cands = [s for m in range(11) for s in (98 + m, 98 - m)
                 if 2 <= s <= n and phase[s - 2] * phase[s - 1] <= 0 and phase[s - 2] < 0]
        self.assertTrue(cands)
        s = cands[0]
        best = s
        for k in range(max(s - 2, 1), min(s + 2, n) + 1):
            if trace[k - 1] > trace[best - 1]:
                best = k
        self.assertEqual(got, best)
        for previous in (-50, 0, 1, n, n + 40):
            r = call("probeTrackPhaseSignChange", previous, trace, n, -1, 3)
            self.assertTrue(r == previous or 1 <= r <= n, (previous, r))


if __name__ == "__main__":
    unittest.main()
