"""The exported one-trace routines against NumPy and SciPy."""
import unittest

import numpy as np
from scipy import signal

from common import HostTest


class SignalTest(HostTest):
    def test_spectrum(self):
        x = np.random.default_rng(2).standard_normal(128)
        got = self.tm.spectrum(x)
        np.testing.assert_allclose(got, np.abs(np.fft.fft(x)) / np.sqrt(128), rtol=1e-5, atol=1e-5)
        long = np.ones(8200, np.float32)
        np.testing.assert_array_equal(self.tm.spectrum(long), long)

    def test_hilbert_phase_and_half_amplitude(self):
        t = np.arange(512)
        tone = np.cos(2 * np.pi * t / 25.0)
        amp, phase = self.tm.hilbert(tone)
        z = signal.hilbert(tone)
        inner = slice(100, 400)
        np.testing.assert_allclose(amp[inner], np.abs(z[inner]) / 2, rtol=0.05)
        diff = (phase[inner] - np.degrees(np.angle(z[inner])) + 180) % 360 - 180
        self.assertLess(np.abs(diff).max(), 3.0)


if __name__ == "__main__":
    unittest.main()
