"""The time-domain migration: the refracted delay against a
scipy.optimize.brentq solution of Snell's law, the delay table against
NumPy, the summations against NumPy models and a diffractor."""
import math
import unittest

import numpy as np
from scipy.optimize import brentq

from kernel_common import TE, HostTest, f32

C = 3e8


def step_and_all_without_a_table():
    """Before any ComputeMask dx is 0: both summations leave out."""
    out = f32(np.full(8, 5.0))
    TE("MigrationTDStep", 8, 1, 8, 0.0, f32(np.ones(8)), out)
    TE("MigrationTDAll", 1, 8, 1, 8, 0.0, f32([0.0]), f32(np.ones(8)), out)
    return out


FRESH = step_and_all_without_a_table()


def time_of_sine(h, v, n, z, s):
    return 2 * ((z / math.cos(math.asin(s / n))) / v + (h / math.cos(math.asin(s)) - h) / C)


def snell(h, v, permittivity, x, z):
    """(t, sine in the air) of the path z tan tg + h tan ta = x with
    sin ta = n sin tg."""
    n = math.sqrt(permittivity)
    top = math.asin(1 / n) if n > 1 else math.pi / 2
    g = lambda tg: z * math.tan(tg) + h * math.tan(math.asin(min(n * math.sin(tg), 1.0))) - x
    tg = brentq(g, 0.0, top * (1 - 1e-12), xtol=1e-16, rtol=1e-15)
    s = n * math.sin(tg)
    return time_of_sine(h, v, n, z, s), s


def table(K, j_first, j_last, v, dx, dt):
    TE("ComputeMask", K, j_first, j_last, 0, v, dx, 0, dt, 0, 0, 0, 0)


def mask(j, n=256):
    out = np.zeros(n, np.int32)
    TE("GetMask", j, n, out)
    return out


def apertures(K, j_first, j_last):
    """Row by row: (index(0..K), aperture) as the library builds them. Row
    jFirst sets only index(0); its other entries are as GetMask finds them."""
    rows = {}
    for j in range(j_first, j_last + 1):
        idx = np.r_[j, mask(j, K)]
        ap = 0 if j == j_first else max(k for k in range(K + 1) if idx[k] <= j_last)
        rows[j] = (idx, ap)
    return rows


class Delay(HostTest):
    def test_refracted_path_against_brentq(self):
        checked = 0
        for h in (0.001, 0.05, 0.3, 1.0):
            for x in (0.001, 0.01, 0.5, 2.0, 5.0):
                for z in (0.05, 1.0, 3.0):
                    for perm in (1.0, 4.0, 9.0, 25.0):
                        v = float(np.float32(C / math.sqrt(perm)))
                        hh, xx, zz = (float(np.float32(a)) for a in (h, x, z))
                        got = self.te("DelayUnderground", hh, v, perm, xx, zz)
                        want, s = snell(hh, v, perm, xx, zz)
                        # The third pass ends a step of 1.0001 below the
                        # solution's sine.
                        n = math.sqrt(perm)
                        resolution = want - time_of_sine(hh, v, n, zz, s / 1.0001)
                        self.assertLessEqual(got, want * (1 + 3e-7), (h, x, z, perm))
                        self.assertGreaterEqual(got, want - resolution - 3e-7 * want, (h, x, z, perm))
                        checked += 1
        self.assertEqual(checked, 240)

    def test_straight_paths(self):
        self.assertAlmostEqual(self.te("DelayUnderground", 0.0, 1e8, 9.0, 3.0, 4.0), 1e-7, delta=1e-14)
        for z in (0.0, 0.3, 2.0):
            self.assertEqual(self.te("DelayUnderground", 0.1, 1e8, 9.0, 0.0, z), np.float32(2 * np.float32(z) / 1e8))
            self.assertEqual(self.te("DelayUnderground", 0.1, 1e8, 9.0, 9e-5, z),
                             np.float32(2 * math.hypot(np.float32(9e-5), np.float32(z)) / 1e8))
        # Right under the antenna the air part vanishes: 2 z / v.
        self.assertAlmostEqual(self.te("DelayUnderground", 0.5, 1e8, 9.0, 1e-4, 2.0) / 4e-8, 1.0, places=5)


class DelayTable(HostTest):
    def test_rows_against_the_delays(self):
        for height, perm in [(0.0, 9.0), (0.2, 6.0)]:
            TE("SetMigrParameters", height, perm)
            K, j1, j2, v, dx, dt = 40, 15, 300, 1.2e8, 0.03, 1e-10
            table(K, j1, j2, v, dx, dt)
            for j in (16, 17, 60, 200, 300):
                z = np.float32((j - j1) * np.float64(np.float32(dt)) * np.float32(v) / 2)
                want = []
                for k in range(1, K + 1):
                    x = np.float32(k * np.float64(np.float32(dx)))
                    t = np.float32(self.te("DelayUnderground", height, v, perm, float(x), float(z)))
                    q = float(t) / float(np.float32(dt))
                    want.append(j1 + int(math.copysign(math.floor(abs(q) + 0.5), q)))
                self.assertEqual(list(mask(j, K)), want, f"row {j}")
                if height == 0.0:
                    straight = [j1 + round(2 * math.hypot(k * dx, (j - j1) * dt * v / 2) / v / dt) for k in range(1, K + 1)]
                    self.assertLessEqual(max(abs(a - b) for a, b in zip(want, straight)), 1)
        TE("SetMigrParameters", 0.0, 9.0)

    def test_refused_tables_leave_the_rows(self):
        table(10, 5, 50, 1e8, 0.05, 1e-10)
        before = {j: mask(j, 10) for j in (6, 30, 50)}
        for args in [(10, 5, 1025, 1e8, 0.05, 1e-10), (257, 5, 50, 1e8, 0.05, 1e-10), (10, 5, 50, 1e8, 0.0, 1e-10),
                     (10, 5, 50, 1e8, 0.05, 0.0), (10, 5, 50, 0.0, 0.05, 1e-10), (10, 0, 50, 2e8, 0.07, 2e-10)]:
            table(*args)
            for j, row in before.items():
                self.assertEqual(list(mask(j, 10)), list(row), args)
        out = np.full(257, -9, np.int32)
        for j, n in [(0, 5), (1025, 5), (30, 257)]:
            TE("GetMask", j, n, out)
        self.assertTrue(np.all(out == -9))


class Summation(HostTest):
    K, j1, ns, v, dx, dt = 30, 10, 128, 1e8, 0.04, 1e-10

    def setUp(self):
        TE("SetMigrParameters", 0.0, 9.0)
        table(self.K, self.j1, self.ns, self.v, self.dx, self.dt)
        self.rows = apertures(self.K, self.j1, self.ns)

    def model_td(self, block, i, out):
        nt, ns = block.shape
        res = out.astype(np.float64).copy()
        for j in range(self.j1, ns + 1):
            idx, ap = self.rows[j]
            s, c = float(out[i - 1, j - 1]), 0
            for m in range(-ap, ap + 1):
                t = i + m
                if 1 <= t <= nt:
                    s += float(block[t - 1, min(idx[abs(m)], ns) - 1])
                    c += 1
            res[i - 1, j - 1] = s / max(c, 1)
        return res

    def test_migration_td_against_the_model(self):
        block = f32(np.random.default_rng(1).standard_normal((40, self.ns)))
        out = f32(np.zeros((40, self.ns)))
        out[7] = 0.5
        for i in (1, 8, 20, 40):
            want = self.model_td(block, i, out)
            self.te("MigrationTD", 0, self.j1, i, 40, self.ns, 0, block, out)
            self.assertClose(out[i - 1], want[i - 1], rtol=1e-6, atol=1e-6, msg=f"trace {i}")
        # The surface row has aperture 0: the input sample itself.
        self.assertEqual(out[19, self.j1 - 1], block[19, self.j1 - 1])

    def test_edges_average_over_fewer_traces(self):
        nt = 50
        block = f32(np.repeat(np.arange(1, nt + 1, dtype=np.float64)[:, None], self.ns, axis=1))
        out = f32(np.zeros((nt, self.ns)))
        for i in (1, 2, 25, 50):
            self.te("MigrationTD", 0, self.j1, i, nt, self.ns, 0, block, out)
            for j in (self.j1 + 5, 60, 128):
                ap = self.rows[j][1]
                traces = [t for t in range(i - ap, i + ap + 1) if 1 <= t <= nt]
                self.assertAlmostEqual(float(out[i - 1, j - 1]), np.mean(traces), places=4)

    def test_step_never_uses_the_last_sample_and_all_does(self):
        # Find a row whose index(m) is ns, and feed only sample ns.
        m, j = next((m, j) for j in range(self.j1 + 1, self.ns + 1) for m in range(1, self.K + 1)
                    if self.rows[j][0][m] == self.ns and m <= self.rows[j][1])
        trace = f32(np.zeros(self.ns))
        trace[-1] = 1.0
        out = f32(np.zeros(self.ns))
        self.te("MigrationTDStep", self.ns, self.j1, self.ns, m * self.dx, trace, out)
        self.assertTrue(np.all(out == 0.0))
        self.te("MigrationTDAll", 1, self.ns, self.j1, self.ns, 0.0, f32([m * self.dx]), trace, out)
        self.assertEqual(out[j - 1], 1.0)

    def test_step_and_all_against_the_model(self):
        r = np.random.default_rng(2)
        nt = 12
        block = f32(r.standard_normal((nt, self.ns)))
        xs = f32(np.arange(nt) * self.dx * 1.5 + r.uniform(-0.01, 0.01, nt))
        x_out = np.float32(0.2)
        out = f32(np.full(self.ns, 7.0))
        self.te("MigrationTDAll", nt, self.ns, self.j1, self.ns, float(x_out), xs, block, out)
        want = np.zeros(self.ns)
        step = f32(np.zeros(self.ns))
        for t in range(nt):
            q = abs(float(x_out) - float(xs[t])) / float(np.float32(self.dx))
            m = int(math.floor(q + 0.5))
            for j in range(self.j1, self.ns + 1):
                idx, ap = self.rows[j]
                if m <= ap and idx[m] <= self.ns:
                    want[j - 1] += block[t, idx[m] - 1]
            distance = float(xs[t] - x_out)
            self.te("MigrationTDStep", self.ns, self.j1, self.ns, distance, block[t].copy(), step)
        self.assertClose(out, want, rtol=1e-5, atol=1e-5)
        # The step reads index(m) of every row whatever its aperture, below ns.
        want_step = np.zeros(self.ns)
        for t in range(nt):
            d = float(np.float32(xs[t] - x_out))
            q = d / float(np.float32(self.dx))
            m = int(math.copysign(math.floor(abs(q) + 0.5), q))
            for j in range(self.j1, self.ns + 1):
                k = self.rows[j][0][abs(m)]
                if 1 <= k < self.ns:
                    want_step[j - 1] += block[t, k - 1]
        self.assertClose(step, want_step, rtol=1e-5, atol=1e-5)

    def test_refusals_leave_the_outputs(self):
        block = f32(np.ones((3, self.ns)))
        out = f32(np.full((3, self.ns), 2.0))
        self.te("MigrationTD", 0, self.j1, 0, 3, self.ns, 0, block, out)
        self.te("MigrationTD", 0, self.j1, 4, 3, self.ns, 0, block, out)
        self.te("MigrationTD", 0, self.j1, 1, 3, 1025, 0, block, out)
        self.te("MigrationTD", 0, 0, 1, 3, self.ns, 0, block, out)
        self.assertTrue(np.all(out == 2.0))
        trace = f32(np.ones(self.ns))
        step = f32(np.full(self.ns, 3.0))
        # |m| = 257 and rows past 1024.
        self.te("MigrationTDStep", self.ns, self.j1, self.ns, 257 * self.dx, trace, step)
        self.te("MigrationTDStep", self.ns, self.j1, 1025, 0.0, trace, step)
        self.assertTrue(np.all(step == 3.0))
        self.te("MigrationTDAll", 1, self.ns, self.j1, 1025, 0.0, f32([0.0]), trace, step)
        self.assertTrue(np.all(step == 3.0))
        self.assertTrue(np.all(FRESH == 5.0))


class Diffractor(HostTest):
    def test_a_point_diffractor_focuses_at_its_apex(self):
        nt, ns, j1, dx, dt, v = 81, 256, 20, 0.02, 1e-10, 1e8
        apex_trace, apex_sample = 41, 120
        z0 = (apex_sample - j1) * dt * v / 2
        t = np.arange(1, ns + 1)
        block = np.zeros((nt, ns))
        for k in range(1, nt + 1):
            arrival = j1 + 2 * math.hypot((k - apex_trace) * dx, z0) / v / dt
            block[k - 1] = np.exp(-((t - arrival) / 1.5) ** 2)
        block = f32(block)
        TE("SetMigrParameters", 0.0, 9.0)
        table(60, j1, ns, v, dx, dt)
        out = f32(np.zeros((nt, ns)))
        for i in range(1, nt + 1):
            self.te("MigrationTD", 0, j1, i, nt, ns, 0, block, out)
        peak = np.unravel_index(np.argmax(np.abs(out)), out.shape)
        self.assertEqual((peak[0] + 1, peak[1] + 1), (apex_trace, apex_sample))
        # Collapsed: well above the smeared hyperbola ten traces away.
        self.assertGreater(out[apex_trace - 1].max(), 10 * out[apex_trace + 9].max())
        self.assertGreater(out[apex_trace - 1, apex_sample - 1], 0.9)


if __name__ == "__main__":
    unittest.main()
