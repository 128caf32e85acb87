"""The texture analysis step through ProcessCommand: the parameter file's
tag rules as one table, and the votes of each section against a NumPy
reference of the window, its grey levels and its co-occurrence matrix."""
import ctypes
import os
import unittest

import numpy as np

from common import HostTest
from steps_common import StepTest

LOGIN = "SRS_ANALYSIS_LOGIN.XML"
LOGOUT = "SRS_ANALYSIS_LOGOUT.XML"


def nint(v):
    return int(np.sign(v) * np.floor(abs(v) + 0.5))


def votes_of(f1, f3, f4):
    f1, f3, f4 = np.float32(f1), np.float32(f3), np.float32(f4)

    def vote(f, lo, hi, high_is_one):
        if f > np.float32(hi):
            return 1 if high_is_one else 5
        if f < np.float32(lo):
            return 5 if high_is_one else 1
        return 3
    v = [vote(f1, 0.020791, 0.034692, True), vote(f3, 8.665181, 11.21002, False), vote(f4, 0.001937, 0.003078, True)]
    maj = next((c for c in (5, 3, 1) if v.count(c) >= 2), 0)
    return v + [maj]


def login(sections, params=None, count=None, end="</INIZIO>", close_sections=True):
    lines = ["<INIZIO>", "<TRATTE>"]
    if count is not None:
        lines.append(f"<N_SAMPLES>{count}</N_SAMPLES>")
    for xs, xe, up, down in sections:
        lines.append(f"<X_START>{xs}</X_START><X_STOP>{xe}</X_STOP><DEPTH_UP>{up}</DEPTH_UP>"
                     f"<DEPTH_DOWN>{down}</DEPTH_DOWN>")
    if close_sections:
        lines.append("</TRATTE>")
    if params:
        nq, delta, teta, dth, ath = params
        lines += ["<GLCM_PARAMETER>", f"<N_Q>{nq}</N_Q>", f"<DELTA>{delta}</DELTA>", f"<TETA>{teta}</TETA>",
                  f"<D_TH>{dth}</D_TH>", f"<A_TH>{ath}</A_TH>", "</GLCM_PARAMETER>"]
    lines.append(end)
    return "\n".join(lines) + "\n"


class GroundTest(StepTest):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.tm.lib.ProcessCommand.argtypes = [ctypes.c_char_p, ctypes.c_int32]
        cls.cwd = os.getcwd()
        os.chdir(cls.folder)
        rng = np.random.default_rng(21)
        cls.volts = cls.profile(cls, np.clip(rng.standard_normal((24, 64)) * 0.8, -3, 3), name="GROUND.DZT")
        cls.head = cls.tm.header(cls.path(cls, "GROUND.DZT"))

    @classmethod
    def tearDownClass(cls):
        os.chdir(cls.cwd)
        super().tearDownClass()

    def run_login(self, text):
        with open(LOGIN, "w") as f:
            f.write(text)
        if os.path.exists(LOGOUT):
            os.remove(LOGOUT)
        for line in ["RESET  ", "FILE_IN GROUND.DZT", "FILE_OUT GROUND_OUT.DZT", "COMMAND GROUND_ANALYSIS", "EXE"]:
            self.tm.lib.ProcessCommand(line.encode(), len(line))
        if not os.path.exists(LOGOUT):
            return None
        return np.loadtxt(LOGOUT, ndmin=2).reshape(-1, 6)

    def reference(self, section, nq, delta, teta, dth, ath):
        h = self.head
        xs, xe, up, down = section
        t1 = nint(np.float32(xs - h["X_OFFSET"]) / np.float32(h["X_CELL"]))
        t2 = nint(np.float32(xe - h["X_OFFSET"]) / np.float32(h["X_CELL"]))
        iy = max(1, nint(np.float32(h["T_SOIL_SAMPLE"]) / np.float32(h["Y_TIME_CELL"])))
        s1, s2 = iy + nint(np.float32(up) / np.float32(h["Y_CELL"])), iy + nint(np.float32(down) / np.float32(h["Y_CELL"]))
        self.assertTrue(0 <= t1 <= t2 < h["N_SWEEPS"] and 1 <= s1 <= s2 <= h["N_SAMPLES"])
        w = self.volts[t1:t2 + 1, s1 - 1:s2].T.astype(np.float64)
        q = np.clip(np.floor((w + 2.1) * (nq - 1) / 4.2), 0, nq - 1)
        d = delta
        a, b = {0: (q[:, :-d], q[:, d:]), 45: (q[:-d, :-d], q[d:, d:]), 90: (q[:-d, :], q[d:, :]),
                135: (q[d:, :-d], q[:-d, d:])}[teta]
        g, _, _ = np.histogram2d(a.ravel(), b.ravel(), bins=nq, range=[[-0.5, nq - 0.5]] * 2)
        g /= a.size
        i, j = np.nonzero(g)
        dist = np.sqrt(i ** 2 + j ** 2)
        low = dist < dth
        return [xs, xe] + votes_of(g.max(), dist[low].mean(), g[i, j][low].mean())

    def test_login_rules(self):
        params = (16, 1, 0, 14.0, 0.02)
        secs = [(1.0, 6.0, 0.05, 0.3), (3.0, 9.5, 0.1, 0.3), (0.0, 4.0, 0.0, 0.2)]
        ref = [self.reference(s, *params) for s in secs]
        spaced = login(secs[:2], params, 2).replace("<N_Q>", "< n_q >").replace("<TETA>0", "<teta> 0 ")
        cases = [
            ("as written", login(secs[:2], params, 2), ref[:2]),
            ("lower case and blanks in tags", spaced.lower().replace("</inizio>", "</INIZIO>"), ref[:2]),
            ("two announced, three given", login(secs, params, 2), ref[:2]),
            ("second run reuses the parameters", login(secs, None, 3), ref),
            ("no count: no sections", login(secs, params, None), []),
            ("blank before the end line", login(secs, params, 2, end=" </INIZIO>"), None),
            ("section block never closed", login(secs, params, 2, close_sections=False), None),
        ]
        for name, text, want in cases:
            with self.subTest(name):
                got = self.run_login(text)
                if want is None:
                    self.assertIsNone(got)
                else:
                    np.testing.assert_allclose(got, np.array(want, dtype=float).reshape(-1, 6), rtol=1e-6)

    def test_sections_outside_the_profile_vote_three(self):
        params = (8, 1, 45, 4.5, 0.02)
        good = (1.0, 6.0, 0.05, 0.3)
        bad = [(-2.0, 3.0, 0.0, 0.2), (1.0, 30.0, 0.0, 0.2), (1.0, 3.0, 0.0, 5.0), (1.0, 3.0, -0.2, 0.1),
               (2.0, 2.0, 0.0, 0.2)]  # one trace is below DELTA + 1 for teta 45
        got = self.run_login(login(bad + [good], params, len(bad) + 1))
        self.assertEqual(len(got), len(bad) + 1)
        np.testing.assert_array_equal(got[:-1, 2:], 3)
        np.testing.assert_allclose(got[-1], self.reference(good, *params), rtol=1e-6)
        for bad_params in [(1, 1, 0, 4.5, 0.02), (8, 1, 30, 4.5, 0.02)]:
            with self.subTest(params=bad_params):
                got = self.run_login(login([good], bad_params, 1))
                np.testing.assert_array_equal(got[:, 2:], 3)


if __name__ == "__main__":
    unittest.main()
