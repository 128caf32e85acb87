"""The gain curves against NumPy models (numpy.polyfit for the fitted
decay) and against the trace library's STC_LIN and STC_SMOOTH steps."""
import unittest

import numpy as np

from kernel_common import HostTest, f32
from mirror import MirrorTest, stored


def rng(seed=1):
    return np.random.default_rng(seed)


def nint(v):
    v = np.float32(v)
    return int(np.sign(v) * np.floor(abs(v) + np.float32(0.5)))


def fit_model(D, i0, dt):
    """The attenuation fit in double precision: (slope, kneeDepth, floor)."""
    n = len(D)
    floor = D[n - 31:n - 10].mean()
    j1, j2 = i0 + nint(np.float32(0.4) / np.float32(dt)), i0 + nint(np.float32(1.2) / np.float32(dt))
    jm = (j1 + j2) // 2
    j = np.arange(j1, j2 + 1)
    band = D[j1 - 1:j2]
    pm = band.mean()
    slopes = np.cumsum(np.r_[0, np.full(1000, 0.1, np.float32)], dtype=np.float32).astype(np.float64)
    err = np.array([((band - (pm + (jm - j) * s * np.float32(dt))) ** 2).sum() for s in slopes])
    slope = slopes[len(err) - 1 - int(np.argmin(err[::-1]))]
    k = 1
    while k < n - 10 and pm + (jm - k) * slope * np.float32(dt) > floor:
        k += 1
    return slope, np.float32((k - i0) * np.float32(dt)), floor, (j1, j2)


def linear_gain_model(P, i0, dt):
    pmax = P.max()
    D = 10 * np.log10(P / pmax + 1e-16)
    slope, knee_depth, floor, band = fit_model(D, i0, dt)
    kn = nint(knee_depth / np.float32(dt))
    j = np.arange(1, len(P) + 1)
    G = np.where(j > kn + 1, floor, floor + (kn + 1 - j) * slope * np.float32(dt))
    return 10 ** (-(G + 10 * np.log10(pmax)) / 20), slope, D, band


def decaying(n_traces, ns, i0, dt, alpha, noise=1e-4, seed=3):
    """A e^(-alpha z) below sample i0, z = (j - i0) dt, random signs, noise."""
    r = rng(seed)
    z = np.clip((np.arange(1, ns + 1) - i0) * dt, 0, None)
    amp = 2.0 * np.exp(-alpha * z)
    return (r.choice([-1.0, 1.0], (n_traces, ns)) * amp[None, :] + noise * r.standard_normal((n_traces, ns)))


class LinearGain(HostTest):
    def test_slope_of_an_exponential_decay_against_polyfit(self):
        i0, dt, ns = 12, 0.01, 512
        for alpha in (0.5, 1.0, 2.0, 3.0):
            x = f32(decaying(8, ns, i0, dt, alpha))
            got = x.copy()
            self.te("StcLinMat", 8, ns, i0, dt, got)
            P = (x.astype(np.float64) ** 2).sum(axis=0)
            D = 10 * np.log10(P / P.max() + 1e-16)
            j1, j2 = i0 + 40, i0 + 120
            fitted = -np.polyfit(np.arange(j1, j2 + 1) * dt, D[j1 - 1:j2], 1)[0]
            # The slope from the gain curve: 20 log10 of the applied factor
            # rises by slope dt per sample down to the knee.
            factor = 20 * np.log10(np.abs(got.astype(np.float64) / x)).mean(axis=0)
            slope = np.median(np.diff(factor[:j2])) / dt
            self.assertLess(abs(slope - fitted), 0.1, f"alpha {alpha}")
            self.assertAlmostEqual(fitted, 20 * alpha * np.log10(np.e), delta=0.5)

    def test_block_against_the_model(self):
        i0, dt, ns, nt = 20, 0.005, 600, 5
        x = f32(decaying(nt, ns, i0, dt, 4.0, seed=7))
        got = x.copy()
        self.te("StcLinMat", nt, ns, i0, dt, got)
        P = (x.astype(np.float64) ** 2).sum(axis=0)
        gain, slope, _, _ = linear_gain_model(P, i0, dt)
        norm = 1 / np.sqrt((x.astype(np.float64) ** 2).mean()) / 3
        self.assertGreater(slope, 20)
        self.assertClose(got, x * gain[None, :] * norm, rtol=2e-5, atol=1e-9)

    def test_coefficients_against_the_model(self):
        i0, dt, n = 5, 0.01, 300
        p = f32((decaying(1, n, i0, dt, 2.0, seed=9)[0] ** 2) * 3.0 + 1e-9)
        g = f32(np.full(n, -1.0))
        self.te("StcLinCoeff", n, i0, dt, p, g)
        gain, _, _, _ = linear_gain_model(p.astype(np.float64), i0, dt)
        self.assertClose(g, gain, rtol=2e-5)

    def test_refused_profiles_leave_the_outputs(self):
        i0, dt = 5, 0.01
        p = f32((decaying(1, 300, i0, dt, 2.0)[0] ** 2))
        for n, i, d, prof in [(300, i0, dt, np.zeros(300)), (300, i0, 0.0, p), (2049, i0, dt, np.ones(2049)),
                              (30, 0, 0.01, p[:30]), (300, 200, dt, p), (0, i0, dt, p)]:
            g = f32(np.full(max(n, 1), -1.0))
            self.te("StcLinCoeff", n, i, d, f32(prof), g)
            self.assertSame(g, f32(np.full(max(n, 1), -1.0)), f"n {n} i0 {i} dt {d}")
        x = f32(decaying(2, 300, i0, dt, 2.0))
        for ns, d, block in [(300, dt, np.zeros(600)), (300, 0.0, x), (120, 0.01, x.ravel()[:240])]:
            # 120 samples at 0.01: J2 = 5 + 120 lies past the trace.
            b = f32(block).copy()
            self.te("StcLinMat", 2, ns, i0, d, b)
            self.assertSame(b, f32(block))
        big = f32(np.ones(2 * 10001))
        self.te("StcLinMat", 2, 10001, 1, 0.01, big)
        self.assertSame(big, f32(np.ones(2 * 10001)))


def smooth_coeff_model(p, i0):
    n = len(p)
    p = p.astype(np.float64).copy()
    p[i0 - 1:] = 10 * np.log10(p[i0 - 1:] + 1e-16)
    p = p.astype(np.float32).astype(np.float64)
    g = np.zeros(n)
    for j in range(i0, n + 1):
        idx = np.clip(np.arange(j - 8, j + 9), 1, n)
        g[j - 1] = np.float32(-p[idx - 1].sum() / 17)
    lo, hi = max(n // 2, 1), n // 2 + n // 4
    R = 4 * (g[lo - 1:hi] + p[lo - 1:hi]).sum() / n
    out = g.copy()
    for j in range(i0, n + 1):
        if j > 7.8 * n / 8 and j >= 2:
            out[j - 1] = np.float32(0.9 * out[j - 2])
        else:
            out[j - 1] = np.float32(min(10 ** ((g[j - 1] - R) / 20), 10000))
    return p, out


class SmoothCoefficients(HostTest):
    def test_against_the_model(self):
        for n, i0 in [(400, 1), (400, 30), (123, 7)]:
            p = f32(rng(n + i0).uniform(0.5, 2.0, n) * np.exp(-np.arange(n) / 80.0))
            q, g = p.copy(), f32(np.zeros(n))
            self.te("StcSmoothCoeff", n, i0, q, g)
            want_p, want_g = smooth_coeff_model(p, i0)
            self.assertClose(q, want_p, rtol=1e-6, atol=1e-5)
            self.assertClose(g[i0 - 1:], want_g[i0 - 1:], rtol=1e-5)

    def test_the_cap_and_the_decay_of_the_last_samples(self):
        n = 400
        p = f32(np.ones(n))
        p[20:80] = 1e-14
        g = f32(np.zeros(n))
        self.te("StcSmoothCoeff", n, 1, p.copy(), g)
        self.assertEqual(g.max(), 10000.0)
        self.assertTrue(np.all(g[30:70] == 10000.0))
        # j > 390: each 0.9 of the one before.
        self.assertClose(g[390:] / g[389:-1], np.full(10, 0.9), rtol=1e-6)
        self.assertNotAlmostEqual(g[389] / g[388], 0.9, places=3)

    def test_starts_outside_the_profile(self):
        p, g = f32(np.ones(50)), f32(np.full(50, -1.0))
        for n, i0 in [(50, 0), (50, 51), (0, 1)]:
            self.te("StcSmoothCoeff", n, i0, p, g)
        self.assertSame(p, f32(np.ones(50)))
        self.assertSame(g, f32(np.full(50, -1.0)))


def apply_smooth_gain(x, power, i0):
    """The shared smoothed gain of one trace."""
    ns = len(x)
    out = x.astype(np.float64).copy()
    for k in range(1, min(ns, i0 + 8) + 1):
        if power[k - 1] > 0.01:
            out[k - 1] /= np.sqrt(power[k - 1])
    L = np.log10(power.astype(np.float64) + 1e-16)
    for j in range(max(i0 + 9, 9), ns - 8):
        out[j - 1] *= 10 ** (-L[j - 9:j + 8].mean() / 2)
    return out


def smooth_mat_model(x, window, dx, i0):
    """The windowed smoothed gain as the kernel defines it: a ring of S slots,
    trace t in slot t mod S, loaded with trace i + h before trace i."""
    nt, ns = x.shape
    if not np.float32(window) > np.float32(0.1):
        power = ((x.astype(np.float64) ** 2).sum(axis=0) / nt).astype(np.float32)
        return np.array([apply_smooth_gain(t, power, i0) for t in x])
    h = nint(np.float32(min(np.float32(window), np.float32(nt) * np.float32(dx) * np.float32(0.5))) / np.float32(dx))
    h = max(1, min(h, nt))
    S = min(2 * h + 1, nt)
    if S < 2 * h + 1:
        # Fewer traces than the window: the mean power of the whole block.
        power = ((x.astype(np.float64) ** 2).sum(axis=0) / S).astype(np.float32)
        return np.array([apply_smooth_gain(t, power, i0) for t in x])
    ring = np.zeros((S, ns))

    def load(t):
        ring[t % S] = x[t - 1] if 1 <= t <= nt else 0.0

    for t in range(1, S + 1):
        load(t)
    out = []
    for i in range(1, nt + 1):
        load(i + h)
        count = max(min(S, S // 2 + nt - i), 1)
        power = ((ring ** 2).sum(axis=0) / count).astype(np.float32)
        out.append(apply_smooth_gain(x[i - 1], power, i0))
    return np.array(out)


class SmoothBlock(HostTest):
    def block(self, nt=100, ns=48, seed=5):
        r = rng(seed)
        return f32(r.standard_normal((nt, ns)) * np.linspace(2, 0.2, ns)[None, :] * np.linspace(0.5, 1.5, nt)[:, None])

    def test_global_and_windowed_modes_against_the_model(self):
        x = self.block()
        # 30 gives h = 50 > 99 / 2: the whole block.
        for window, i0 in [(0.1, 0), (0.1, 10), (0.11, 0), (1.0, 3), (30.0, 0)]:
            got = x.copy().ravel()
            self.te("StcSmoothMat", window, 0.0, 0.0, 0.1, 100, 48, i0, got)
            self.assertClose(got.reshape(100, 48), smooth_mat_model(x, window, 0.1, i0), rtol=2e-5, atol=1e-7,
                             msg=f"window {window} i0 {i0}")

    def test_the_count_at_trace_95_and_a_single_trace(self):
        # dx 0.1, 100 traces, window 1: h 10, S 21, trace 95 divides by 15.
        x = self.block()
        got = x.copy().ravel()
        self.te("StcSmoothMat", 1.0, 0.0, 0.0, 0.1, 100, 48, 0, got)
        ring = x[84:100].astype(np.float64)
        power = ((ring ** 2).sum(axis=0) / 15).astype(np.float32)
        self.assertClose(got.reshape(100, 48)[94], apply_smooth_gain(x[94], power, 0), rtol=2e-5, atol=1e-7)
        one = self.block(nt=1, seed=6)
        got = one.copy().ravel()
        self.te("StcSmoothMat", 1.0, 0.0, 0.0, 0.1, 1, 48, 0, got)
        self.assertTrue(np.all(np.isfinite(got)))
        self.assertClose(got, apply_smooth_gain(one[0], (one[0].astype(np.float64) ** 2).astype(np.float32), 0),
                         rtol=2e-5, atol=1e-7)

    def test_x0_x1_do_not_matter_and_dx_zero_does_nothing(self):
        x = self.block(nt=20)
        a, b = x.copy().ravel(), x.copy().ravel()
        self.te("StcSmoothMat", 0.5, 0.0, 0.0, 0.1, 20, 48, 0, a)
        self.te("StcSmoothMat", 0.5, -7.0, 99.0, 0.1, 20, 48, 0, b)
        self.assertSame(a, b)
        c = x.copy().ravel()
        self.te("StcSmoothMat", 0.5, 0.0, 0.0, 0.0, 20, 48, 0, c)
        self.assertSame(c, x.ravel())


class AgainstTheSteps(MirrorTest):
    def test_linear_gain_has_the_shape_of_stc_lin(self):
        dt_time = 1e-10
        y_cell = 0.5e8 * dt_time
        i0 = 10
        x = stored(decaying(6, 512, i0, y_cell, 3.0, noise=0.003))
        got = self.run_step(x, "line", "STC_LIN", t_soil=i0 * dt_time, dt=dt_time)
        mine = f32(x).copy()
        self.te("StcLinMat", 6, 512, i0, y_cell, mine)
        # The same fit and gain curve; the step's norm is taken after the
        # gain and its dBmax divides Pmax by the trace count: one factor.
        c = (got * mine).sum() / (mine.astype(np.float64) ** 2).sum()
        self.assertVolts(got, c * mine)
        self.assertGreater(np.abs(got - x).max(), 0.1)

    def test_smoothed_gain_is_stc_smooth(self):
        r = rng(5)
        n, ns = 100, 48
        x = stored(r.standard_normal((n, ns)) * np.linspace(2, 0.2, ns)[None, :] * np.linspace(0.5, 1.5, n)[:, None])
        for w in (0.1, 0.11, 1.0):
            got = self.run_step(x, "line", f"STC_SMOOTH {w}", x_cell=0.1)
            mine = f32(x).ravel()
            self.te("StcSmoothMat", w, 0.0, 0.0, 0.1, n, ns, 0, mine)
            self.assertVolts(got, mine.reshape(n, ns), f"window {w}")


if __name__ == "__main__":
    unittest.main()
