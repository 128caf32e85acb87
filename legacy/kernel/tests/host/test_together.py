"""TraceEngine, the trace library and the kernel probe (a third copy of the
shared routines) loaded together into one host, each with RTLD_GLOBAL so
that their like-named exports meet: the shared kernels give bit-identical
results through each library, and each keeps its own user filter."""
import ctypes
import os
import unittest

import numpy as np

from traceengine_host import Text, TraceEngine, f32

GLOBAL = os.RTLD_GLOBAL | os.RTLD_NOW
tracemath = ctypes.CDLL(os.environ["TRACEMATH_LIB"], mode=GLOBAL)
probe = ctypes.CDLL(os.environ["LEGACY_KERNEL_PROBE"], mode=GLOBAL)
te = TraceEngine(mode=GLOBAL)

P = ctypes.POINTER(ctypes.c_float)


def ptr(a):
    return a.ctypes.data_as(P)


def trace(n=500, seed=1):
    r = np.random.default_rng(seed)
    t = np.arange(n)
    return f32(np.sin(2 * np.pi * t / 11.0) + 0.5 * np.sin(2 * np.pi * t / 37.0) + 0.3 * r.standard_normal(n))


def user(coefficients):
    return " ".join(str(c) for c in coefficients)


A = [0, 0, 0, 0, 0, 0, 1, 2, 4, 2, 1, 0, 0, 0, 0, 0, 0]
B = [0, 0, 0, 0, 0, 0, 0, -1, 2, -1, 0, 0, 0, 0, 0, 0, 0]
C = [1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1]


def correlate(x, c):
    return np.correlate(x.astype(np.float64), np.array(c, np.float64), mode="same") / np.abs(c).sum()


class Together(unittest.TestCase):
    def same(self, a, b, msg=""):
        self.assertEqual(a.tobytes(), b.tobytes(), msg)

    def test_spectrum_through_both_libraries(self):
        for n in (100, 512, 3000, 8192):
            x = trace(n, n)
            mine, theirs, shared = x.copy(), x.copy(), x.copy()
            te("GetSpectrum", n, mine)
            tracemath.GetSpectrum(ctypes.byref(ctypes.c_int32(n)), ptr(theirs))
            probe.probeGetSpectrum(ctypes.c_int32(n), ptr(shared))
            self.same(mine, theirs, f"n {n}")
            self.same(mine, shared, f"n {n}")
            self.assertFalse(np.array_equal(mine, x))

    def test_notch_through_the_kernel_and_the_shared_kernel(self):
        for lo, hi in [(5e8, 9e8), (1e8, 2e8), (2e9, 3e9)]:
            x = trace(700, 3)
            mine, shared = x.copy(), x.copy()
            te("FilterNotch", lo, hi, 1e-10, 700, mine)
            probe.probeNotchFreq(ctypes.c_float(lo), ctypes.c_float(hi), ctypes.c_float(1e-10), ctypes.c_int32(700),
                                 ptr(shared))
            self.same(mine, shared, f"{lo} {hi}")

    def test_each_library_keeps_its_own_user_filter(self):
        x = trace(300, 4)
        te("FilterUDinit", Text(user(A)))
        raw = user(B).encode()
        self.assertEqual(probe.probeLoadUserFilter(ctypes.c_char_p(raw), ctypes.c_int32(len(raw))), 1)
        mine, shared = x.copy(), x.copy()
        te("FilterUD", 300, mine)
        probe.probeUserFilter(ctypes.c_int32(300), ptr(shared))
        np.testing.assert_allclose(mine, correlate(x, A), rtol=1e-5, atol=1e-6)
        np.testing.assert_allclose(shared, correlate(x, B), rtol=1e-5, atol=1e-6)
        # The same filter through both: the same bits.
        te("FilterUDinit", Text(user(B)))
        mine = x.copy()
        te("FilterUD", 300, mine)
        self.same(mine, shared)
        # A new filter in TraceEngine leaves the probe's; a short text keeps
        # TraceEngine's.
        te("FilterUDinit", Text(user(C)))
        te("FilterUDinit", Text("1 2 3"))
        mine, shared = x.copy(), x.copy()
        te("FilterUD", 300, mine)
        probe.probeUserFilter(ctypes.c_int32(300), ptr(shared))
        np.testing.assert_allclose(mine, correlate(x, C), rtol=1e-5, atol=1e-6)
        np.testing.assert_allclose(shared, correlate(x, B), rtol=1e-5, atol=1e-6)


if __name__ == "__main__":
    unittest.main()
