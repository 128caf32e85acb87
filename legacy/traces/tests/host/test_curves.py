"""The cubic spline against NumPy polynomials and a SciPy banded solve of
the same end conditions; the layer-depth text form against Python's %
formats."""
import ctypes
import unittest

import numpy as np
from scipy.linalg import solve_banded

from common import HostTest
from tracemath_host import I32, P_F32


def reference_spline(x, y, u):
    """Second derivatives M from the tridiagonal system whose end rows make
    the third derivative equal that of the cubic through the end points."""
    x, y = np.asarray(x, float), np.asarray(y, float)
    n = len(x)
    h = np.diff(x)
    delta = np.diff(y) / h

    def third(xs, ys):
        return 6 * np.polyfit(xs, ys, 3)[0]

    ab = np.zeros((3, n))
    rhs = np.zeros(n)
    ab[1, 0], ab[0, 1], rhs[0] = -1 / h[0], 1 / h[0], third(x[:4], y[:4])
    for i in range(1, n - 1):
        ab[2, i - 1], ab[1, i], ab[0, i + 1] = h[i - 1], 2 * (h[i - 1] + h[i]), h[i]
        rhs[i] = 6 * (delta[i] - delta[i - 1])
    ab[2, n - 2], ab[1, n - 1], rhs[n - 1] = -1 / h[-1], 1 / h[-1], third(x[-4:], y[-4:])
    M = solve_banded((1, 1), ab, rhs)
    out = []
    for t in u:
        i = int(np.clip(np.searchsorted(x, t, side="right") - 1, 0, n - 2))
        a, b = x[i + 1] - t, t - x[i]
        out.append(M[i] * a ** 3 / (6 * h[i]) + M[i + 1] * b ** 3 / (6 * h[i])
                   + (y[i] / h[i] - M[i] * h[i] / 6) * a + (y[i + 1] / h[i] - M[i + 1] * h[i] / 6) * b)
    return np.array(out)


class CurveTest(HostTest):
    def spline(self, x, y, u):
        x, y, u = (np.ascontiguousarray(a, dtype=np.float32) for a in (x, y, u))
        v = np.full(len(u), -7.0, dtype=np.float32)
        self.tm.lib.InterpSpline3(ctypes.byref(I32(len(x))), x.ctypes.data_as(P_F32), y.ctypes.data_as(P_F32),
                                  ctypes.byref(I32(len(u))), u.ctypes.data_as(P_F32), v.ctypes.data_as(P_F32))
        return v

    def test_cubics_are_reproduced(self):
        rng = np.random.default_rng(12)
        for n in (4, 5, 9):
            with self.subTest(n=n):
                coeffs = rng.normal(size=4)
                x = np.sort(rng.uniform(-2, 2, n)).astype(np.float32)
                y = np.polyval(coeffs, x.astype(np.float64)).astype(np.float32)
                u = np.sort(rng.uniform(x[0], x[-1], 20)).astype(np.float32)
                want = np.polyval(coeffs, u.astype(np.float64))
                np.testing.assert_allclose(self.spline(x, y, u), want, atol=2e-4 * max(1, np.abs(y).max()))

    def test_small_cases_and_the_ends(self):
        cases = [
            ("parabola", [1, 2, 3], [1, 4, 9], [1.5], [2.25]),
            ("two points", [0, 2], [1, 5], [-1, 1, 3], [-1, 3, 7]),
            ("one point", [4], [3], [0, 9], [3, 3]),
            ("equal first abscissas", [1, 1, 2], [6, 5, 4], [1.5], [6]),
            ("at the last point", [0, 1, 2, 3], [0, 1, 8, 27], [3], [27]),
        ]
        for name, x, y, u, want in cases:
            with self.subTest(name):
                np.testing.assert_allclose(self.spline(x, y, u), want, rtol=1e-6, atol=1e-5)

    def test_general_data_against_a_banded_solve(self):
        rng = np.random.default_rng(7)
        x = np.cumsum(rng.uniform(0.2, 1.0, 12)).astype(np.float32)
        y = rng.normal(size=12).astype(np.float32)
        # Outside the points: the first cubic before, point n's after.
        u = np.sort(np.concatenate([rng.uniform(x[0], x[-1], 30), [x[0] - 0.3, x[3]]])).astype(np.float32)
        got = self.spline(x, y, u)
        inside = (u >= x[0]) & (u <= x[-1])
        np.testing.assert_allclose(got[inside], reference_spline(x, y, u[inside]), rtol=1e-4, atol=1e-4)
        np.testing.assert_allclose(got[~inside], reference_spline(x, y, u[~inside]), rtol=1e-4, atol=1e-4)

    def test_search_never_moves_back(self):
        x, y = [0, 1, 2, 3, 4, 5, 6], [0, 1, 0, 1, 0, 1, 0]
        after = self.spline(x, y, [5.0, 1.0])
        # u = 1 after u = 5 is the cubic of interval 6 extrapolated.
        alone = self.spline(x, y, [5.0])
        self.assertEqual(after[0], alone[0])
        self.assertNotAlmostEqual(float(after[1]), 1.0, places=3)

    def text_form(self, kind, values, n=None, length=80):
        v = np.ascontiguousarray(values, dtype=np.float32)
        self.tm.lib.SRFdata(ctypes.byref(I32(len(v))), v.ctypes.data_as(P_F32))
        buf = ctypes.create_string_buffer(b"#" * length, length)
        self.tm.lib.SRFTextForm(ctypes.byref(I32(kind)), ctypes.byref(I32(len(v) if n is None else n)), buf, length)
        return buf.raw.decode()

    def test_text_form_kinds(self):
        T = "\t"
        cases = [
            (0, [3, 12, 7.9], None, " " * 9 + T + "layer  3" + T + "layer  *" + T + "layer  7" + T),
            (1, [], 2, "Position " + T + "depth    " + T + "depth    " + T),
            (2, [], 1, "[METER]  " + T + "[METER]  " + T),
            (3, [12.34, 1.5, 2.25], None, "%9.1f" % 12.34 + T + "%9.2f" % 1.5 + T + "%9.2f" % 2.25 + T),
            (3, [1.0e9, -3.14159], None, "*" * 9 + T + "%9.2f" % -3.14159 + T),
            (4, [5.7, 1.234, 12.5], None, "%1d" % 5 + T + "%4.2f" % 1.234 + T + "*" * 4 + T),
        ]
        for kind, values, n, want in cases:
            with self.subTest(kind=kind, values=values):
                got = self.text_form(kind, values, n)
                self.assertEqual(got, want.ljust(80))
        # Another kind writes nothing; a short buffer gets the line's start.
        self.assertEqual(self.text_form(9, [1.0]), "#" * 80)
        self.assertEqual(self.text_form(1, [], 3, length=12), "Position " + T + "de")


if __name__ == "__main__":
    unittest.main()
