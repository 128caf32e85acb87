"""Channel positions against NumPy rotations of the array's offsets."""
import unittest

import numpy as np

from kernel_common import Double, HostTest, f32


def configure(te, along, across):
    te("SetArrayConfig", len(along), f32(along), f32(across))


def positions(te, segment, channels, times, fill=np.nan):
    t0, x0, y0, t1, x1, y1 = segment
    n = len(channels)
    xo, yo = np.full(max(n, 1), fill), np.full(max(n, 1), fill)
    te("TrjGetUTM", Double(t0), Double(x0), Double(y0), Double(t1), Double(x1), Double(y1), n,
       np.ascontiguousarray(channels, np.int32), np.ascontiguousarray(times, np.float64), xo, yo)
    return xo[:n], yo[:n]


def rotation_model(segment, along, across, channels, times):
    t0, x0, y0, t1, x1, y1 = segment
    heading = np.arctan2(y1 - y0, x1 - x0)
    R = np.array([[np.cos(heading), -np.sin(heading)], [np.sin(heading), np.cos(heading)]])
    offsets = R @ np.vstack([np.float32(along).astype(np.float64), np.float32(across).astype(np.float64)])
    f = (np.asarray(times) - t0) / (t1 - t0)
    c = np.asarray(channels) - 1
    return (x0 + offsets[0, c] + f * (x1 - x0), y0 + offsets[1, c] + f * (y1 - y0))


class Trajectory(HostTest):
    def test_against_numpy_rotation(self):
        r = np.random.default_rng(1)
        along, across = r.uniform(-2, 2, 128), r.uniform(-1.5, 1.5, 128)
        configure(self.te, along, across)
        for seed in range(5):
            r = np.random.default_rng(seed + 10)
            segment = (r.uniform(0, 100), 500000 + r.uniform(-50, 50), 5000000 + r.uniform(-50, 50), 0, 0, 0)
            segment = (segment[0], segment[1], segment[2], segment[0] + r.uniform(0.1, 5),
                       segment[1] + r.uniform(-20, 20), segment[2] + r.uniform(-20, 20))
            channels = r.integers(1, 129, 300)
            times = segment[0] + (segment[3] - segment[0]) * r.uniform(-0.5, 1.5, 300)
            got = positions(self.te, segment, channels, times)
            want = rotation_model(segment, along, across, channels, times)
            np.testing.assert_allclose(got[0], want[0], rtol=0, atol=1e-7)
            np.testing.assert_allclose(got[1], want[1], rtol=0, atol=1e-7)

    def test_the_part_cases(self):
        # One channel at the reference point: the segment itself.
        configure(self.te, [0.0], [0.0])
        seg = (10.0, 3.0, 4.0, 12.0, 7.0, -2.0)
        x, y = positions(self.te, seg, [1, 1, 1], [10.0, 12.0, 11.0])
        np.testing.assert_array_equal(x, [3.0, 7.0, 5.0])
        np.testing.assert_array_equal(y, [4.0, -2.0, 1.0])
        # 0.5 m to the left heading north: x = -0.5 at every time.
        configure(self.te, [0.0], [0.5])
        x, y = positions(self.te, (0.0, 0.0, 0.0, 1.0, 0.0, 10.0), [1] * 4, [0.0, 0.3, 1.0, 2.0])
        np.testing.assert_allclose(x, -0.5, atol=1e-15)
        np.testing.assert_allclose(y, [0.0, 3.0, 10.0, 20.0], atol=1e-12)
        # 1 m ahead heading east: x0 + 1 at t0.
        configure(self.te, [1.0], [0.0])
        x, y = positions(self.te, (0.0, 5.0, 6.0, 1.0, 9.0, 6.0), [1], [0.0])
        self.assertEqual((x[0], y[0]), (6.0, 6.0))
        # Diagonal: the unit direction (0.7071, 0.7071).
        x, y = positions(self.te, (0.0, 0.0, 0.0, 1.0, 3.0, 3.0), [1], [0.0])
        np.testing.assert_allclose([x[0], y[0]], [np.sqrt(0.5)] * 2, atol=1e-15)

    def test_refused_queries_leave_the_outputs(self):
        configure(self.te, [0.0, 1.0], [0.0, 0.5])
        seg = (0.0, 0.0, 0.0, 1.0, 10.0, 0.0)
        for channels in ([1, 3], [0], [2, -1]):
            x, y = positions(self.te, seg, channels, [0.5] * len(channels), fill=-7.0)
            self.assertTrue(np.all(x == -7.0) and np.all(y == -7.0), channels)
        for bad in [(0.0, 1.0, 1.0, 1.0, 1.0, 1.0), (2.0, 0.0, 0.0, 2.0, 5.0, 0.0)]:
            x, y = positions(self.te, bad, [1], [0.5], fill=-7.0)
            self.assertTrue(x[0] == -7.0 and y[0] == -7.0, bad)
        # 129 channels are not held: the configuration stays.
        self.te("SetArrayConfig", 129, f32(np.ones(129)), f32(np.ones(129)))
        x, _ = positions(self.te, seg, [2], [0.0])
        self.assertEqual(x[0], 1.0)
        # n = 0: no channel left to ask for.
        self.te("SetArrayConfig", 0, f32([]), f32([]))
        x, _ = positions(self.te, seg, [1], [0.0], fill=-7.0)
        self.assertEqual(x[0], -7.0)
        x, _ = positions(self.te, seg, [], [])
        self.assertEqual(len(x), 0)


if __name__ == "__main__":
    unittest.main()
