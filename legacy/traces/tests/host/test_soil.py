"""The soil-sample and start-time steps and the trace extrema: profiles built
here, run by the step runner, read back with the suite's own reader and
compared with the steps' arithmetic written here over NumPy."""
import os
import unittest

import numpy as np

from steps_common import StepTest, stored

N = 8192


def ricker(n, at, width=4.0, amplitude=2.0):
    t = (np.arange(1, n + 1) - at) / width
    return amplitude * (1 - 2 * t ** 2) * np.exp(-t ** 2)


def start_sample(mean):
    """Largest positive value (first of equals), then forward while the sign holds, + 2 (1-based)."""
    s = int(np.argmax(mean)) + 1 if mean.max() > 0 else 1
    while s < len(mean) and mean[s - 1] * mean[s] > 0:
        s += 1
    return s + 2


def phase_of(trace):
    a = np.zeros(N, complex)
    a[:len(trace)] = trace
    spectrum = np.fft.fft(a)
    spectrum[4095:] = 0
    return np.degrees(np.angle(np.fft.ifft(spectrum)[:len(trace)]))


def track(previous, trace, sign, width):
    phase = phase_of(trace)
    n = len(trace)
    for m in range(width + 1):
        for s in (previous + m, previous - m):
            if not (2 <= s <= n):
                continue
            a, b = phase[s - 2], phase[s - 1]
            if a * b <= 0 and (a > 0 if sign < 0 else a < 0):
                best = s
                for k in range(max(s - 2, 1), min(s + 2, n) + 1):
                    if (trace[k - 1] < trace[best - 1]) if sign < 0 else (trace[k - 1] > trace[best - 1]):
                        best = k
                return best
    return previous


def shifted(trace, shift):
    out = np.zeros_like(trace)
    for j in range(1, len(trace) + 1):
        if 1 <= j + shift <= len(trace):
            out[j - 1] = trace[j + shift - 1]
    return out


class SoilSampleTest(StepTest):
    dt = 1e-10

    def test_automatic_from_the_mean_trace(self):
        rng = np.random.default_rng(5)
        x = stored(ricker(200, 57.0)[None, :] * np.linspace(0.6, 1.4, 6)[:, None]
                   + 0.02 * rng.standard_normal((6, 200)))
        got = self.run_step(x, "soil", 0, "SOIL_SAMPLE", dt=self.dt)
        mean = x.astype(np.float32).sum(axis=0) / np.float32(6)
        s = start_sample(mean)
        self.assertAlmostEqual(self.soil_time, (s - 1) * self.dt, delta=1e-16)
        self.assertVolts(got, x)

    def test_the_peak_at_40_with_the_sign_change_after_43(self):
        mean = np.full(100, -0.1)
        mean[35:43] = 0.3
        mean[39] = 1.0
        x = stored(np.vstack([mean * 0.5, mean * 1.5]))
        self.run_step(x, "soil", 0, "SOIL_SAMPLE", dt=self.dt)
        self.assertAlmostEqual(self.soil_time, 44 * self.dt, delta=1e-16)

    def test_manual_time(self):
        x = stored(ricker(64, 20.0)[None, :].repeat(3, axis=0))
        got = self.run_step(x, "soil", 1, "APPLY_SOIL_SAMPLE 7.5", t_soil=1e-9)
        self.assertAlmostEqual(self.soil_time, 7.5e-9, delta=1e-15)
        self.assertVolts(got, x)
        # No number: the header and the traces pass unchanged.
        got = self.run_step(x, "soil", 1, "APPLY_SOIL_SAMPLE", t_soil=1e-9)
        self.assertAlmostEqual(self.soil_time, 1e-9, delta=1e-15)
        self.assertVolts(got, x)

    def test_soil_following_estimate(self):
        x = stored(ricker(120, 50.0)[None, :].repeat(4, axis=0))
        # 500 MHz at 0.1 ns: a half period of 10 samples around 45.
        self.run_step(x, "srs", 0, "X", 45, 0, 1, dt=self.dt)
        self.assertAlmostEqual(self.soil_time, 49 * self.dt, delta=1e-16)
        self.run_step(x, "srs", 0, "X", 40, 5, 0, dt=self.dt)
        self.assertAlmostEqual(self.soil_time, (start_sample(x[0]) - 1) * self.dt, delta=1e-16)


class ProfileSoilSampleTest(StepTest):
    dt = 1e-10

    def soil_profile(self):
        with open(os.path.join(self.folder, "soil_profile.dat")) as f:
            lines = f.read().splitlines()
        labels = ["HEADER.T_SOIL_SAMPLE ", "INDEX_Y_OFFSET ", "TIME_START ", "INDEX_MAX ", "SIGN ",
                  "SWEEP(INDEX_MAX) ", "N_POINTS "]
        self.assertEqual(len(lines), 7)
        values = []
        for line, label in zip(lines, labels):
            self.assertTrue(line.startswith(label), line)
            values.append(float(line[len(label):]))
        return values

    def test_automatic_tracks_the_surface_onto_its_sample(self):
        ns, nsw = 128, 6
        ats = [40, 41, 43, 44, 44, 46]
        x = stored(np.array([-ricker(ns, a, width=3.0) for a in ats]))
        t_soil = 29.6 * self.dt  # surface sample 30
        got = self.run_step(x, "profile", 0, "PROFILE_SOIL_SAMPLE", dt=self.dt, t_soil=t_soil, freq_hz=5e8)
        i0 = 30
        t = i0 + int(np.argmin(x[0][i0 - 1:]))
        width = 10
        soil, index, start, first, sign, value, points = self.soil_profile()
        self.assertEqual((index, first, sign, points), (i0, t, -1, width))
        self.assertAlmostEqual(start, t * self.dt, delta=1e-15)
        self.assertAlmostEqual(value, x[0][t - 1], places=5)
        self.assertAlmostEqual(soil, t_soil, delta=1e-15)
        for k in range(nsw):
            t = track(t, x[k], -1, width)
            self.assertVolts(got[k], shifted(x[k], t - i0), f"trace {k + 1}")

    def test_manual_start_five_samples_below_the_surface(self):
        ns = 64
        x = stored(np.vstack([np.linspace(1, 2, ns), np.linspace(2, 3, ns)]))
        # No antenna frequency: no search width, the start stays put.
        line = "APPLY_PROFILE_SOIL_SAMPLE 1 0.5"
        got = self.run_step(x, "profile", 1, line, dt=self.dt, t_soil=9.2 * self.dt, freq_hz=0.0)
        self.assertEqual(self.soil_profile()[6], 0)
        for k in range(2):
            want = np.r_[x[k][5:], np.zeros(5)]
            self.assertVolts(got[k], want)
        # A time far past the trace starts at its last sample.
        self.run_step(x, "profile", 1, "APPLY_PROFILE_SOIL_SAMPLE 1 1E6", dt=self.dt, freq_hz=0.0)
        self.assertEqual(self.soil_profile()[3], ns)
        # Without a time the traces pass unchanged and the old file stays.
        got = self.run_step(x, "profile", 1, "APPLY_PROFILE_SOIL_SAMPLE 1", dt=self.dt)
        self.assertVolts(got, x)
        self.assertEqual(self.soil_profile()[3], ns)

    def test_lobe_walk_with_flag_zero(self):
        ns = 100
        x = stored(np.vstack([-ricker(ns, 40.0, width=5.0), -ricker(ns, 41.0, width=5.0)]))
        line = "APPLY_PROFILE_SOIL_SAMPLE 0 0.0"
        got = self.run_step(x, "profile", 1, line, dt=self.dt, t_soil=37.0 * self.dt, freq_hz=5e8)
        i0, width = 38, 10
        t = i0
        for k in range(2):
            t = track(t, x[k], -1 if x[0][i0 - 1] < 0 else 1, width)
            p, e = t, t
            for _ in range(5):
                if not (1 <= p < ns):
                    break
                if not x[k][p - 1] * x[k][p] > 0:
                    e = p + 2
                    break
                p += 1
            self.assertVolts(got[k], shifted(x[k], e - i0), f"trace {k + 1}")


class SecondSoilSampleTest(StepTest):
    dt = 1e-10

    def test_extract_then_apply(self):
        ns, nsw = 120, 9
        rng = np.random.default_rng(8)
        ats = 40 + rng.integers(0, 6, nsw)
        x = stored(np.array([ricker(ns, a, width=3.0) for a in ats]) + 0.01 * rng.standard_normal((nsw, ns)))
        t_soil = 30 * self.dt
        got = self.run_step(x, "second-ext", name="E0000001.DZT", dt=self.dt, t_soil=t_soil)
        self.assertVolts(got, x)
        with open(os.path.join(self.folder, "SECOND_SOIL_SAMPLE.DAT")) as f:
            lines = f.read().split("\n")
        self.assertEqual(lines[-1], "")
        i1 = int(np.floor((np.float32(t_soil) + np.float32(5.6e-10)) / np.float32(self.dt) + 1))
        j = int(round(2.2e-10 / self.dt))
        found = []
        for L in range(1, nsw + 1):
            S = x[max(L - 4, 0):min(L + 3, nsw)].astype(np.float32).sum(axis=0)
            best, O = 0.0, i1
            for k in range(51):
                if i1 + k + j <= ns and S[i1 + k - 1] - S[i1 + k + j - 1] > best:
                    best, O = S[i1 + k - 1] - S[i1 + k + j - 1], i1 + k
            while O <= ns and S[O - 1] > 0:
                O += 1
            found.append(O - 1)
            self.assertEqual([int(v) for v in lines[L - 1].split()], [L, O - 1], L)
        got = self.run_step(x, "second-apply", name="A0000001.DZT", dt=self.dt, t_soil=t_soil)
        i0 = 31
        for L in range(nsw):
            self.assertVolts(got[L], shifted(x[L], found[L] - i0))

    def test_apply_stops_where_the_file_ends(self):
        x = stored(np.ones((4, 32)) * 0.5)
        with open(os.path.join(self.folder, "SECOND_SOIL_SAMPLE.DAT"), "w") as f:
            f.write(" 1 3\n 2 4\n garbage\n 4 4\n")
        got = self.run_step(x, "second-apply", every_trace=False)
        self.assertEqual(len(got), 2)
        self.assertVolts(got[0], np.r_[x[0][2:], 0, 0])
        os.remove(os.path.join(self.folder, "SECOND_SOIL_SAMPLE.DAT"))
        self.assertEqual(len(self.run_step(x, "second-apply", every_trace=False)), 0)


class ExtremaTest(StepTest):
    def test_extremum_search_table(self):
        cases = [
            # trace, start, half-width, polarity, result
            ([0, 2, 5, 5, 1], 3, 2, 1.0, 4),
            ([0, 2, 5, 5, 1], 3, 2, -1.0, 3),
            ([-1, -3, 0, -3, -1], 3, 1, -0.5, 2),
            ([0, 9, 0, 0, 0], 3, 0, 1.0, 3),
            ([0, 9, 0, 0, 0], 3, 0, -1.0, 3),
            ([1, 2, 3, 4, 5], 3, 1, float("nan"), 3),
            # A window past either end reads only the trace.
            ([4, 1, 1, 1, 7], 2, 6, 1.0, 5),
            ([4, 1, 1, 1, 7], 5, 9, 1.0, 5),
            ([4, 1, 1, 1, 7], -20, 3, 1.0, -20),
        ]
        for trace, start, width, polarity, want in cases:
            x = np.array(trace, np.float32)
            self.assertEqual(self.tm.zero_cross_max(start, x, polarity, width), want, (trace, start, width))
            np.testing.assert_array_equal(x, np.array(trace, np.float32))

    def test_zero_cross_phase(self):
        n = 200
        t = np.arange(1, n + 1)
        x = np.sin(2 * np.pi * (t - 80) / 24.0).astype(np.float32) * np.exp(-((t - 90) / 40.0) ** 2).astype(np.float32)
        for start, polarity, width in [(85, 1.0, 12), (85, -1.0, 12), (3, 1.0, 20), (199, -1.0, 30)]:
            sign = 1 if polarity >= 0 else -1
            self.assertEqual(self.tm.zero_cross_phase(start, x, polarity, width), track(start, x, sign, width))
        self.assertEqual(self.tm.zero_cross_phase(5, np.zeros(9000, np.float32), 1.0, 3), 5)


if __name__ == "__main__":
    unittest.main()
