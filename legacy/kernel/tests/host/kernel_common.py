"""What the TraceEngine host tests share: the library, loaded once (named
apart from the trace library's common.py, which the mirror tests import)."""
import os
import sys
import unittest

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from traceengine_host import Double, Text, TraceEngine, f32  # noqa: E402,F401

TE = TraceEngine()


class Asserts:
    def assertClose(self, got, want, rtol=1e-6, atol=1e-7, msg=""):
        np.testing.assert_allclose(np.asarray(got, np.float64), np.asarray(want, np.float64), rtol=rtol, atol=atol,
                                   err_msg=msg)

    def assertSame(self, got, want, msg=""):
        """Bit for bit."""
        got, want = np.ascontiguousarray(got), np.ascontiguousarray(want)
        self.assertEqual(got.dtype, want.dtype, msg)
        self.assertEqual(got.tobytes(), want.tobytes(), msg)


class HostTest(Asserts, unittest.TestCase):
    te = TE
