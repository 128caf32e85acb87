"""The vertical and horizontal filter steps on profiles built here, run by
the step runner and read back with the suite's own reader; each trace is
compared with the kernel (checked against NumPy and SciPy on its own)."""
import unittest

import numpy as np

from steps_common import StepTest, kernel, stored


def profile(nsw=8, ns=128, seed=4):
    rng = np.random.default_rng(seed)
    t = np.arange(ns)
    base = np.sin(2 * np.pi * t / 16.0)[None, :] * np.linspace(0.5, 1.5, nsw)[:, None]
    return stored(base + 0.3 * rng.standard_normal((nsw, ns)) + 0.4)


USER = "0 0 0 0 0 0 1 2 4 2 1 0 0 0 0 0 0"


class VerticalFilterTest(StepTest):
    dt = 1e-10

    def test_kinds_on_the_traces_in_range(self):
        x = profile()
        user = [float(c) for c in USER.split()]
        cases = [
            (0, "FILTER_FIR_Y 100 800", lambda t: kernel("probeBandPassTime", 1e8, 8e8, self.dt, len(t), t)),
            (1, "FILTER_FREQ_Y 300,2000", lambda t: kernel("probeBandPassFreq", 3e8, 2e9, self.dt, len(t), t)),
            (2, "FILTER_NOTCH_Y 500 900", lambda t: kernel("probeNotchFreq", 5e8, 9e8, self.dt, len(t), t)),
            (3, "FILTER_HILBERT anything", lambda t: kernel("probeEnvelopeFreq", len(t), t)),
            (4, "FILTER_USER_Y " + USER,
             lambda t: np.correlate(t, user, mode="same") / sum(user)),
            (5, "CLEAR_Y 12", lambda t: t - np.mean(t)),
        ]
        for kind, line, filt in cases:
            # Positions 0, 0.5, ...: 1.0 and 2.0 are traces 3 and 5, both filtered.
            got = self.run_step(x, "vertical", kind, line, 1.0, 2.0, dt=self.dt)
            for i in range(len(x)):
                want = filt(x[i]) if 2 <= i <= 4 else x[i]
                self.assertVolts(got[i], want, f"{line} trace {i + 1}")

    def test_lines_that_leave_the_traces(self):
        x = profile()
        for kind, line in [(0, "FILTER_FIR_Y 800 100"), (0, "FILTER_FIR_Y 100"), (1, "FILTER_FREQ_Y"),
                           (4, "FILTER_USER_Y 1 2 3"), (6, "CLEAR_Y_DEWOW x"), (9, "UNKNOWN 1 2")]:
            self.assertVolts(self.run_step(x, "vertical", kind, line, dt=self.dt), x, line)
        # No position in range.
        self.assertVolts(self.run_step(x, "vertical", 5, "CLEAR_Y", 10.0, 20.0, dt=self.dt), x)

    def test_dewow_widths_and_the_surface_sample(self):
        x = profile(nsw=3)
        # 2 ns at 0.25 ns is 8 samples, half-window 4, from sample NINT(9.4) = 9.
        dt = 0.25e-9
        got = self.run_step(x, "vertical", 6, "CLEAR_Y_DEWOW 2", dt=dt, t_soil=9.4 * dt)
        for i in range(3):
            want = x[i].astype(np.float64).copy()
            for j in range(9, 129):
                near = [x[i][k - 1] for k in range(j - 4, j + 5) if k != j and 9 <= k <= 128]
                want[j - 1] -= np.mean(near)
            self.assertVolts(got[i], want)
        # At 2 ns a window of 1 sample: the whole-trace mean.
        got = self.run_step(x, "vertical", 6, "CLEAR_Y_DEWOW 2", dt=2e-9)
        self.assertVolts(got, x - x.mean(axis=1, keepdims=True))


class HorizontalFilterTest(StepTest):
    def rows(self, x, kind, first_row, low=0.05, high=0.3, x_cell=0.5):
        """The step's arithmetic row by row with the probe's kernels."""
        nsw, ns = x.shape
        m = nsw + 1
        out = x.copy()
        for j in range(1, ns + 1):
            row = np.zeros(2 * m, np.float32)
            row[:nsw] = x[:, j - 1]
            row[m:] = row[:m][::-1]
            if kind == 0 and j >= first_row:
                row = kernel("probeBandPassSpace", low, high, x_cell, 2 * m, row)
            elif kind == 4:
                row[:m] = kernel("probeUserFilter", m, row[:m])
            out[:, j - 1] = row[:nsw]
        return out

    def test_band_pass_from_the_surface_row(self):
        x = profile(nsw=40, ns=32)
        # 9.4 intervals: row 10 here (the vertical steps would take 9).
        got = self.run_step(x, "horizontal", 0, "FILTER_FIR_X 0.05 0.3", dt=1e-10, t_soil=9.4e-10)
        want = self.rows(x, 0, 10)
        self.assertVolts(got, want)
        self.assertVolts(got[:, :9], x[:, :9])
        self.assertGreater(np.abs(got[:, 9:] - x[:, 9:]).max(), 0.01)

    def test_one_trace_sees_its_mirror(self):
        x = stored(profile(nsw=1, ns=16) + 1.0)
        got = self.run_step(x, "horizontal", 0, "FILTER_FIR_X 0.05 0.9", dt=1e-10)
        want = [kernel("probeBandPassSpace", 0.05, 0.9, 0.5, 4, np.array([v, 0, 0, v]))[0] for v in x[0]]
        self.assertVolts(got[0], want)

    def test_user_filter_on_every_row_and_lines_that_leave_the_data(self):
        x = profile(nsw=30, ns=20)
        got = self.run_step(x, "horizontal", 4, "FILTER_USER_X " + USER, t_soil=5e-10)
        user = np.array([float(c) for c in USER.split()])
        padded = np.vstack([x, np.zeros((1, x.shape[1]))])
        want = np.array([np.correlate(padded[:, j], user, mode="same") / user.sum() for j in range(20)]).T[:30]
        self.assertVolts(got, want)
        for kind, line in [(0, "FILTER_FIR_X 0.5 0.1"), (0, "FILTER_FIR_X"), (4, "FILTER_USER_X 1")]:
            self.assertVolts(self.run_step(x, "horizontal", kind, line), x, line)


if __name__ == "__main__":
    unittest.main()
