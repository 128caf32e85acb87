"""The migration steps on a point diffractor computed with NumPy and
written by the suite's own writer, and the 2.5D stack against a NumPy
model of its shifted neighbour sum."""
import os
import subprocess
import unittest

import numpy as np

from steps_common import StepTest, read_output, stored

DT, DX, V = 1e-10, 0.05, 1e8


def nint(v):
    return np.floor(np.asarray(v) + 0.5).astype(int)


def diffractor(nsw=41, ns=200, apex_trace=21, apex_sample=80, seed=2):
    """t(x) = 2 sqrt(z^2 + x^2) / v, a Gaussian pulse on the hyperbola and
    a little noise, so that every summed sample counts."""
    z = (apex_sample - 1) * DT * 0.5 * V
    x = (np.arange(1, nsw + 1) - apex_trace) * DX
    arrival = 1 + nint(2 * np.sqrt(z * z + x * x) / V / DT)
    s = np.arange(1, ns + 1)
    pulse = np.exp(-((s[None, :] - arrival[:, None]) / 1.5) ** 2)
    rng = np.random.default_rng(seed)
    return stored(pulse + 0.01 * rng.standard_normal((nsw, ns)))


class MigrationTest(StepTest):
    def migrate(self, x, mode, half=16, *rng):
        return self.run_step(x, "migration", mode, 0, half, 1.0, 0, *rng, dt=DT, x_cell=DX)

    def test_time_domain_focuses_the_diffractor_on_its_apex(self):
        x = diffractor()
        got = self.migrate(x, 0)
        self.assertEqual(np.unravel_index(np.argmax(np.abs(got)), got.shape), (20, 79))
        self.assertAlmostEqual(got[20, 79], 1.0, delta=0.02)
        share = lambda a: a[20, 79] ** 2 / (a ** 2).sum()
        self.assertGreater(share(got), 5 * share(x))

    def test_pattern_gives_coherence_one_at_the_apex(self):
        got = self.migrate(diffractor(), 1)
        self.assertAlmostEqual(got[20, 79], 1.0, delta=0.002)
        self.assertLess(np.abs(got[20, 100:]).max(), 0.9)

    def test_inputs_that_pass_unchanged(self):
        x = diffractor(nsw=9)
        # No trace in range.
        self.assertVolts(self.migrate(x, 0, 16, 50.0, 60.0), x)
        # Longer than the hyperbola table.
        long = stored(np.random.default_rng(1).standard_normal((3, 1026)) * 0.1)
        self.assertVolts(self.migrate(long, 0), long)


class Mezzo25DTest(StepTest):
    def test_neighbours_by_offset_and_all(self):
        rng = np.random.default_rng(8)
        ns = 32
        a, b, c = (stored(0.3 * rng.standard_normal((4, ns))) for _ in range(3))
        files = []
        for name, data, off in [("A0000001.DZT", a, 0.0), ("B0000001.DZT", b, 0.0), ("C0000001.DZT", c, 0.02)]:
            self.profile(data, name=name, x_offset=off)
            files.append(self.path(name))
        # Stored sample s is file sample s (surface sample 1); shift t reads
        # stored sample max(t, 1) into output sample 1 + t.
        shifted = lambda v: v[:, np.maximum(np.arange(ns), 1) - 1]
        for all_, absolute, want in [("0", "0", (a + shifted(b)) / 2), ("1", "0", (a + shifted(b) + shifted(c)) / 3),
                                     ("1", "1", np.abs(a + shifted(b) + shifted(c)) / 3)]:
            out = self.path("OUT_A.DZT")
            subprocess.run([os.environ["TRACEMATH_STEP"], files[0], out, "mezzo", "1", all_, "0", absolute, *files],
                           check=True, cwd=self.folder)
            _, _, got = read_output(out)
            self.assertVolts(got, want, f"all {all_} abs {absolute}")

    def test_neighbours_past_the_list_or_too_large_are_refused(self):
        small = stored(0.1 * np.ones((2, 8)))
        files = []
        for k in range(33):
            name = f"N{k:07d}.DZT"
            self.profile(small, name=name)
            files.append(self.path(name))
        # 129 traces of 8192 samples are more than an entry keeps.
        self.profile(np.zeros((129, 8192)), name="BIG00001.DZT")
        out = self.path("OUT_N.DZT")
        run = subprocess.run([os.environ["TRACEMATH_STEP"], files[0], out, "mezzo", "1", "1", "0", "0",
                              self.path("BIG00001.DZT"), *files], check=True, cwd=self.folder, capture_output=True,
                             text=True)
        self.assertEqual(run.stdout.split(), ["refused", self.path("BIG00001.DZT"), "refused", files[32]])
        # 32 equal profiles stacked: the trace itself; shift 0 and 1 both
        # read the first stored sample.
        _, _, got = read_output(out)
        self.assertVolts(got, small)


if __name__ == "__main__":
    unittest.main()
