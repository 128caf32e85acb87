"""HD3 line and data files, scan files, byte records and DXI matrices:
written by the library, read back with numpy.fromfile at the record sizes."""
import ctypes
import os
import unittest

import numpy as np

from common import HostTest
from datamill_host import F32, I32, farray, ref, text

Q = 10.0 / 32768.0


def half_away(x):
    x = np.asarray(x, dtype=np.float64)
    return np.sign(x) * np.floor(np.abs(x) + 0.5)


class FilesTest(HostTest):
    def test_hd3_line_file(self):
        name = self.path("LINE.HD3")
        lib = self.dm.lib
        self.assertEqual(lib.OpenFileHD3(ref(512), *text(name)), 0)
        k = 2
        a, b, c = (I32 * 2)(10, 20), (I32 * 2)(11, 21), (I32 * 2)(12, 22)
        lib.WriteHeaderHD3(ref(k), a, b, c)
        rng = np.random.default_rng(1)
        lines = rng.uniform(-2, 2, size=(3, 512)).astype(np.float32)
        for i in range(3):
            _, p = farray(lines[i])
            lib.WriteLineHD3(ref(i + 1), ref(2), ref(3), ref(4), ref(5), ref(6), ref(1.5, F32), ref(2.5, F32), p)
        lib.CloseFileHD3()
        raw = np.fromfile(name, dtype=np.uint8)
        self.assertEqual(raw.size, 5 * 1056)
        recs = raw.reshape(5, 1056)
        self.assertEqual(list(recs[0][:8].view("<i4")), [100, 1])
        self.assertEqual(list(recs[1][:28].view("<i4")), [2, 10, 11, 12, 20, 21, 22])
        codes = recs[2:, 32:32 + 1024].copy().view("<i2").reshape(3, 512)
        np.testing.assert_array_equal(codes, half_away(lines / Q))
        self.assertEqual(list(recs[3][:24].view("<i4")), [2, 2, 3, 4, 5, 6])

        self.assertEqual(lib.OpenInFileHD3(ref(512), *text(name)), 0)
        version, count = I32(), I32()
        words = (I32 * 1024)()
        lib.ReadHeaderHD3(ctypes.byref(version), ctypes.byref(count), words)
        self.assertEqual((version.value, count.value), (100, 1))
        self.assertEqual(list(words[:7]), [2, 10, 11, 12, 20, 21, 22])
        record = I32(4)
        outs = [I32() for _ in range(4)] + [F32(), F32()]
        samples, p = farray(np.zeros(512))
        lib.ReadLineHD3(ctypes.byref(record), *[ctypes.byref(o) for o in outs], p)
        self.assertEqual([o.value for o in outs], [2, 3, 4, 6, 1.5, 2.5])
        np.testing.assert_allclose(samples, lines[1], atol=Q / 2 + 1e-7)
        record = I32(9)
        lib.ReadLineHD3(ctypes.byref(record), *[ctypes.byref(o) for o in outs], p)
        self.assertEqual(record.value, 0)
        lib.CloseInFileHD3()
        # The older layout starts its lines at record 1; N above 512 is refused.
        old = self.path("OLD.HD3")
        self.assertEqual(lib.OpenFileHD3Old(ref(64), *text(old)), 0)
        _, p = farray(np.zeros(64))
        lib.WriteLineHD3(ref(7), ref(0), ref(0), ref(0), ref(0), ref(0), ref(0, F32), ref(0, F32), p)
        lib.CloseFileHD3()
        self.assertEqual(os.path.getsize(old), 32 + 128)
        self.assertEqual(lib.OpenInFileHD3(ref(64), *text(old)), 0)
        lib.ReadHeaderHD3(ctypes.byref(version), ctypes.byref(count), words)
        self.assertEqual((version.value, count.value), (7, 0))
        lib.CloseInFileHD3()
        self.assertEqual(lib.OpenFileHD3(ref(513), *text(self.path("BIG.HD3"))), 1)
        self.assertFalse(os.path.exists(self.path("BIG.HD3")))

    def test_hd3_data_file_limits_codes(self):
        name = self.path("DATA.HD3")
        self.dm.set_name(name)
        volts = np.array([[10.5, -10.5, 1.0, 0.00025], [0.5, -0.5, 9.9, -9.9]], dtype=np.float32)
        _, p = farray(volts)
        self.dm.lib.WriteDataHD3File(ref(2), ref(4), p)
        recs = np.fromfile(name, dtype="<i2").reshape(3, 4)
        self.assertEqual(list(recs[0].view("<i4")), [1, 8])
        np.testing.assert_array_equal(recs[1:], np.clip(np.trunc(volts.astype(np.float64) / Q), -32767, 32767))
        out, po = farray(np.full(8, -1.0))
        self.dm.lib.LoadFromHD3File(ref(2), ref(4), po)
        np.testing.assert_allclose(out.reshape(2, 4), recs[1:] * Q, rtol=1e-7)

    def test_scan_files(self):
        name = self.path("SCAN.SCN")
        lib = self.dm.lib
        counter = I32(0)
        self.assertEqual(lib.OpenOutFileScan(ref(40), ref(512), ctypes.byref(counter), *text(name)), 0)
        self.assertEqual(counter.value, 2)
        lib.WriteHeaderScan(ref(40), ref(512), None, ref(1), (I32 * 1)(3), (I32 * 1)(4), (I32 * 1)(5))
        line = np.linspace(-1, 1, 512).astype(np.float32)
        _, p = farray(line)
        lib.WriteRawLineScan(ref(40), ref(512), ctypes.byref(counter), ref(5), ref(6), ref(1.5, F32), ref(7), p)
        values1 = np.full(512, 0.5, dtype=np.float32)
        values2 = np.full(512, -0.5, dtype=np.float32)
        values3 = np.array([0.0, 0.25, 0.5, 1.0], dtype=np.float32)
        flag = I32(9)
        _, p1 = farray(values1)
        _, p2 = farray(values2)
        _, p3 = farray(values3)
        lib.WritePrcLineScan(ref(40), ref(512), ctypes.byref(counter), ref(8), ctypes.byref(flag), ref(2.5, F32),
                             ref(9), ref(0.0, F32), ref(1.0, F32), p1, ref(0.0, F32), ref(1.0, F32), p2, p3)
        lib.CloseOutFileScan(ref(40))
        self.assertEqual((counter.value, flag.value), (4, 0))
        recs = np.fromfile(name, dtype=np.uint8).reshape(4, 1040)
        self.assertEqual(list(recs[0][:8].view("<i4")), [100, 1])
        raw = recs[2]
        self.assertEqual(list(raw[:16].view("<i4")[[0, 1, 3]]), [5, 6, 7])
        np.testing.assert_array_equal(raw[16:16 + 1024].copy().view("<i2"), half_away(line * 3276.8))
        prc = recs[3]
        self.assertTrue((prc[16:16 + 510] == 127).all() and (prc[16 + 510:16 + 1020] == 127).all())
        self.assertEqual(list(prc[16 + 1020:16 + 1024]), [0, 63, 127, 255])

        self.assertEqual(lib.OpenInFileScan(ref(512), *text(name)), 0)
        k = I32()
        a, b, c = (I32 * 4)(), (I32 * 4)(), (I32 * 4)()
        lib.ReadHeaderScan(ctypes.byref(k), a, b, c)
        self.assertEqual((k.value, a[0], b[0], c[0]), (1, 3, 4, 5))
        record, w1, w2, w4, r3 = I32(3), I32(), I32(), I32(), F32()
        samples, p = farray(np.zeros(512))
        lib.ReadAndCovertLineScan(ctypes.byref(record), ctypes.byref(w1), ctypes.byref(w2), ctypes.byref(r3),
                                  ctypes.byref(w4), p)
        self.assertEqual((w1.value, w2.value, r3.value, w4.value), (5, 6, 1.5, 7))
        np.testing.assert_allclose(samples, line, atol=Q / 2 + 1e-7)
        codes = (ctypes.c_int16 * 512)()
        lib.ReadLineScan(ctypes.byref(record), ctypes.byref(w1), ctypes.byref(r3), ctypes.byref(w2), codes)
        self.assertEqual((w1.value, r3.value, w2.value), (5, 1.5, 6))
        A, B, C = (ctypes.c_ubyte * 510)(), (ctypes.c_ubyte * 510)(), (ctypes.c_ubyte * 4)()
        record = I32(4)
        lib.ReadPrcLineScan(ctypes.byref(record), ctypes.byref(w1), ctypes.byref(w2), ctypes.byref(r3),
                            ctypes.byref(w4), A, B, C)
        self.assertEqual((A[0], B[0], list(C)), (127, 127, [0, 63, 127, 255]))
        record = I32(40)
        lib.ReadLineScan(ctypes.byref(record), ctypes.byref(w1), ctypes.byref(r3), ctypes.byref(w2), codes)
        self.assertEqual(record.value, 0)
        lib.CloseInFileScan()

    def test_byte_records(self):
        os.chdir(self.folder)
        for fill in (1, 2):
            self.dm.lib.WriteBytes((ctypes.c_ubyte * 1036)(*([fill] * 1036)))
        recs = np.fromfile("P.DAT", dtype=np.uint8)
        self.assertEqual(recs.size, 2 * 4144)
        recs = recs.reshape(2, 4144)
        self.assertTrue((recs[0, :1036] == 1).all() and (recs[1, :1036] == 2).all() and (recs[:, 1036:] == 0).all())

    def test_dxi_matrix(self):
        name = self.path("M.DXI")
        lib = self.dm.lib
        lib.DXIOpen(ref(4), *text(name))
        rng = np.random.default_rng(4)
        m = rng.normal(size=(6, 4)).astype(np.float32)
        m[0] = [1, 2, 3, 4]
        m[1] = [3, 4, 5, 6]
        for r in range(6):
            _, p = farray(m[r])
            lib.DXIWrite(ref(r + 1), p)
        np.testing.assert_array_equal(np.fromfile(name, dtype="<f4").reshape(6, 4), m)
        out, p = farray(np.zeros(4))
        lib.DXIMeanSweep(ref(1), ref(2), p)
        np.testing.assert_allclose(out, [2, 3, 4, 5])
        lib.DXIMeanPower(ref(1), ref(2), p)
        np.testing.assert_allclose(out, [5, 10, 17, 26])
        lib.DXIMeanSweep(ref(2), ref(6), p)
        np.testing.assert_allclose(out, m[1:6].mean(axis=0), rtol=1e-5, atol=1e-6)
        lib.DXIMeanPower(ref(2), ref(6), p)
        np.testing.assert_allclose(out, (m[1:6] ** 2).mean(axis=0), rtol=1e-5)
        layer, pl = farray(np.full(6, -1.0))
        lib.DXIGetLayer(ref(1), ref(2), ref(2), ref(3), pl)
        np.testing.assert_allclose(layer[:2], [2.5, 4.5])
        lib.DXIGetLayer(ref(3), ref(6), ref(1), ref(4), pl)
        np.testing.assert_allclose(layer[:4], m[2:6].mean(axis=1), rtol=1e-5, atol=1e-6)
        # SetLayer takes record r's value from position r.
        _, ps = farray([9, 7])
        lib.DXISetLayer(ref(2), ref(2), ref(1), ps)
        back, pb = farray(np.zeros(4))
        lib.DXIRead(ref(2), pb)
        np.testing.assert_array_equal(back, [7, 4, 5, 6])
        # last < first leaves the outputs as they are.
        out[:] = -3
        lib.DXIMeanSweep(ref(3), ref(2), p)
        self.assertTrue((out == -3).all())
        lib.DXIClose()
        # The file keeps its content when opened again.
        lib.DXIOpen(ref(4), *text(name))
        lib.DXIRead(ref(1), pb)
        np.testing.assert_array_equal(back, [1, 2, 3, 4])
        lib.DXIClose()


if __name__ == "__main__":
    unittest.main()
