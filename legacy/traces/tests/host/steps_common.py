"""What the step suites share: the step runner, the probe library of the
kernels and a reader of output trace files of its own (records, the main
header, 16-bit samples)."""
import ctypes
import os
import struct
import subprocess

import numpy as np

from common import HostTest, trace_files

WRITE_VOLTS_PER_COUNT = 0.000305176
# A sample written as 16 bits comes back within this of its value.
QUANTUM = 1.5 * WRITE_VOLTS_PER_COUNT

probe = ctypes.CDLL(os.environ["LEGACY_KERNEL_PROBE"])


def kernel(name, *args):
    """An in-place kernel of the probe library on a copy of the last argument."""
    x = np.ascontiguousarray(args[-1], dtype=np.float32).copy()
    conv = [ctypes.c_float(a) if isinstance(a, float) else ctypes.c_int32(a) for a in args[:-1]]
    getattr(probe, name)(*conv, x.ctypes.data_as(ctypes.POINTER(ctypes.c_float)))
    return x


def read_soil_time(path):
    """T_SOIL_SAMPLE as the output's "FT" record holds it."""
    with open(path, "rb") as f:
        data = f.read()
    rec_len = struct.unpack_from("<i", data, 4)[0]
    for i in range(0, len(data), rec_len):
        if data[i:i + 2] == b"FT":
            return float(data[i + 4:i + rec_len].split(b"\0")[0].decode().strip().split()[0])
    return None


def read_output(path):
    """(N_SWEEPS, N_SAMPLES, traces in volts) of an output trace file."""
    with open(path, "rb") as f:
        data = f.read()
    rec_len = struct.unpack_from("<i", data, 4)[0]
    recs = [data[i:i + rec_len] for i in range(0, len(data), rec_len)]
    head = next(k for k, r in enumerate(recs) if r[:3] == b"H00")
    words = struct.unpack_from("<11i", recs[head], 4)
    nsw, ns, ad = words[3], words[4], words[10]
    traces = [np.frombuffer(r[4:4 + 2 * ns], dtype="<i2") for r in recs[head + 1:] if r[:1] == b"R"]
    volts = (np.array(traces, dtype=np.float64).reshape(-1, ns) - ad) * WRITE_VOLTS_PER_COUNT
    return nsw, ns, volts


def stored(volts):
    """The volts that a 16-bit file holds for the given ones."""
    return trace_files.step_profile(np.atleast_2d(volts), 1e-10)[1].reshape(np.shape(volts))


class StepTest(HostTest):
    def profile(self, volts, dt=1e-10, x_cell=0.5, x_offset=0.0, t_soil=0.0, freq_hz=5.0e8, name="S0000001.DZT"):
        """Writes the input file; returns its traces as stored."""
        data, stored = trace_files.step_profile(volts, dt, x_cell, x_offset, t_soil, freq_hz)
        self.write(name, data)
        return stored

    def run_step(self, volts, step, *args, name="S0000001.DZT", every_trace=True, **header):
        """Runs a step on a profile of the given traces, which must be
        16-bit values already (see profile)."""
        stored = self.profile(volts, name=name, **header)
        np.testing.assert_array_equal(stored, volts)
        src = self.path(name)
        out = self.path("OUT_" + name)
        subprocess.run([os.environ["TRACEMATH_STEP"], src, out, step, *[str(a) for a in args]], check=True,
                       cwd=self.folder)
        nsw, ns, traces = read_output(out)
        self.assertEqual((nsw, ns), np.shape(volts))
        if every_trace:
            self.assertEqual(traces.shape, np.shape(volts))
        self.soil_time = read_soil_time(out)
        return traces

    def assertVolts(self, got, want, msg=None):
        np.testing.assert_allclose(got, want, atol=QUANTUM, err_msg=msg or "")
