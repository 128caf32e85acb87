"""DT record files: the writer's bytes read by an independent reader, the
library's own readers, and files crossing to and from the trace library."""
import ctypes
import os
import struct
import subprocess
import unittest

import numpy as np

from common import HostTest, trace_files
from datamill_host import DtValues, farray, ref, text

Q = 10.0 / 32768.0


def records(path, rec_len):
    data = open(path, "rb").read()
    assert len(data) % rec_len == 0, (len(data), rec_len)
    return [data[i:i + rec_len] for i in range(0, len(data), rec_len)]


def d_real(field):
    return float(field.replace("D", "E"))


class DtTest(HostTest):
    def signal(self, n_traces, n_samples, seed=1, scale=3.0):
        rng = np.random.default_rng(seed)
        return rng.uniform(-scale, scale, size=(n_traces, n_samples)).astype(np.float32)

    def test_bytes_of_a_written_file_and_its_companion(self):
        name = self.path("T0001234.DT")
        self.dm.set_name(name)
        v = DtValues(3, 512, ad_offset=100.0)
        volts = self.signal(3, 512)
        self.dm.write_file_dt(v, volts)
        recs = records(name, 1028)
        self.assertEqual(len(recs), 13)
        self.assertEqual(recs[10][:4], bytes([0x52, 0x30, 0x30, 0x00]))
        self.assertEqual(recs[0][:4], b"V0\0\0")
        self.assertEqual(struct.unpack_from("<i", recs[0], 4)[0], 1028)
        self.assertEqual([r[:4].rstrip(b"\0") for r in recs[:10]],
                         [b"V0", b"FX", b"FC", b"FT", b"GI", b"AA", b"AC1", b"AM0", b"ATR", b"H00"])
        self.assertEqual(recs[5][4:36], b"FLUVIO".ljust(32))
        self.assertEqual(struct.unpack_from("<5i", recs[6], 4), (1, 3, 1, 3, 77))
        self.assertEqual(recs[7][4:5], b"T")
        words = struct.unpack_from("<10i", recs[9], 4)
        self.assertEqual(words, (1028, 3, 512, 3, 512, -1, 1, 1, -1, -1))
        self.assertEqual(struct.unpack_from("<f", recs[9], 44)[0], 100.0)
        reals = [d_real(recs[9][48 + 16 * k:64 + 16 * k].decode()) for k in range(10)]
        rng = 512 * 0.1e-9
        np.testing.assert_allclose(reals, [400.0, 1.0e8, rng, rng, 400.0, rng, 0.05, 0.05, 0.05,
                                           0.1e-9 * 1.0e8 * 0.5], rtol=1e-6)
        atr = recs[8][4:4 + 106].decode()
        self.assertEqual(atr[:16], "    0.100000D+00")
        self.assertEqual(atr[48:53], "  400")
        self.assertEqual(d_real(atr[53 + 32:53 + 48]), 90.0)
        codes = np.array([np.frombuffer(r[4:], dtype="<i2") for r in recs[10:]])
        # Half away from zero (NumPy's round is to even).
        half_away = np.sign(volts / Q) * np.floor(np.abs(volts.astype(np.float64) / Q) + 0.5)
        np.testing.assert_array_equal(codes, np.clip(half_away + 100, -32767, 32767))
        comp = records(self.path("T0001234.VT"), 1024)
        self.assertEqual(len(comp), 4)
        first = np.frombuffer(comp[0], dtype="<i4")
        self.assertEqual(list(first[:3]), [1, 3, 512])
        self.assertTrue((first[3:-1] == 0).all())
        self.assertEqual(first[-1], 1536)
        np.testing.assert_array_equal(np.frombuffer(comp[1], dtype="<i2"), codes[0])

    def test_coding_table(self):
        # (volts, code with offset 0): +-10 V limit at +-32767, halves away from zero.
        cases = [(10.0, 32767), (-10.0, -32767), (1.5 * Q, 2), (-1.5 * Q, -2), (10.5, 32767), (0.00025, 1),
                 (0.0, 0)]
        name = self.path("C0000001.DT")
        self.dm.set_name(name)
        volts = np.zeros((1, 102), dtype=np.float32)
        volts[0, :len(cases)] = [c[0] for c in cases]
        self.dm.write_file_dt(DtValues(1, 102), volts)
        codes = np.frombuffer(records(name, 208)[10][4:], dtype="<i2")
        self.assertEqual(list(codes[:len(cases)]), [c[1] for c in cases])
        # ConvRealToInt2 truncates and limits; VMaxInt2 takes -32768 as 32767.
        conv = [(10.0, 32767), (-10.0, -32767), (1.0, 3276), (-1.0, -3276), (0.00025, 0), (10.5, 32767)]
        _, p = farray([c[0] for c in conv])
        out = (ctypes.c_int16 * len(conv))()
        self.dm.lib.ConvRealToInt2(ref(len(conv)), p, out)
        self.assertEqual(list(out), [c[1] for c in conv])
        for codes, want in [([-5, 3, -32768], 32767), ([-5, 3], 5), ([], 0)]:
            arr = (ctypes.c_int16 * max(len(codes), 1))(*codes)
            result = ctypes.c_int16(-1)
            self.dm.lib.VMaxInt2(ctypes.byref(result), ref(len(codes)), arr)
            self.assertEqual(result.value, want)
        codes16 = (ctypes.c_int16 * 2)(32767, -32768)
        volts_out, pv = farray([0, 0])
        self.dm.lib.ConvInt2ToReal(ref(2), codes16, pv)
        np.testing.assert_allclose(volts_out, [9.9996948, -10.0], rtol=1e-7)
        # Byte mapping over 0 .. 1 (mode 1 takes absolute values).
        for mode, value, want in [(0, -0.5, 0), (0, 0.5, 127), (0, 2.0, 255), (1, -0.5, 127)]:
            _, pv = farray([value])
            b = (ctypes.c_ubyte * 1)()
            self.dm.lib.ConvRealToByte(ref(mode), ref(1), ref(0.0, ctypes.c_float), ref(1.0, ctypes.c_float), pv, b)
            self.assertEqual(b[0], want, (mode, value))

    def test_reading_back_markers_data_and_shift(self):
        name = self.path("R0001001.DT")
        self.dm.set_name(name)
        volts = self.signal(6, 128, seed=3)
        markers = [ord("0"), 8, ord("0"), ord("0"), 9, ord("0")]
        self.dm.write_file_dt(DtValues(6, 128, soil_time=0.35e-9, ad_offset=0.0), volts, markers)
        self.assertEqual(list(self.dm.markers(6)), markers)
        self.assertEqual(self.dm.markers(8)[6:], b"??")
        out = self.dm.load(2, 3, 3 * 128)
        self.assertTrue((out[:128] == -1).all())
        np.testing.assert_allclose(out[128:].reshape(2, 128), volts[1:3], atol=Q / 2 + 1e-7)
        # 3.5 cells: each trace from its fourth sample, three zeros after.
        shifted = self.dm.load(2, 3, 2 * 128, from_zero=True).reshape(2, 128)
        np.testing.assert_allclose(shifted[:, :125], volts[1:3, 3:], atol=Q / 2 + 1e-7)
        self.assertTrue((shifted[:, 125:] == 0).all())
        # A trace past the end gives zeros, not the trace before it.
        shifted = self.dm.load(6, 7, 2 * 128, from_zero=True).reshape(2, 128)
        self.assertTrue((shifted[1] == 0).all())

    def test_permuted_traces_load_in_order(self):
        # Key byte 17, and 200 taken as the signed key -56.
        ns = 128
        f = trace_files.TraceFile(4 + 2 * ns)
        f.raw(b"V0\0\0" + struct.pack("<i", 4 + 2 * ns), fill=b"\0")
        f.main_header(ns, 2, ns, 0, [5.0e8, 1.0e8, 12.8e-9, 0, 0, 0, 0.1, 0.1, 0.1, 0.01])
        codes = trace_files.ramp_codes(2, ns, 0, 11)
        f.trace16(trace_files.scramble(17, codes[0]), key=17)
        f.trace16(trace_files.scramble(-56, codes[1]), key=200)
        name = self.path("K0000017.DT")
        with open(name, "wb") as out:
            out.write(f.bytes())
        self.dm.set_name(name)
        np.testing.assert_allclose(self.dm.load(1, 2, 2 * ns).reshape(2, ns), codes * Q, rtol=1e-6)

    def test_refused_requests_write_nothing(self):
        # Odd, too few and too many samples; a name without a direction letter.
        v = [DtValues(2, 101), DtValues(2, 100), DtValues(2, 8194), DtValues(2, 200)]
        names = ["ODD00001.DT", "LOW00001.DT", "BIG00001.DT", "S.DT"]
        os.chdir(self.folder)
        for values, name in zip(v, names):
            with self.subTest(name=name):
                self.dm.set_name(name)
                self.dm.write_file_dt(values, np.zeros((2, max(values["n_samples"], 1)), dtype=np.float32))
                self.assertFalse(os.path.exists(self.path(name)))
                self.assertEqual(self.dm.lib.OpenDTinOutput(*values.args()), 1)
                self.assertFalse(os.path.exists(self.path(name)))

    def test_a_shorter_file_keeps_nothing_of_an_older_one(self):
        name = self.path("L0000001.DT")
        self.dm.set_name(name)
        self.dm.write_file_dt(DtValues(8, 128), self.signal(8, 128))
        self.dm.write_file_dt(DtValues(2, 128), self.signal(2, 128))
        self.assertEqual(len(records(name, 260)), 12)
        self.assertEqual(len(records(self.path("L0000001.VT"), 256)), 3)

    def test_piecewise_writing(self):
        name = self.path("P0000001.DT")
        self.dm.set_name(name)
        v = DtValues(2, 102, ad_offset=20.0)
        self.assertEqual(self.dm.lib.OpenDTinOutput(*v.args()), 0)
        volts = self.signal(2, 102, seed=5)
        for t in range(2):
            _, p = farray(volts[t])
            self.dm.lib.WriteRecordDT(p)
        self.dm.lib.CloseDT()
        recs = records(name, 208)
        self.assertEqual(len(recs), 12)
        np.testing.assert_allclose(self.dm.load(1, 2, 204).reshape(2, 102), volts, atol=Q / 2 + 1e-6)

    @unittest.skipUnless(os.environ.get("TRACEMATH_LIB"), "needs the trace library")
    def test_files_cross_between_the_libraries(self):
        # DataMill's file read by the trace library: real32 offset 100.0 read as 100.
        name = self.path("X0002002.DT")
        self.dm.set_name(name)
        volts = self.signal(12, 128, seed=7)
        markers = [ord("0")] * 12
        markers[4] = 8
        markers[8] = 8
        self.dm.write_file_dt(DtValues(12, 128, ad_offset=100.0), volts, markers)
        self.tm.set_file_name(name)
        h = self.tm.header()
        self.assertEqual(h["N_MARKERS"], 2)
        self.assertEqual(h["MARKER_SWEEP"], [5, 9])
        self.tm.open(name)
        got = np.array([self.tm.trace(i, 128, 12) for i in range(1, 13)])
        np.testing.assert_allclose(got, volts, atol=Q / 2 + 1e-6)
        # The trace library's output read here, with its scrambled traces in order.
        fx = trace_files.profile_16bit()
        source = self.path(fx.name)
        with open(source, "wb") as out:
            out.write(fx.data)
        copy = self.path("OUT_COPY.DZT")
        subprocess.run([os.environ["TRACEMATH_WRITER"], "copy", source, copy, "1", "1"], check=True)
        raw = open(copy, "rb").read()
        self.assertNotEqual(raw[fx.expect["rec_len"] * 30 + 3], 0)  # a scrambled trace
        self.dm.set_name(copy)
        loaded = self.dm.load(1, 24, 24 * 64).reshape(24, 64)
        np.testing.assert_allclose(loaded, fx.expect["volts"], atol=1e-6)

    def test_tagged_header(self):
        name = self.path("T0001234.DT")
        self.dm.set_name(name)
        markers = [ord("0")] * 12
        markers[4] = markers[5] = markers[8] = 8
        self.dm.write_file_dt(DtValues(12, 128), self.signal(12, 128), markers)
        self.dm.lib.WriteHeaderDT(*text(name))
        lines = open(self.path("T0001234.HDR_DT")).read().split("\n")
        items = dict(zip(lines[0:34:2], [s.strip() for s in lines[1:34:2]]))
        self.assertEqual(items["<NAME>"], "T0001234")
        self.assertEqual(items["<DITRECT>"], "T")
        self.assertEqual(items["<ID_CHANNEL>"], "0")
        self.assertEqual(items["<ID_SCAN>"], "1234")
        self.assertEqual(items["<ID_SWAT>"], "5")
        self.assertEqual(items["<N_REC_DATA>"], "10")
        self.assertEqual(items["<CAMP>"].split(), ["12", "128"])
        self.assertAlmostEqual(float(items["<REF_COORD>"]), -3.5)
        self.assertEqual([lines[k + 1] for k in range(34, len(lines) - 1, 2) if lines[k] == "<MARKER>"],
                         ["      5  8", "      9  8"])
        # N_TRACES 0 in the main header: the traces are counted.
        f = trace_files.TraceFile(4 + 2 * 128)
        f.raw(b"V0\0\0" + struct.pack("<i", 260), fill=b"\0")
        f.text("FO", "   a process note")
        f.main_header(128, 0, 128, 0, [5.0e8, 1.0e8, 12.8e-9, 0, 0, 0, 0.1, 0.1, 0.1, 0.01])
        for _ in range(300):
            f.trace16(np.zeros(128), marker=ord("0"))
        other = self.path("Z0000042.DT")
        with open(other, "wb") as out:
            out.write(f.bytes())
        self.dm.lib.WriteHeaderDT(*text(other))
        lines = open(self.path("Z0000042.HDR_DT")).read().split("\n")
        self.assertEqual(lines[7].split(), ["300", "128"])
        self.assertEqual(lines[5], "Z")
        self.assertEqual(lines[35], "a process note".ljust(80))


if __name__ == "__main__":
    unittest.main()
