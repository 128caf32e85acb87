"""MAX_Y against scipy.ndimage.maximum_filter1d, IMAGE_PROCESS against
scipy.ndimage.correlate and shift kernels, SRS_CLEAN_MAP against a NumPy
reshape-mean; run by the step runner, read back with the suite's reader."""
import os
import struct
import subprocess
import unittest

import numpy as np
from scipy import ndimage

from steps_common import StepTest, read_output, stored


def header_reals(path):
    """PROP_VEL and X_CELL of the output's main header."""
    with open(path, "rb") as f:
        data = f.read()
    rec_len = struct.unpack_from("<i", data, 4)[0] // 4 * 4
    for i in range(0, len(data), rec_len):
        if data[i:i + 3] == b"H00":
            text = data[i + 48:i + 48 + 160].decode()
            reals = [float(text[k:k + 16].replace("D", "E")) for k in range(0, 160, 16)]
            return reals[1], reals[6]
    return None


def kernel_args(weights, divisor):
    """The runner's divisor and 289 weights, column by column."""
    return [divisor, *[int(w) for w in np.asarray(weights).flatten(order="F")]]


class MaxEnvelopeTest(StepTest):
    def test_windows_against_maximum_filter(self):
        x = stored(0.5 * np.random.default_rng(4).standard_normal((5, 80)))
        dt = 1e-9  # Y_CELL 0.05
        for w, h in [(0.3, 3), (0.01, 0), (1.0, 10)]:
            got = self.run_step(x, "line", f"MAX_Y {w}", dt=dt, t_soil=10 * dt)
            want = ndimage.maximum_filter1d(np.abs(x), 2 * h + 1, axis=1, mode="nearest")
            want[:, :9] = 0
            self.assertVolts(got, want, f"window {w}")


class ImageProcessTest(StepTest):
    def test_interior_against_correlate(self):
        rng = np.random.default_rng(6)
        x = stored(0.2 * rng.standard_normal((40, 48)))
        K = rng.integers(-2, 4, size=(17, 17))
        d = float(np.abs(K).sum())
        got = self.run_step(x, "line", "IMAGE_PROCESS", 0, 0, *kernel_args(K, d))
        want = ndimage.correlate(x.T.astype(np.float64), K.astype(np.float64), mode="constant") / d
        self.assertVolts(got.T[8:-8, 8:-8], want[8:-8, 8:-8])

    def test_shift_kernels_and_groups_of_512(self):
        x = stored(0.3 * np.random.default_rng(2).standard_normal((1000, 8)))

        def one(u, v):
            K = np.zeros((17, 17), int)
            K[u - 1, v - 1] = 1
            return K

        # Divisor 0 and 0.5 work as 1.
        self.assertVolts(self.run_step(x, "line", "IMAGE_PROCESS", 0, 0, *kernel_args(one(9, 9), 0.0)), x)
        got = self.run_step(x, "line", "IMAGE_PROCESS", 0, 0, *kernel_args(one(10, 9), 0.5))
        # Up one sample; the last row takes the next trace's first, within a group.
        want = np.roll(x.flatten(), -1).reshape(x.shape)
        want[511, -1] = 0
        want[999, -1] = 0
        self.assertVolts(got, want)
        got = self.run_step(x, "line", "IMAGE_PROCESS", 0, 0, *kernel_args(one(9, 10), 1.0))
        want = np.vstack([x[1:], np.zeros((1, 8))])
        want[511] = 0
        self.assertVolts(got, want)


class DecimationTest(StepTest):
    def decimate(self, x, length):
        self.profile(x, x_cell=0.1, name="D0000001.DZT")
        out = self.path("OUT_D.DZT")
        subprocess.run([os.environ["TRACEMATH_STEP"], self.path("D0000001.DZT"), out, "line",
                        f"SRS_CLEAN_MAP {length}"], check=True, cwd=self.folder)
        nsw, ns, traces = read_output(out)
        return nsw, traces, header_reals(out)

    def test_complete_groups_against_reshape_mean(self):
        rng = np.random.default_rng(3)
        # Groups start up to trace N - M: floor((N - 1) / M) of them, so the
        # group 16-20 of 20 traces is dropped; the spacing is the extent
        # ((N - 1) x 0.1) over the count, kept when no group results.
        for n, groups, spacing in [(21, 4, 0.5), (20, 3, 1.9 / 3), (6, 1, 0.5), (5, 0, 0.1)]:
            x = stored(0.3 * rng.standard_normal((n, 16)))
            nsw, got, (prop_vel, x_cell) = self.decimate(x, 0.5)
            self.assertEqual((nsw, len(got)), (groups, groups), n)
            if groups:
                want = x[:groups * 5].reshape(groups, 5, 16).mean(axis=1)
                self.assertVolts(got, want, f"N {n}")
            self.assertAlmostEqual(prop_vel, 1e8, delta=1)
            self.assertAlmostEqual(x_cell, spacing, places=5, msg=f"N {n}")
        # M = 1: nothing written.
        x = stored(0.3 * rng.standard_normal((4, 16)))
        self.assertEqual(len(self.decimate(x, 0.1)[1]), 0)


if __name__ == "__main__":
    unittest.main()
