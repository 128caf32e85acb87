"""The kernel's documented numeric cases in one table: each row calls the
library and names the value it must give (guarded sizes and indices
included). Run directly, the table is printed."""
import unittest

import numpy as np

from kernel_common import TE, HostTest, f32


def arr(*values):
    return f32(values)


def case_sum(mode, values):
    a = f32(values)
    return TE("ArraySum", mode, len(a), a)


def case_in_place(name, *args):
    """Calls name; returns its last array argument."""
    TE(name, *args)
    return [a for a in args if isinstance(a, np.ndarray)][-1]


def mean_array_twice():
    m = f32([9, 9, 9])
    TE("MeanArray", 1, 3, f32([1, 2, 3]), m)
    first = m.copy()
    TE("MeanArray", 2, 3, f32([3, 4, 5]), m)
    return np.r_[first, m]


def max_bytes():
    dst = np.array([-5, -100, 7], np.int8)
    TE("MaxBytes", 3, np.array([-1, 100, 3], np.int8), dst)
    return dst


def clear_array_10_4():
    a = f32(np.arange(1, 11) ** 2)
    TE("ClearArray", 10, 4, a)
    return a


def clear_array_model():
    a = np.arange(1, 11, dtype=np.float64) ** 2
    windows = [(1, 5)] * 3 + [(i - 2, i + 2) for i in range(4, 8)] + [(6, 10)] * 3
    return np.array([a[i] - a[lo - 1:hi].mean() for i, (lo, hi) in enumerate(windows)])


def smooth_array_100():
    p = f32(np.full(30, 100.0))
    g = f32(np.full(30, -1.0))
    TE("SmoothArray", 30, 1, 6, 25, 5, p, g)
    return np.r_[p[:2], g[4:7], g[24:26]]


def zero_cross(values, start=1):
    x = f32(values)
    _, (s, _, _) = TE.ref("ZeroCross", start, len(x), x)
    return s


def shift_data_up1():
    data = f32([1, 2, 3, 4, 5, 1, 2, 3, 4, 5])
    TE("ShiftDataUp1", 2, 5, np.array([1, 3], np.int32), data)
    return data


def over_sampling(n_in, n_out, values):
    out = f32(np.full(n_out, -1.0))
    TE("OverSampling", n_in, n_out, f32(values), out)
    return out


def sub_sampling(n_in, n_out):
    dst = f32(np.full(n_out + 2, -1.0))
    TE("SubSampling", n_in, n_out, f32(np.arange(1, n_in + 1)), dst)
    return dst


def compute_stc_evi():
    a = arr(1, 2)
    TE("computeStcEvi", 2, a, arr(3, 4), 0.5)
    return a


# (label, call, want); want compared to float32 precision.
CASES = [
    ("ArraySum(1, 0, a)", lambda: case_sum(1, []), 0.0),
    ("ArraySum(1, 4, (1, 2, 3, 4))", lambda: case_sum(1, [1, 2, 3, 4]), 2.5),
    ("ArraySum(0, 4, (1, 2, 3, 4))", lambda: case_sum(0, [1, 2, 3, 4]), 10.0),
    ("MaxArray(1, (-7)) [mend: its magnitude]", lambda: TE("MaxArray", 1, arr(-7)), 7.0),
    ("MaxArray(2, (-7, 3))", lambda: TE("MaxArray", 2, arr(-7, 3)), 7.0),
    ("MinRange(10, 1, (10))", lambda: TE("MinRange", 10, 1, np.array([10], np.int32)), 1000000),
    ("MinRange(10, 3, (4, 13, 30))", lambda: TE("MinRange", 10, 3, np.array([4, 13, 30], np.int32)), 3),
    ("SigmaArray(2, (3, 4))", lambda: TE("SigmaArray", 2, arr(3, 4)), 5.0),
    ("SigmaArray(1, (3))", lambda: TE("SigmaArray", 1, arr(3)), 0.0),
    ("MeanArray k = 1 then k = 2", mean_array_twice, [1, 2, 3, 2, 3, 4]),
    ("CopyArray f = 1.0000005", lambda: case_in_place("CopyArray", 3, 1.0000005, arr(1.1, -2.3, 1e-30), arr(0, 0, 0)),
     arr(1.1, -2.3, 1e-30)),
    ("CopyArray f = 2", lambda: case_in_place("CopyArray", 2, 2.0, arr(1.5, -3), arr(0, 0)), [3, -6]),
    ("ApplyThreshold a = t gives 1", lambda: case_in_place("ApplyThreshold", 3, arr(1, 2, 3), arr(1, 1.5, 4)),
     [1, 0, 1]),
    ("MaxBytes keeps -1 over -5, 100 over -100", max_bytes, np.array([-1, 100, 7], np.int8)),
    ("ClearArray(5, 9, a): the plain mean", lambda: case_in_place("ClearArray", 5, 9, arr(1, 2, 3, 4, 10)),
     [-3, -2, -1, 0, 6]),
    ("ClearArray(10, 4, i^2): windows a(1..5), a(i-2..i+2), a(6..10)", clear_array_10_4, clear_array_model()),
    ("SmoothArray of 100 (j 6..25): p(1, 2) 20 dB, g(5..7) (-1, 0.1, 0.1), g(25, 26) (0.1, -1)",
     smooth_array_100, [20, 20, -1, 0.1, 0.1, 0.1, -1]),
    ("ZeroCross (0.1, 0.5, 1.0, 0.4, -0.2, -0.6), 1..6: peak 3, stop 4", lambda: zero_cross([0.1, 0.5, 1.0, 0.4, -0.2, -0.6]),
     6),
    ("ZeroCross all negative [mend: end, not end + 2]", lambda: zero_cross([-1, -2, -3, -1]), 4),
    ("ZeroCross sign change at the last pair [mend: end, not end + 1]", lambda: zero_cross([1, 2, 3, -1]), 4),
    ("IdStartTime of two identical traces", lambda: TE("IdStartTime", 2, 6, f32([0.1, 0.5, 1.0, 0.4, -0.2, -0.6] * 2)),
     6),
    ("ShiftDataUp1 s = (1, 3), 2 x 5 samples", shift_data_up1, f32([1, 2, 3, 4, 5, 3, 4, 5, 0, 0])),
    ("ShiftSoilcalibration(5, 2, (1 .. 5))", lambda: case_in_place("ShiftSoilcalibration", 5, 2, arr(1, 2, 3, 4, 5)),
     f32([2, 3, 4, 5, 0])),
    ("OverSampling(3, 6, (0, 1, 2))", lambda: over_sampling(3, 6, [0, 1, 2]), f32([0, 0.5, 1, 1.5, 2, 2])),
    ("OverSampling(3, 2, (0, 1, 2)): m = 0", lambda: over_sampling(3, 2, [0, 1, 2]), f32([0, 2])),
    ("SubSampling(10, 5, 1 .. 10), 2 cells spare", lambda: sub_sampling(10, 5), f32([1, 3, 5, 7, 10, -1, -1])),
    ("SubSampling(10, 4) [mend: 4 values, not 5]", lambda: sub_sampling(10, 4), f32([1, 3, 5, 10, -1, -1])),
    ("FilterMax(1, 4, (1, -3, 2, 0))", lambda: case_in_place("FilterMax", 1, 4, arr(1, -3, 2, 0)), f32([3, 3, 3, 2])),
    ("FilterFir low-pass of 1 at 450 MHz, dt 0.1 ns: 13 samples / 10 inside, fewer at the ends",
     lambda: case_in_place("FilterFir", 1e-10, 0.0, 4.5e8, 20, f32(np.ones(20)))[[0, 5, 6, 10, 13, 14, 19]],
     f32([0.7, 1.2, 1.3, 1.3, 1.3, 1.2, 0.7])),
    ("computeStcEvi(2, (1, 2), (3, 4), 0.5)", compute_stc_evi, f32([1.5, 4])),
    ("DelayUnderground(0, 1e8, 9, 3, 4): 5 m twice at 1e8 m/s", lambda: TE("DelayUnderground", 0.0, 1e8, 9.0, 3.0, 4.0),
     1e-7),
    ("DelayUnderground(0.1, 1e8, 9, 0, 2): straight down", lambda: TE("DelayUnderground", 0.1, 1e8, 9.0, 0.0, 2.0),
     4e-8),
    ("DelayUnderground(0.1, 1e8, 9, 5e-5, 2): x below 1e-4, straight",
     lambda: TE("DelayUnderground", 0.1, 1e8, 9.0, 5e-5, 2.0), 2 * np.sqrt(np.float32(5e-5) ** 2 + 4.0) / 1e8),
]


class CaseTable(HostTest):
    def test_cases(self):
        for label, call, want in CASES:
            got = call()
            with self.subTest(label):
                if isinstance(want, np.ndarray) and want.dtype != np.float64:
                    self.assertSame(got, want, label)
                else:
                    self.assertClose(got, want, rtol=2e-7, atol=1e-30, msg=label)


def table():
    for label, call, want in CASES:
        got = call()
        fmt = lambda v: np.array2string(np.asarray(v), precision=7, separator=", ") if np.ndim(v) else repr(v)
        print(f"| {label} | {fmt(got)} | {fmt(want)} |")


if __name__ == "__main__":
    import sys
    if "--table" in sys.argv:
        table()
    else:
        unittest.main()
