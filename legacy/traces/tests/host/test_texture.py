"""The texture measures through their exports, against NumPy: grey levels,
the co-occurrence matrix of the four directions (numpy.histogram2d of the
pairs cut by slicing), the distance statistics and the votes."""
import ctypes
import unittest

import numpy as np

from common import HostTest

I32 = ctypes.c_int32
F32 = ctypes.c_float


def ptr(a):
    return a.ctypes.data_as(ctypes.c_void_p)


class TextureTest(HostTest):
    def export(self, name):
        return getattr(self.tm.lib, "QRNSRS$" + name)

    def quantize(self, values, nq, vmin, vmax):
        img = np.asfortranarray(np.atleast_2d(values), dtype=np.float32).copy(order="F")
        rows, cols = img.shape
        self.export("QUANTIZE")(ptr(img), ctypes.byref(I32(rows)), ctypes.byref(I32(cols)), ctypes.byref(I32(nq)),
                                ctypes.byref(F32(vmin)), ctypes.byref(F32(vmax)))
        return img

    def glcm(self, img, nq, teta, delta):
        img = np.asfortranarray(img, dtype=np.float32)
        g = np.full((nq, nq), -7.0, dtype=np.float32, order="F")
        mx, tot = I32(-1), I32(-1)
        rows, cols = img.shape
        self.export("GLCM")(ptr(img), ctypes.byref(I32(rows)), ctypes.byref(I32(cols)), ptr(g), ctypes.byref(I32(nq)),
                            ctypes.byref(I32(teta)), ctypes.byref(I32(delta)), ctypes.byref(mx), ctypes.byref(tot))
        return g, mx.value, tot.value

    def dist(self, g, dth, ath):
        g = np.asfortranarray(g, dtype=np.float32)
        d = np.full(g.shape, -1.0, dtype=np.float32, order="F")
        stats = np.zeros(21, dtype=np.float32)
        self.export("DIST_GLCM")(ptr(g), ptr(d), ctypes.byref(I32(g.shape[0])), ctypes.byref(I32(g.shape[1])),
                                 ptr(stats), ctypes.byref(F32(dth)), ctypes.byref(F32(ath)))
        return d, stats

    def votes(self, features):
        f = np.asfortranarray(features, dtype=np.float32)
        v = np.zeros((f.shape[0], 4), dtype=np.int32, order="F")
        self.export("FOULING_VOTES")(ptr(f), ctypes.byref(I32(f.shape[0])), ptr(v))
        return v

    def test_quantize(self):
        got = self.quantize([-2.1, 0.0, 2.1, 5.0, -5.0], 8, -2.1, 2.1)
        np.testing.assert_array_equal(got.ravel(), [0, 3, 7, 7, 0])

    def test_glcm_against_histogram_of_sliced_pairs(self):
        rng = np.random.default_rng(11)
        nq, delta = 6, 2
        img = rng.integers(0, nq, size=(9, 7)).astype(np.float32)
        cuts = {
            0: (img[:, :-delta], img[:, delta:]),
            45: (img[:-delta, :-delta], img[delta:, delta:]),
            90: (img[:-delta, :], img[delta:, :]),
            135: (img[delta:, :-delta], img[:-delta, delta:]),
        }
        for teta, (a, b) in cuts.items():
            with self.subTest(teta=teta):
                h, _, _ = np.histogram2d(a.ravel(), b.ravel(), bins=nq, range=[[-0.5, nq - 0.5]] * 2)
                g, mx, tot = self.glcm(img, nq, teta, delta)
                self.assertEqual((mx, tot), (int(h.max()), a.size))
                np.testing.assert_allclose(g, h / a.size, rtol=1e-6)

    def test_glcm_small_cases_and_refusals(self):
        img = np.array([[0, 1], [1, 0]], dtype=np.float32)
        g, mx, tot = self.glcm(img, 2, 0, 1)
        np.testing.assert_array_equal(g, [[0, 0.5], [0.5, 0]])
        self.assertEqual((mx, tot), (1, 2))
        g, mx, tot = self.glcm(img, 2, 45, 1)
        np.testing.assert_array_equal(g, [[1, 0], [0, 0]])
        self.assertEqual(tot, 1)
        # No pair to count: a wrong direction, a displacement as large as
        # the image, a level outside the matrix; G is never written outside.
        for teta, delta, image in [(30, 1, img), (0, 2, img), (90, -1, img), (0, 1, np.array([[0, 9]], np.float32))]:
            with self.subTest(teta=teta, delta=delta):
                g, mx, tot = self.glcm(image, 2, teta, delta)
                self.assertEqual((mx, tot), (0, 0))
                self.assertTrue(np.all(np.isnan(g)))

    def test_distance_statistics(self):
        rng = np.random.default_rng(5)
        g = rng.random((5, 5)).astype(np.float32)
        g[g < 0.4] = 0
        g /= g.sum()
        dth, ath = 3.0, 0.05
        d, stats = self.dist(g, dth, ath)
        i, j = np.nonzero(g)
        p = g[i, j].astype(np.float64)
        dd = np.sqrt(i ** 2 + j ** 2)
        want_d = np.zeros_like(g, dtype=np.float64)
        want_d[i, j] = dd
        np.testing.assert_allclose(d, want_d, rtol=1e-6)
        low, high = dd < dth, p > ath
        both = low & high
        want = [dd.max(), (p * dd).sum() / len(p), dd.sum() / len(p), (p * dd)[low].sum() / low.sum(),
                (p * dd)[high].sum() / high.sum(), dd[low].sum() / low.sum(), p[low].sum() / low.sum(),
                dd[high].sum() / high.sum(), p[high].sum() / high.sum(), p[low].sum(), p[high].sum(), len(p),
                low.sum(), high.sum(), dd[high].max(), (p * dd)[both].sum() / both.sum(), both.sum(),
                np.sqrt((dd ** 2).sum()) / low.sum(), np.sqrt((p ** 2).sum()) / low.sum(),
                np.sqrt((dd[low] ** 2).sum()) / low.sum(), np.sqrt((p[low] ** 2).sum()) / low.sum()]
        np.testing.assert_allclose(stats, want, rtol=1e-5)

    def test_distance_statistics_without_low_entries(self):
        g = np.array([[0.5, 0.25], [0.0, 0.25]], dtype=np.float32)
        with np.errstate(all="ignore"):
            _, stats = self.dist(g, 0.0, 0.1)
        self.assertEqual(stats[12], 0)
        self.assertTrue(np.all(np.isnan(stats[[3, 5, 6, 19, 20]])))
        self.assertTrue(np.isinf(stats[17]) and np.isinf(stats[18]))

    def test_votes(self):
        nan = float("nan")
        cases = [
            # features 1, 3, 4 -> votes
            ((0.05, 5.0, 0.004), (1, 1, 1, 1)),
            ((0.01, 12.0, 0.001), (5, 5, 5, 5)),
            ((0.020791, 8.665181, 0.001937), (3, 3, 3, 3)),
            ((0.034692, 11.21002, 0.003078), (3, 3, 3, 3)),
            ((0.05, 10.0, 0.001), (1, 3, 5, 0)),
            ((nan, nan, 0.001), (3, 3, 5, 3)),
            ((0.01, 12.0, 0.004), (5, 5, 1, 5)),
        ]
        feats = np.zeros((len(cases), 9), dtype=np.float32)
        for k, ((f1, f3, f4), _) in enumerate(cases):
            feats[k, [0, 2, 3]] = (f1, f3, f4)
            feats[k, [1, 4, 5, 6, 7, 8]] = 99.0
        np.testing.assert_array_equal(self.votes(feats), [want for _, want in cases])


if __name__ == "__main__":
    unittest.main()
