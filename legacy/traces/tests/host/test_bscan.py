"""B-scans made from host data and read by the independent reader; picks
snapped and measured on a NumPy diffractor; ground attenuation and the
sweep resampling against NumPy."""
import ctypes
import math
import os
import struct
import unittest

import numpy as np

from common import HostTest, trace_files
from tracemath_host import F32, I32, P_F32

TF = trace_files
I16 = ctypes.c_int16


def records(path, rec_len):
    data = open(path, "rb").read()
    assert len(data) % rec_len == 0, (len(data), rec_len)
    return [data[i:i + rec_len] for i in range(0, len(data), rec_len)]


def numbers(raw):
    return [float(t.replace("D", "E")) for t in raw.decode("ascii").replace("\0", " ").split()]


# The diffractor: 81 traces 5 cm apart, apex at trace 41, 0.5 m deep at
# 1e8 m/s, samples every 0.5 ns; the amplitude falls off with the offset.
NSW, NS, DX, DT, V, Z = 81, 256, 0.05, 0.5e-9, 1.0e8, 0.5
APEX = 41


def diffractor():
    x = (np.arange(NSW) - (APEX - 1)) * DX
    t = 2.0 * np.sqrt(Z * Z + x * x) / V
    samples = np.arange(NS) * DT
    amp = 1.0 / (1.0 + np.abs(x))
    return (amp[:, None] * np.exp(-0.5 * ((samples[None, :] - t[:, None]) / DT) ** 2)).astype(np.float32)


class BScanTest(HostTest):
    def generate(self, name, data, kind=1, comments=(), **kw):
        args = dict(idSwat=7, xCell=DX, yTimeCell=DT, xStart=1.0, tSoil=0.0, tCoord=2.0, lCoord=3.0, freq=400.0,
                    propVel=V)
        args.update(kw)
        self.tm.set_file_name(name)
        data = np.ascontiguousarray(data, dtype=np.float32)
        nsw, ns = data.shape if data.ndim == 2 else (0, 0)
        ints = lambda v: ctypes.byref(I32(v))
        reals = lambda v: ctypes.byref(F32(v))
        self.tm.lib.GenerateBScan(ints(args["idSwat"]), reals(args["xCell"]), reals(args["yTimeCell"]),
                                  reals(args["xStart"]), reals(args["tSoil"]), reals(args["tCoord"]),
                                  reals(args["lCoord"]), reals(args["freq"]), reals(args["propVel"]),
                                  ctypes.byref(I16(kind)), ints(kw.get("nSweeps", nsw)), ints(kw.get("nSamples", ns)),
                                  data.ctypes.data_as(P_F32))

    def test_generated_file_read_by_the_independent_reader(self):
        data = diffractor()
        data[0, :4] = [20.0, -20.0, 1.0, -1.5 * 10 / 32768]
        name = self.path("L0001234.DZT")
        self.generate(name, data, kind=1)
        R = 2 * NS + 4
        recs = records(name, R)
        self.assertEqual([r[:4] for r in recs[:11]], [b"V0 \0", b"GI \0", b"FX \0", b"FT \0", b"FQ \0", bytes(4),
                                                      b"AA \0", b"AC1\0", b"AM0\0", b"ATX\0", b"ARX\0"])
        self.assertEqual(struct.unpack_from("<i", recs[0], 4)[0], R)
        self.assertEqual(recs[5], bytes(R))
        self.assertEqual(numbers(recs[1][4:]), [7])
        self.assertEqual(numbers(recs[2][4:]), [1.0])
        self.assertEqual(recs[6][4:19], b"SIMULATED_ARRAY")
        self.assertEqual(struct.unpack_from("<5i", recs[7], 4), (1, 1, 1, 1, 1))
        # The eighth character before the dot: L of "L0001234".
        self.assertEqual(recs[8][4:5], b"L")
        self.assertEqual(numbers(recs[8][5:]), [3.0, 2.0])
        self.assertEqual(recs[9][4:57].decode(), TF.fixed16(0) * 3 + "  400")
        fox = [r for r in recs if r[:4] == b"FOX\0"]
        self.assertEqual(fox[-1][4:].decode().strip(), "Synthetic data: fusion")
        main = recs[11 + len(fox)]
        self.assertEqual(main[:4], b"H00\0")
        self.assertEqual(struct.unpack_from("<11i", main, 4), (R, NSW, NS, NSW, NS, 0, 1, 1, 0, 0, 0))
        reals = numbers(main[48:208])
        np.testing.assert_allclose(reals, [4.0e8, V, NS * DT, NS * DT, 124.0, 0.0077, DX, DX, DX, DT * V * 0.5],
                                   rtol=1e-6)
        traces = recs[12 + len(fox):]
        self.assertEqual(len(traces), NSW)
        self.assertTrue(all(r[:4] == b"R\0\0\0" for r in traces))
        codes = np.frombuffer(b"".join(r[4:] for r in traces), dtype="<i2").reshape(NSW, NS)
        self.assertEqual(codes[0, :4].tolist(), [32767, -32767, 3277, -2])
        np.testing.assert_array_equal(codes[1:], np.clip(np.round(data[1:] / (10 / 32768)), -32767, 32767))
        # And the library's own reader agrees.
        h = self.tm.header(name)
        self.assertEqual((h["N_SWEEPS"], h["N_SAMPLES"], h["ID_SWAT"]), (NSW, NS, 7))

    def test_short_records_cut_the_header_text_and_the_caption_follows_the_history(self):
        name = self.path("T0000002.DZT")
        self.generate(name, np.zeros((2, 40)), kind=0)
        recs = records(name, 84)
        fox = [r for r in recs if r[:3] == b"FOX"]
        self.assertEqual(fox[-1][4:].decode().strip(), "Synthetic data: cross-gen.")
        main = next(r for r in recs if r[:4] == b"H00\0")
        self.assertEqual(main[48:], (TF.fixed16(4.0e8) + TF.fixed16(V) + TF.fixed16(40 * DT))[:36].encode())

    def test_refused_inputs_write_nothing(self):
        # The name as FILE_NAME holds it: a short one has no direction letter.
        cases = [("odd samples", "L0000003.DZT", np.zeros((2, 41))), ("short name", "A.DZT", np.zeros((2, 40)))]
        here = os.getcwd()
        os.chdir(self.folder)
        try:
            for label, name, data in cases:
                with self.subTest(label):
                    self.generate(name, data)
                    self.assertFalse(os.path.exists(name))
        finally:
            os.chdir(here)

    def test_picks_move_onto_the_apex_and_the_velocity_is_found(self):
        name = self.path("L0000010.DZT")
        self.generate(name, diffractor(), xStart=0.0)
        self.tm.open(name)
        apex_x, apex_t = (APEX - 1) * DX, 2 * Z / V
        # Picked one trace left and two samples late; the guess 0.9e8.
        x, t, power, v, count = F32(apex_x - DX), F32(apex_t + 2 * DT), F32(-1), F32(0.9e8), I32(-1)
        self.tm.lib.ComputeMaxPower(*[ctypes.byref(a) for a in (x, t, power, v, count)])
        self.assertAlmostEqual(x.value, apex_x, places=5)
        self.assertAlmostEqual(t.value, apex_t, delta=1e-12)
        self.assertLessEqual(abs(v.value - V), 1.0e6)
        self.assertEqual(count.value, NSW - APEX)
        self.assertGreater(power.value, 1.0)

        energy = lambda pos, tt: self._energy(pos, tt)
        at_apex = energy(apex_x, apex_t)
        for pos, tt in [(apex_x + 10 * DX, apex_t), (apex_x, apex_t + 12 * DT), (apex_x - 20 * DX, apex_t / 2)]:
            self.assertGreater(at_apex, energy(pos, tt), (pos, tt))
        self.tm.close()

    def _energy(self, pos, t):
        e = F32(-1.0)
        self.tm.lib.ComputeEnergy(ctypes.byref(F32(pos)), ctypes.byref(F32(t)), ctypes.byref(e))
        return e.value

    def test_zero_profile_and_points_outside(self):
        name = self.path("L0000011.DZT")
        self.generate(name, np.zeros((20, 64)))
        self.tm.open(name)
        self.assertEqual(self._energy(0.5, 10 * DT), 0.0)
        x, t, power, v, count = F32(0.5), F32(10 * DT), F32(-1), F32(1e8), I32(-1)
        self.tm.lib.ComputeMaxPower(*[ctypes.byref(a) for a in (x, t, power, v, count)])
        self.assertEqual((x.value, t.value, count.value), (F32(0.5).value, F32(10 * DT).value, 0))
        self.tm.close()
        # A point below the trace, and one with a guess that makes every
        # velocity zero or negative, on the diffractor.
        name = self.path("L0000012.DZT")
        self.generate(name, diffractor(), xStart=0.0)
        self.tm.open(name)
        self.assertEqual(self._energy((APEX - 1) * DX, NS * DT * 2), 0.0)
        x, t, power, v, count = F32((APEX - 1) * DX), F32(2 * Z / V), F32(-1), F32(-5e7), I32(-1)
        self.tm.lib.ComputeMaxPower(*[ctypes.byref(a) for a in (x, t, power, v, count)])
        self.assertEqual((count.value, v.value), (0, -5e7))
        self.tm.close()

    def test_ground_attenuation_against_numpy(self):
        rng = np.random.default_rng(3)
        dt, ns = 1.0e-9, 64
        fade = np.exp(-0.08 * np.arange(ns))
        volts = rng.choice([-1.0, 1.0], size=(6, ns)) * fade * 3.0
        data, stored = TF.step_profile(volts, dt=dt, t_soil=3.4e-9)
        path = self.write("G0000002.DZT", data)
        y_cell = self.tm.header(path)["Y_CELL"]  # the reader's, as a float32
        self.tm.open(path)
        P = (stored[1:5].astype(np.float64) ** 2).sum(axis=0)  # traces 2..5
        i0 = round(3.4) + 1
        d = math.floor(i0 + 0.2 / y_cell)
        want = 10 * math.log10(P[i0 - 1:i0 + 5].sum() / P[d - 1:d + 5].sum())
        result = F32(-99.0)
        self.tm.lib.GroundExtim(ctypes.byref(I32(2)), ctypes.byref(I32(5)), ctypes.byref(result), None, None)
        self.assertAlmostEqual(result.value, want, places=4)
        one = F32(-99.0)
        self.tm.lib.GroundExtim(ctypes.byref(I32(3)), ctypes.byref(I32(3)), ctypes.byref(one), None, None)
        P3 = stored[2].astype(np.float64) ** 2
        self.assertAlmostEqual(one.value, 10 * math.log10(P3[i0 - 1:i0 + 5].sum() / P3[d - 1:d + 5].sum()), places=4)
        self.tm.close()

    def test_interpolation_across_traces(self):
        positions = [0.0, 1.0, 2.5, 4.0]
        rng = np.random.default_rng(4)
        traces = rng.normal(size=(4, 10)).astype(np.float32)
        for k, (p, tr) in enumerate(zip(positions, traces), start=1):
            self.tm.lib.SetSweep(ctypes.byref(I32(k)), ctypes.byref(F32(p)), ctypes.byref(I32(10)),
                                 tr.ctypes.data_as(P_F32))
        # Refused: index 512 and 8193 samples change nothing.
        big = np.ones(8193, dtype=np.float32)
        self.tm.lib.SetSweep(ctypes.byref(I32(512)), ctypes.byref(F32(9.0)), ctypes.byref(I32(10)),
                             big.ctypes.data_as(P_F32))
        self.tm.lib.SetSweep(ctypes.byref(I32(4)), ctypes.byref(F32(9.0)), ctypes.byref(I32(8193)),
                             big.ctypes.data_as(P_F32))

        def interpolate(dx, m):
            out = np.full(m * 10, -7.0, dtype=np.float32)
            self.tm.lib.InterpolateBScan(ctypes.byref(F32(dx)), ctypes.byref(I32(m)), ctypes.byref(I32(10)),
                                         out.ctypes.data_as(P_F32))
            return out.reshape(m, 10)

        got = interpolate(0.5, 10)  # 0 .. 4.5: the last beyond the end
        grid = np.arange(10) * 0.5
        want = np.array([[np.interp(g, positions, traces[:, j]) for j in range(10)] for g in grid])
        np.testing.assert_allclose(got, want, rtol=1e-5, atol=1e-6)
        np.testing.assert_array_equal(interpolate(0.0, 3), np.tile(traces[0], (3, 1)))


class ScratchTest(HostTest):
    def scratch(self, direction, ns, nsw, values):
        out = self.path(f"S{direction}0001.XZT")
        lines = ["<VERSION>", "1.0", "<FILE>", out, "<DIRECTION>", direction, "<ID_SCAN>", "5", "<X_CELL>", "0.1",
                 "<Y_TIME_CELL>", "2.0E-10", "<T_COORD>", "7.5", "<L_COORD>", "-2.25", "<T_SOIL_SAMPLE>", "0",
                 "not a tag", "<PROP_VEL>", "1.2E8", "<ANTENNA_TX>", "0.1 0.2 0.0 399.6", "<ANTENNA_RX>",
                 "-0.1 0.2 90.0 600", "<NUM_SWEEPS>", str(nsw), "<NUM_SAMPLERS>", str(ns), "<DATA>"]
        lines += [repr(float(v)) for v in values.reshape(-1)]
        with open(self.path("TARVO_SCRATCH.DAT"), "w") as f:
            f.write("\r\n".join(lines) + "\r\n")
        here = os.getcwd()
        os.chdir(self.folder)
        try:
            self.tm.lib.GenerateBScanF()
        finally:
            os.chdir(here)
        return out

    def test_scratch_file_becomes_a_float_trace_file(self):
        cases = [("L", 64, 7.5), ("T", 64, -2.25), ("L", 20, 7.5)]
        for direction, ns, fx in cases:
            with self.subTest(direction=direction, ns=ns):
                values = np.random.default_rng(ns).normal(size=(3, ns)).astype(np.float32)
                out = self.scratch(direction, ns, 3, values)
                R = 4 + 4 * ns
                recs = records(out, R)
                self.assertEqual([r[:4] for r in recs[:10]], [b"V0R\0", b"FX \0", b"FQ \0", b"FC \0", b"AA \0",
                                                              b"AC1\0", b"AM0\0", b"ATX\0", b"ARX\0", b"H00\0"])
                self.assertEqual(numbers(recs[1][4:]), [fx])
                self.assertEqual(numbers(recs[2][4:]), [10.0])
                self.assertAlmostEqual(numbers(recs[3][4:])[0], 10 / 32768, places=9)
                self.assertEqual(recs[6][4:5], direction.encode())
                self.assertEqual(recs[7][4:57].decode(), TF.fixed16(0.1) + TF.fixed16(0.2) + TF.fixed16(0.0) + "  400")
                self.assertEqual(struct.unpack_from("<11i", recs[9], 4), (R, 3, ns, 3, ns, 0, 1, 1, 0, 0, 0))
                text = (TF.fixed16(399.6e6) + TF.fixed16(1.2e8) + TF.fixed16(ns * 2e-10) * 2 + TF.fixed16(124.0)
                        + TF.fixed16(0.0077) + TF.fixed16(0.1) * 3 + TF.fixed16(2e-10 * 1.2e8 * 0.5))
                self.assertEqual(recs[9][48:].decode().rstrip(), text[:R - 48].rstrip())
                self.assertEqual(len(recs), 13)
                got = np.frombuffer(b"".join(r[4:] for r in recs[10:]), dtype="<f4").reshape(3, ns)
                np.testing.assert_array_equal(got, values)
                self.assertTrue(all(r[:4] == b"R\0\0\0" for r in recs[10:]))


if __name__ == "__main__":
    unittest.main()
