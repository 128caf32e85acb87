"""The gain steps against NumPy models (numpy.polyfit for the fitted
decay, numpy.interp for the user curve), run by the step runner and read
back with the suite's own reader."""
import ctypes
import os
import struct
import subprocess
import unittest

import numpy as np

from steps_common import StepTest, stored

DT = 1e-10
Y_CELL = 0.5e8 * DT  # PROP_VEL dt / 2


def read_knee(path):
    with open(path, "rb") as f:
        data = f.read()
    rec_len = struct.unpack_from("<i", data, 4)[0]
    for i in range(0, len(data), rec_len):
        if data[i:i + 2] == b"FN":
            return struct.unpack_from("<i", data, i + 4)[0]
    return None


def decaying(nsw, ns, alpha, iyo, seed=3):
    rng = np.random.default_rng(seed)
    z = (np.arange(1, ns + 1) - iyo) * Y_CELL
    amp = 5.0 * np.exp(-alpha * np.clip(z, 0, None))
    sign = rng.choice([-1.0, 1.0], size=(nsw, 1))
    return stored(sign * amp[None, :] + 0.003 * rng.standard_normal((nsw, ns)))


def linear_gain_model(x, iyo):
    """The step's fit and gain with its own slope grid, and the knee."""
    nsw, ns = x.shape
    P = (x.astype(np.float64) ** 2).sum(axis=0)
    dB = 10 * np.log10(P + 1e-16)
    dBmax = 10 * np.log10(P.max() / nsw)
    floor = dB[ns - 31:ns - 10].mean()
    j1, j2 = iyo + round(0.4 / Y_CELL), iyo + round(1.2 / Y_CELL)
    jm = (j1 + j2) // 2
    j = np.arange(j1, j2 + 1)
    pm = dB[j1 - 1:j2].mean()
    slopes = np.cumsum(np.r_[0, np.full(1000, 0.1, np.float32)], dtype=np.float32)
    err = [((dB[j1 - 1:j2] - (pm + (jm - j) * s * Y_CELL)) ** 2).sum() for s in slopes]
    slope = float(slopes[len(err) - 1 - int(np.argmin(err[::-1]))])
    k = 1
    while k < ns - 10 and pm + (jm - k) * slope * Y_CELL > floor:
        k += 1
    kn = k - iyo
    jj = np.arange(1, ns + 1)
    G = np.where(jj > kn + 1, floor, floor + (kn + 1 - jj) * slope * Y_CELL)
    gain = 10 ** (-(G + dBmax) / 20)
    norm = 1 / np.sqrt(((x * gain) ** 2).mean()) / 3
    fitted = -np.polyfit(j * Y_CELL, dB[j1 - 1:j2], 1)[0]
    return slope, fitted, k, x * gain * norm


class LinearGainTest(StepTest):
    def test_fit_against_polyfit_and_the_knee_in_the_next_header(self):
        iyo = 10
        x = decaying(6, 512, 3.0, iyo)
        nxt = self.path("NEXT.DZT")
        os.environ["TRACEMATH_NEXT"] = nxt
        try:
            got = self.run_step(x, "line", "STC_LIN", t_soil=iyo * DT, dt=DT)
        finally:
            del os.environ["TRACEMATH_NEXT"]
        slope, fitted, knee, want = linear_gain_model(x, iyo)
        self.assertLess(abs(slope - fitted), 0.1)
        self.assertGreater(slope, 20.0)
        self.assertEqual(read_knee(nxt), knee)
        np.testing.assert_allclose(got, want, rtol=1e-3, atol=1e-3)

    def test_bands_past_the_trace_and_rising_curves(self):
        # 1.2 depth units below the surface lie past 200 samples: copied.
        x = decaying(4, 200, 3.0, 1)
        self.assertVolts(self.run_step(x, "line", "STC_LIN", dt=DT), x)
        # No trace in range: copied.
        x = decaying(4, 512, 3.0, 1)
        self.assertVolts(self.run_step(x, "line", "STC_LIN", 50.0, 60.0, dt=DT), x)
        # Rising power: slope 0, a flat gain.
        rising = stored(decaying(4, 512, 3.0, 1)[:, ::-1])
        got = self.run_step(rising, "line", "STC_LIN", dt=DT)
        scale = np.median(got[:, 100:400] / rising[:, 100:400])
        self.assertVolts(got[:, 100:400], scale * rising[:, 100:400])


def smooth_model(x, power, i0=0):
    ns = len(x)
    out = x.astype(np.float64).copy()
    top = min(ns, i0 + 8)
    for k in range(top):
        if power[k] > 0.01:
            out[k] /= np.sqrt(power[k])
    L = np.log10(power.astype(np.float64) + 1e-16)
    for j in range(max(i0 + 9, 9), ns - 8):
        m = L[j - 9:j + 8].mean()
        out[j - 1] *= 10 ** (-m / 2)
    return out


class SmoothGainTest(StepTest):
    def test_global_and_windowed_modes(self):
        rng = np.random.default_rng(5)
        n, ns = 100, 48
        x = stored(rng.standard_normal((n, ns)) * np.linspace(2, 0.2, ns)[None, :] * np.linspace(0.5, 1.5, n)[:, None])
        # 0.1 is the global mode.
        got = self.run_step(x, "line", "STC_SMOOTH 0.1", x_cell=0.1)
        power = (x.astype(np.float64) ** 2).mean(axis=0)
        want = np.array([smooth_model(t, power) for t in x])
        np.testing.assert_allclose(got, want, rtol=1e-3, atol=1e-3)
        self.assertVolts(got[:, -8:], x[:, -8:])
        # 0.11 and 1.0 are windowed: h = NINT(w / 0.1), S = 2h + 1, the
        # divisor min(S, h + N - i) (15 at trace 95 for w = 1).
        for w in (0.11, 1.0):
            h = round(w / 0.1)
            S = 2 * h + 1
            got = self.run_step(x, "line", f"STC_SMOOTH {w}", x_cell=0.1)
            padded = np.vstack([x, np.zeros((S, ns))]).astype(np.float64)
            for i in range(1, n + 1):
                first = 1 if i <= h + 1 else i - h
                count = min(S, S // 2 + n - i)
                if w == 1.0 and i == 95:
                    self.assertEqual(count, 15)
                power = (padded[first - 1:first - 1 + S] ** 2).sum(axis=0) / count
                np.testing.assert_allclose(got[i - 1], smooth_model(x[i - 1], power), rtol=1e-3, atol=1e-3,
                                           err_msg=f"w {w} trace {i}")


class UserGainTest(StepTest):
    def test_curve_against_interp(self):
        iyo, ns = 20, 320
        rng = np.random.default_rng(9)
        x = stored(0.2 * rng.standard_normal((3, ns)))
        got = self.run_step(x, "line", "STC_UD", -1e9, 1e9, 0.0, 0.0, 1.0, 20.0, t_soil=iyo * DT, dt=DT)
        z = (np.arange(1, ns + 1) - iyo) * Y_CELL
        gain = np.where(z >= 0, 10 ** (np.interp(z, [0, 1], [0, 20]) / 20), 1.0)
        self.assertAlmostEqual(gain[iyo + 100 - 1], 10 ** 0.5, places=4)
        self.assertEqual(gain[-1], 10.0)
        np.testing.assert_allclose(got, x * gain, rtol=1e-3, atol=1e-3)
        self.assertVolts(got[:, :iyo - 1], x[:, :iyo - 1])
        # No curve: unchanged.
        self.assertVolts(self.run_step(x, "line", "STC_UD", t_soil=iyo * DT, dt=DT), x)

    def test_export_refuses_a_count_past_the_table(self):
        lib = ctypes.CDLL(os.environ["TRACEMATH_LIB"])
        # Only the header of the record exists: a count of 5000 must not be
        # read further.
        head = struct.pack("<fi", 1.0, 5000)
        lib.SetSTC(ctypes.create_string_buffer(head, len(head)))
        full = ctypes.create_string_buffer(struct.pack("<fi", 1.0, 2) + bytes(8 * 1024))
        lib.SetSTC(full)


if __name__ == "__main__":
    unittest.main()
