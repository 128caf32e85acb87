"""The background removal steps against NumPy models of their means, run
by the step runner and read back with the suite's own reader."""
import os
import unittest

import numpy as np

from steps_common import StepTest, stored


def profile(nsw, ns, seed=7):
    rng = np.random.default_rng(seed)
    band = np.sin(2 * np.pi * np.arange(ns) / 12.0)[None, :]
    return stored(0.5 * band + 0.2 * rng.standard_normal((nsw, ns)))


class ClearXTest(StepTest):
    def test_mean_of_the_traces_in_range_off_every_trace(self):
        x = profile(10, 64)
        # x_cell 0.5: positions 1.0..2.0 are traces 3, 4, 5. Y_CELL = 0.005,
        # so D1 0.05 and D2 0.2 are 10 and 40 samples below the surface.
        got = self.run_step(x, "line", "CLEAR_X 0.05 0.2", 1.0, 2.0, t_soil=5e-10)
        mean = x[2:5].mean(axis=0)
        want = x.astype(np.float64).copy()
        want[:, 14:45] -= mean[14:45]
        self.assertVolts(got, want)

    def test_reversed_band_runs_from_above_the_surface_to_the_end(self):
        x = profile(10, 64)
        got = self.run_step(x, "line", "CLEAR_X 0.5 0.2", t_soil=5e-10)
        want = x.astype(np.float64).copy()
        want[:, 3:] -= x.mean(axis=0)[3:]
        self.assertVolts(got, want)
        # No trace in range: a zero mean.
        self.assertVolts(self.run_step(x, "line", "CLEAR_X 0 0.2", 50.0, 60.0), x)


def moving_model(x, h, j1, j2, in_range):
    """Head mean of traces 1..h, moving mean of the 2h neighbours (zeros
    past the ends), tail mean of traces N-h..N."""
    n = len(x)
    x = x.astype(np.float64)
    out = x.copy()
    band = slice(j1 - 1, j2)
    for i in range(n):
        if i < h:
            out[i, band] -= x[:h, band].mean(axis=0)
        elif i >= n - h - 1:
            out[i, band] -= x[n - h - 1:, band].mean(axis=0)
        elif in_range[i]:
            near = [x[k, band] if 0 <= k < n else 0 * x[0, band] for k in range(i - h, i + h + 1) if k != i]
            out[i, band] -= np.mean(near, axis=0)
    return out


class MovingMeanTest(StepTest):
    def test_head_moving_and_tail_means(self):
        x = profile(20, 48)
        # Width 3.0 at x_cell 0.5: H = 3. D1 -1 starts at the surface.
        got = self.run_step(x, "line", "SUBTRACT_MEAN_X 3.0 -1 0.1", 0.0, 6.0, t_soil=4e-10)
        positions = np.arange(20) * 0.5
        want = moving_model(x, 3, 4, 24, positions <= 6.0)
        self.assertVolts(got, want)

    def test_widths_without_neighbours_and_short_profiles(self):
        x = profile(5, 32)
        # A width below X_CELL: H = 0, the traces pass.
        self.assertVolts(self.run_step(x, "line", "SUBTRACT_MEAN_X 0.2 0 0.1"), x)
        # N = 5 <= 2H = 8: every trace written once at least, none outside 1..N.
        got = self.run_step(x, "line", "SUBTRACT_MEAN_X 4.0 0 0.1")
        self.assertEqual(got.shape, x.shape)
        self.assertVolts(got[:, 21:], x[:, 21:])
        self.assertVolts(got[:, :21], x[:, :21] - x[:, :21].mean(axis=0))

    def test_cap_to_256(self):
        x = profile(4, 16)
        # Width 1000 at 0.5 would be H = 1000: capped, and the short
        # profile takes its tail mean.
        got = self.run_step(x, "line", "SUBTRACT_MEAN_X 1000 0 1")
        self.assertVolts(got, x - x.mean(axis=0))

    def test_soil_following_band_and_debug_file(self):
        x = profile(12, 64)
        # 500 MHz at 0.1 ns: NP = 10. MODE 1: the band from sample 1.
        got = self.run_step(x, "line", "SRS_SOIL_SUBRACT_MEAN_X 1 1.0")
        with open(os.path.join(self.folder, "debug.dat")) as f:
            lines = [ln.split() for ln in f.read().splitlines()]
        self.assertEqual([ln[0] for ln in lines], ["SRS_SOIL_SUBRACT_MEAN_X", "X_WND", "N_POINTS", "J1", "J2",
                                                  "HEADER.T_SOIL_SAMPLE", "INDEX_Y_OFFSET"])
        self.assertEqual(int(lines[2][1]), 10)
        self.assertEqual(int(lines[3][1]), 1)
        iyo = int(lines[6][1])
        self.assertEqual(int(lines[4][1]), iyo + 10)
        want = moving_model(x, 1, 1, iyo + 10, np.ones(12, bool))
        self.assertVolts(got, want)


if __name__ == "__main__":
    unittest.main()
