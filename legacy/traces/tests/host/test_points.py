"""Grid files read back (header and block), XYZ point files read with
numpy.fromfile, and the path helpers against NumPy."""
import ctypes
import math
import os
import struct
import subprocess
import unittest

import numpy as np

from common import HostTest, trace_files
from tracemath_host import F32, HEADER_SIZE, I32, P_F32, parse_header

TF = trace_files
P_F64 = ctypes.POINTER(ctypes.c_double)


def grid_file(pairs, data=()):
    """Tag and value records, the data tag and float data."""
    out = b""
    for tag, value in pairs:
        out += tag.encode()
        if value is not None:
            out += struct.pack("<i" if isinstance(value, int) else "<f", value)
    return out + b"D2XY" + np.asarray(data, dtype="<f4").tobytes()


class PointTest(HostTest):
    def header_g3d(self, path, start=None):
        self.tm.set_file_name(path)
        buf = ctypes.create_string_buffer(start or bytes(HEADER_SIZE), HEADER_SIZE)
        self.tm.lib.GetHeaderG3D(buf)
        return parse_header(buf.raw)

    def block(self, path, traces, samples, n):
        raw = path.encode()
        self.tm.lib.SetFileNameG3D(raw, len(raw))
        data = np.full(max(n, 1), -9.0, dtype=np.float32)
        rms = F32(-1.0)
        a = I32(99)
        self.tm.lib.GetDataFromFileG3D(ctypes.byref(a), ctypes.byref(I32(traces)), ctypes.byref(a), ctypes.byref(a),
                                       ctypes.byref(I32(samples)), ctypes.byref(a), ctypes.byref(rms),
                                       ctypes.byref(I32(n)), data.ctypes.data_as(P_F32))
        return data[:n], rms.value

    def test_grid_round_trip(self):
        rng = np.random.default_rng(8)
        volts = rng.normal(size=(4, 6))
        data, stored = TF.step_profile(volts, dt=1.0e-9, x_cell=0.25, x_offset=3.0, t_soil=2.0e-9)
        src = self.write("G0000001.DZT", data)
        grid = self.path("g.grid")
        subprocess.run([os.environ["TRACEMATH_WRITER"], "grid3d", src, grid], check=True)
        h = self.header_g3d(grid)
        self.assertEqual((h["N_SWEEPS"], h["N_SAMPLES"]), (4, 6))
        self.assertAlmostEqual(h["X_CELL"], 0.25)
        self.assertAlmostEqual(h["X_OFFSET"], 3.0)
        self.assertAlmostEqual(h["Y_TIME_CELL"], 1.0e-9)
        self.assertAlmostEqual(h["T_SOIL_SAMPLE"], 2.0e-9)
        # 2 traces x 3 samples, the samples of one trace consecutive.
        got, rms = self.block(grid, 2, 3, 6)
        want = stored[:2, :3].reshape(-1)
        np.testing.assert_array_equal(got, want)
        self.assertAlmostEqual(rms, float(np.sqrt(np.mean(want.astype(np.float64) ** 2))), places=6)
        # Fewer places than positions: the RMS still divides by all six.
        got, rms = self.block(grid, 2, 3, 4)
        np.testing.assert_array_equal(got, want[:4])
        self.assertAlmostEqual(rms, float(np.sqrt(np.sum(want[:4].astype(np.float64) ** 2) / 6)), places=6)
        # A blank name fails to open: outputs untouched.
        got, rms = self.block("", 2, 3, 2)
        self.assertEqual((got.tolist(), rms), ([-9.0, -9.0], -1.0))

    def test_grid_header_tags(self):
        start = bytearray(HEADER_SIZE)
        struct.pack_into("<f", start, 72, 0.5)  # Y_TIME_CELL before the read
        struct.pack_into("<f", start, 64, -7.0)  # X_CELL, no tag for it below
        cases = [
            ("reversed", [("HYTC", 2.0), ("HNCY", 3), ("HNCX", 5), ("HIYO", 4)], {"N_SWEEPS": 5, "T_SOIL_SAMPLE": 8.0}),
            ("twice", [("HNCX", 5), ("HNCX", 6)], {"N_SWEEPS": 6}),
            ("soil-first", [("HIYO", 4), ("HYTC", 2.0)], {"T_SOIL_SAMPLE": 2.0, "Y_TIME_CELL": 2.0}),
            # An unknown tag has no value record: its value spelling HNCX is a tag.
            ("unknown", [("XXXX", None), ("HNCX", None), ("HNCY", 9)], {"N_SWEEPS": struct.unpack("<i", b"HNCY")[0]}),
        ]
        for name, pairs, want in cases:
            with self.subTest(name):
                h = self.header_g3d(self.write(f"{name}.grid", grid_file(pairs)), bytes(start))
                for key, value in want.items():
                    self.assertEqual(h[key], value, key)
                self.assertEqual(h["X_CELL"], -7.0)

    def test_xyz_files(self):
        x = np.array([1.0, 2.0, 3.0], dtype=np.float32)
        y = np.array([10.0, 20.0, 30.0], dtype=np.float32)
        z = np.array([-1.0, -2.0, -3.0], dtype=np.float32)
        name = self.path("points.xyz")
        raw = name.encode()
        self.tm.lib.SetFileNameXYZ(raw, len(raw))
        args = [v.ctypes.data_as(P_F32) for v in (x, y, z)]
        columns = np.array([[(x[i], y[i], z[i] - k * 0.5) for k in range(2)] for i in range(3)], dtype="<f4")
        # An older, longer file is emptied first.
        open(name, "wb").write(b"\x7f" * 4096)
        cases = [("WriteFileXYZ", [1, 3, 2, 18]), ("WriteFileXYZ1", [3, 2, 18])]
        for routine, head in cases:
            with self.subTest(routine):
                getattr(self.tm.lib, routine)(ctypes.byref(I32(3)), ctypes.byref(I32(2)), ctypes.byref(F32(0.5)),
                                              *args)
                ints = np.fromfile(name, dtype="<i4", count=len(head))
                self.assertEqual(ints.tolist(), head)
                # 12-byte records: record 1 holds the three integers.
                first = 4 * len(head) if routine == "WriteFileXYZ" else 12
                self.assertEqual(os.path.getsize(name), first + columns.nbytes)
                np.testing.assert_array_equal(np.fromfile(name, dtype="<f4", offset=first), columns.reshape(-1))
        self.tm.lib.WriteFileXYZ(ctypes.byref(I32(3)), ctypes.byref(I32(2)), ctypes.byref(F32(0.5)), *args)
        n, m = I32(-1), I32(-1)
        self.tm.lib.ReadHeaderXYZ(ctypes.byref(n), ctypes.byref(m))
        self.assertEqual((n.value, m.value), (3, 2))
        out = [np.zeros(3, dtype=np.float32) for _ in range(3)]
        self.tm.lib.ReadFileXYZ(ctypes.byref(n), *[v.ctypes.data_as(P_F32) for v in out])
        for got, want in zip(out, (x, y, z)):
            np.testing.assert_array_equal(got, want)
        # No point per column: the four header records alone.
        self.tm.lib.WriteFileXYZ(ctypes.byref(I32(3)), ctypes.byref(I32(0)), ctypes.byref(F32(0.5)), *args)
        self.assertEqual(np.fromfile(name, dtype="<i4").tolist(), [1, 3, 0, 0])
        v = np.array([7.0, 8.0, 9.0], dtype=np.float32)
        self.tm.lib.WriteFileVXYZ(ctypes.byref(I32(3)), ctypes.byref(I32(4)), ctypes.byref(F32(1.5)),
                                  ctypes.byref(F32(2.5)), *[a.ctypes.data_as(P_F32) for a in (x, y, v)])
        raw = open(name, "rb").read()
        self.assertEqual(struct.unpack_from("<3i2fi", raw), (1, 3, 4, 1.5, 2.5, 9))
        np.testing.assert_array_equal(np.frombuffer(raw[24:], dtype="<f4"), np.stack([x, y, v], 1).reshape(-1))
        self.assertEqual(len(raw), 24 + 36)

    def test_arctang(self):
        cases = [((0.0, 1.0), math.pi / 2), ((-1.0, 0.0), math.pi), ((-1.0, -0.0), math.pi), ((1.0, -1.0), -math.pi / 4)]
        self.tm.lib.ArcTang.restype = F32
        for (x, y), want in cases:
            with self.subTest(x=x, y=y):
                got = self.tm.lib.ArcTang(ctypes.byref(F32(x)), ctypes.byref(F32(y)))
                self.assertEqual(got, np.float32(want))

    def test_path_coordinates_on_three_segments(self):
        T = np.array([0.0, 10.0, 25.0], dtype=np.float32)
        A = np.array([0.0, math.pi / 2, 0.3], dtype=np.float32)
        X0 = np.array([100.0, 110.0, 110.0], dtype=np.float64)
        Y0 = np.array([200.0, 200.0, 215.0], dtype=np.float64)
        for t, l in [(-2.0, 1.0), (4.0, 0.5), (10.0, 0.0), (12.0, -1.0), (30.0, 2.0)]:
            with self.subTest(t=t):
                j = max([k for k in range(3) if T[k] <= np.float32(t)], default=0)
                s = np.float32(t) - T[j]
                a = float(A[j])
                want = (X0[j] + s * math.cos(a) - l * math.sin(a), Y0[j] + s * math.sin(a) + l * math.cos(a))
                x, y = ctypes.c_double(), ctypes.c_double()
                self.tm.lib.Conv_TL_to_XY(ctypes.byref(F32(t)), ctypes.byref(F32(l)), ctypes.byref(x),
                                          ctypes.byref(y), ctypes.byref(I32(3)), None, T.ctypes.data_as(P_F32),
                                          A.ctypes.data_as(P_F32), X0.ctypes.data_as(P_F64), Y0.ctypes.data_as(P_F64))
                self.assertAlmostEqual(x.value, want[0], places=9)
                self.assertAlmostEqual(y.value, want[1], places=9)


if __name__ == "__main__":
    unittest.main()
