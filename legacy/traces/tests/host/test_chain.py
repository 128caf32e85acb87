"""A whole processing chain through ProcessCommand on a profile with a
direct wave and a buried point diffractor: the soil sample, background
removal, smoothed gain, migration and a compressed copy leave the focus
where the diffractor was placed."""
import ctypes
import os
import unittest

import numpy as np

from steps_common import StepTest, read_output, read_soil_time, stored
from test_migration import DT, DX, V

NSW, NS = 41, 200
APEX_TRACE, APEX_SAMPLE = 21, 80
# Where the soil-sample search puts the surface of this profile (its
# 0-based sample), checked below; the migration measures time from it.
SOIL = 8


def profile(seed=3):
    z = (APEX_SAMPLE - 1 - SOIL) * DT * 0.5 * V
    x = (np.arange(1, NSW + 1) - APEX_TRACE) * DX
    arrival = 1 + SOIL + np.floor(2 * np.sqrt(z * z + x * x) / V / DT + 0.5)
    s = np.arange(1, NS + 1)
    pulse = np.exp(-((s[None, :] - arrival[:, None]) / 1.5) ** 2)
    direct = 0.8 * np.exp(-((s - 2) / 1.5) ** 2)[None, :]
    rng = np.random.default_rng(seed)
    return stored(pulse + direct + 0.01 * rng.standard_normal((NSW, NS)))


class ChainTest(StepTest):
    def test_chain_focuses_the_diffractor(self):
        x = profile()
        self.profile(x, dt=DT, x_cell=DX, name="CHAIN.DZT")
        os.makedirs(os.path.join(self.folder, "SCRATCH"), exist_ok=True)
        work = os.path.join(self.folder, "work")
        os.makedirs(work, exist_ok=True)
        lib = self.tm.lib
        lib.ProcessCommand.argtypes = [ctypes.c_char_p, ctypes.c_int32]
        out = self.path("CHAIN_OUT.DZT")
        lines = ["RESET  ", "FILE_IN " + self.path("CHAIN.DZT"), "FILE_OUT " + out, "X_MIN -1e30", "X_MAX 1e30",
                 "MIGR_SET 0 16 1.0 0.5 2", "MIGR_FREQ_STANDARD", "COMPRESS_OUT 2 1",
                 "COMMAND SOIL_SAMPLE", "COMMAND CLEAR_X 100", "COMMAND STC_SMOOTH 0.5", "COMMAND MIGRATION_TD",
                 "COMMAND COPY", "EXE"]
        cwd = os.getcwd()
        os.chdir(work)
        try:
            for line in lines:
                lib.ProcessCommand(line.encode(), len(line))
        finally:
            os.chdir(cwd)
        self.assertAlmostEqual(read_soil_time(out), SOIL * DT, delta=DT / 10)
        nsw, ns, got = read_output(out)
        # Two traces averaged into one by the compression.
        self.assertEqual(got.shape, ((NSW + 1) // 2, NS))
        trace, sample = np.unravel_index(np.argmax(np.abs(got)), got.shape)
        self.assertLessEqual(abs(trace - (APEX_TRACE - 1) / 2), 1)
        self.assertLessEqual(abs(sample - (APEX_SAMPLE - 1)), 2)


if __name__ == "__main__":
    unittest.main()
