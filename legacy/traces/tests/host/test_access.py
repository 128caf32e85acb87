"""Trace access through the exports, checked against NumPy on the fixtures."""
import os
import unittest

import numpy as np

from common import HostTest


class AccessTest(HostTest):
    def open(self, name):
        fx = self.fixtures[name]
        # OpenFile keeps the extension code: name the file first.
        self.tm.set_file_name(self.path(name))
        self.tm.open(self.path(name))
        return fx, fx.expect["volts"]

    def all_traces(self, fx):
        ns, nsw = fx.expect["n_samples"], fx.expect["n_sweeps"]
        return np.array([self.tm.trace(i, ns, nsw) for i in range(1, nsw + 1)])

    def test_samples_in_volts_for_each_kind_of_file(self):
        # 16-bit codes, real32 through a version record, real32 by ".XYZ",
        # a DT file whose A/D offset is a real32.
        for name in ["L0001042.DZT", "V0000007.DZT", "H0000003.XYZ", "T0001234.DT"]:
            with self.subTest(name=name):
                fx, volts = self.open(name)
                np.testing.assert_allclose(self.all_traces(fx), volts, rtol=0, atol=1e-6)

    def test_coding_scrambling_and_cache(self):
        fx, volts = self.open("L0001042.DZT")
        self.assertAlmostEqual(self.tm.value(3, 6, 24), 1.000061, places=6)
        self.assertEqual(self.tm.value(4, 1, 24), 0.0)
        # Trace 8 is stored permuted (prefix byte 4) and comes back ordered.
        np.testing.assert_array_equal(self.tm.trace(8, 64, 24), volts[7])
        # Outside the file or the trace: 0.
        self.assertEqual(self.tm.value(0, 1, 24), 0.0)
        self.assertEqual(self.tm.value(25, 1, 30), 0.0)
        self.assertEqual(self.tm.value(1, 65, 24), 0.0)
        self.assertEqual(self.tm.value(5, 1, 4), 0.0)
        # A new open empties the cache even for the same trace number.
        first = self.tm.value(2, 1, 24)
        self.tm.open(self.path("V0000007.DZT"))
        self.assertAlmostEqual(self.tm.value(2, 1, 9), float(self.fixtures["V0000007.DZT"].expect["volts"][1, 0]))
        self.assertNotEqual(first, self.tm.value(2, 1, 9))

    def test_statistics_against_numpy(self):
        fx, volts = self.open("L0001042.DZT")
        e = fx.expect
        x = e["x_offset"] + np.arange(e["n_sweeps"]) * np.float32(e["x_cell"])
        inside = (x >= 3.22) & (x <= 3.58)
        np.testing.assert_allclose(self.tm.power(3.22, 3.58, 64), (volts[inside] ** 2).mean(axis=0), rtol=1e-5)
        np.testing.assert_allclose(self.tm.power1(3, 10, 64), (volts[2:10] ** 2).mean(axis=0), rtol=1e-5)
        np.testing.assert_allclose(self.tm.mean_sweep(3, 10, 64), volts[2:10].mean(axis=0), rtol=1e-5, atol=1e-7)
        # More places than samples: the rest are zeros.
        self.assertTrue((self.tm.power1(1, 24, 70)[64:] == 0).all())
        # Empty and partly outside ranges.
        self.assertTrue((self.tm.power1(5, 3, 64) == 0).all())
        np.testing.assert_allclose(self.tm.mean_sweep(0, 1, 64), volts[0] / 2, rtol=1e-6)
        np.testing.assert_allclose(self.tm.power1(0, 1, 64), volts[0] ** 2, rtol=1e-6)

    def test_data_block_and_layer(self):
        fx, volts = self.open("L0001042.DZT")
        block, rms = self.tm.data(3, 4, 2, 5, 6, 1, 24)
        want = np.stack([volts[t - 1, 4:10] for t in (3, 5, 7, 9)])  # column-major: one trace per column
        np.testing.assert_allclose(block, want.reshape(-1), atol=1e-7)
        self.assertAlmostEqual(rms, float(np.sqrt((want.astype(np.float64) ** 2).mean())), places=5)
        # Room for 4 of 6 values: places 5 and 6 are not written, the RMS divides by 6.
        block, rms = self.tm.data(1, 2, 1, 1, 3, 1, 4, room=6)
        self.assertEqual(list(block[4:]), [-1.0, -1.0])
        stored = np.concatenate([volts[0, 0:3], volts[1, 0:1]]).astype(np.float64)
        self.assertAlmostEqual(rms, float(np.sqrt((stored ** 2).sum() / 6)), places=5)
        # Layer: S = trunc(1.5 ns / 0.5 ns + 2) = 5, samples 5..8 (1-based).
        values, total = self.tm.layer(2, 3, 1, 2, 3, 24)
        e = np.sqrt((volts[1:4, 4:8].astype(np.float64) ** 2).sum(axis=1)) / 3
        np.testing.assert_allclose(values[1:4], e, rtol=1e-5)
        self.assertTrue((values[0] == 0) and (values[4:] == 0).all())
        self.assertAlmostEqual(total, float(np.sqrt((e ** 2).sum() / 3)), places=5)

    def test_altitude_shift(self):
        fx, volts = self.open("L0001042.DZT")
        self.tm.set_altitude([10, 20], [0, 10])
        # Trace 15 shifts by 5, trace 9 by 0, trace 22 (past the last entry) by 10.
        for trace, shift in [(15, 5), (9, 0), (22, 10), (10, 0)]:
            with self.subTest(trace=trace):
                block, _ = self.tm.data(trace, 1, 1, 1, 3, 1, 3)
                np.testing.assert_allclose(block, volts[trace - 1, shift:shift + 3], atol=1e-7)
        # More entries than the table holds are ignored, not written past it.
        self.tm.set_altitude(list(range(1, 701)), [0] * 700)
        block, _ = self.tm.data(15, 1, 1, 1, 3, 1, 3)
        np.testing.assert_allclose(block, volts[14, 0:3], atol=1e-7)
        self.tm.reset_altitude()

    def test_gps_records(self):
        fx, _ = self.open("L0001042.DZT")
        self.assertEqual(self.tm.gps(), fx.expect["gps"])
        self.assertEqual(self.tm.gps(), fx.expect["gps"])
        self.assertAlmostEqual(self.tm.value(3, 6, 24), 1.000061, places=6)
        self.open("V0000007.DZT")
        self.assertEqual(self.tm.gps(), [])

    def test_a_missing_file_is_not_created(self):
        missing = self.path("MISSING1.DZT")
        self.tm.set_file_name(missing)
        self.tm.open(missing)
        self.assertFalse(os.path.exists(missing))
        self.assertEqual(self.tm.value(1, 1, 24), 0.0)

    def test_a_trace_that_does_not_fit_refuses_the_open(self):
        self.tm.open(self.path("O0000001.DZT"))
        self.assertEqual(self.tm.value(1, 1, 2), 0.0)
        self.assertEqual(self.tm.gps(), [])

    def test_velocity_table_ignores_samples_past_its_end(self):
        for k in range(100005):
            self.tm.add_prop_vel(float(k), 1e-9, 1e8)


if __name__ == "__main__":
    unittest.main()
