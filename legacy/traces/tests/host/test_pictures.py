"""Palette bitmaps: the view table, WriteBitMap's orientations and the
writer's factors, opened by PIL and checked by `file`."""
import ctypes
import os
import struct
import subprocess
import unittest

import numpy as np
from PIL import Image

from common import HostTest, run_tool, trace_files
from tracemath_host import F32, I32

TF = trace_files


def scale_file(path, entries, last_line_end=True):
    lines = [f"{(3 * k) % 256} {(5 * k + 1) % 256} {(7 * k + 2) % 256}" for k in range(entries)]
    with open(path, "w") as out:
        out.write("\n".join(lines) + ("\n" if last_line_end else ""))
    return [tuple(int(v) for v in line.split()) for line in lines]


def section_profile(volts):
    """A real32 profile, so the table sees the volts exactly."""
    volts = np.asarray(volts, dtype=np.float32)
    nsw, ns = volts.shape
    rec_len = 4 + 4 * ns + 200
    f = TF.TraceFile(rec_len)
    f.version("R")
    f.main_header(ns, nsw, ns, 0, [5.0e8, 1.0e8, 1.0e-9 * ns, 0, 0, 0, 0.1, 0.1, 0.1, 0.01])
    for row in volts:
        f.trace32(row)
    return f.bytes()


class PictureTest(HostTest):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.palette = scale_file(os.path.join(cls.folder, "scale256.txt"), 256)
        # Trace i, sample j holds (j - 1) - 2 + 0.5 (i - 1): values -2 .. 2.
        cls.volts = np.array([[(j - 2) + 0.5 * i for j in range(4)] for i in range(5)], dtype=np.float32)
        cls.write("SECT0001.XZT", section_profile(cls.volts))

    def table(self, *lines):
        for line in lines:
            raw = line.encode()
            self.tm.lib.ViewTable(raw, len(raw))

    def render(self, name, dim, mode, clip, sections, zclip=(0.0, 2.0), scale="scale256.txt"):
        out = self.path(name)
        if os.path.exists(out):
            os.remove(out)
        self.table(f"DIM  {dim[0]} {dim[1]}", f"Z_CLIP  {zclip[0]} {zclip[1]}", f"MODE  {mode}",
                   f"FILE_BMP {out}", f"COLOR_SCALE {self.path(scale)}")
        for c in clip:
            self.table(f"SECTION {self.path('SECT0001.XZT')}", "CLIP " + " ".join(str(v) for v in c))
        self.table(*sections, "WRITE")
        return out

    def expected_levels(self, mode, zmin, zmax, nx, ny, clip):
        cf, cl, rf, rl, tf, ts, sf, lim = clip
        pic = np.zeros((ny, nx), dtype=np.uint8)
        trace = tf
        for col in range(cf, cl + 1):
            sample = sf
            for row in range(rf, rl + 1):
                ok = 1 <= trace <= min(lim, 5) and 1 <= sample <= 4
                v = float(self.volts[trace - 1, sample - 1]) if ok else 0.0
                if mode == 0:
                    level = int(np.trunc((v + zmax) / (2 * zmax) * 255))
                elif mode == 1:
                    level = int(np.trunc((abs(v) - zmin) / zmax * 255))
                else:
                    level = 0
                if mode in (0, 1):
                    level = min(max(level, 2), 255)
                if 1 <= row <= ny and 1 <= col <= nx:
                    pic[row - 1, col - 1] = level
                sample += 1
            trace += ts
        return pic

    def test_view_table_rows_modes_and_clips(self):
        # (name, DIM, MODE, Z_CLIP, CLIP: cols, rows, first trace, step, first sample, limit)
        cases = [
            ("rows", (4, 3), 0, (0.0, 2.0), (1, 4, 1, 3, 1, 1, 1, 100)),
            ("abs", (4, 3), 1, (0.0, 2.0), (1, 4, 1, 3, 1, 1, 1, 100)),
            ("mode2", (4, 3), 2, (0.0, 2.0), (1, 4, 1, 3, 1, 1, 1, 100)),
            ("limit0", (4, 3), 0, (0.0, 2.0), (1, 4, 1, 3, 1, 1, 1, 0)),
            ("step-and-offset", (5, 4), 0, (0.0, 1.0), (2, 4, 2, 4, 1, 2, 2, 5)),
            ("outside", (3, 2), 0, (0.0, 2.0), (0, 5, 0, 4, 1, 1, 1, 100)),
        ]
        for name, dim, mode, zclip, clip in cases:
            with self.subTest(name):
                out = self.render(f"{name}.bmp", dim, mode, [clip], [], zclip=zclip)
                with Image.open(out) as img:
                    self.assertEqual(img.mode, "P")
                    self.assertEqual(img.size, dim)
                    got = np.array(img)
                    self.assertEqual(img.getpalette()[:6], [*self.palette[0], *self.palette[1]])
                want = self.expected_levels(mode, zclip[0], zclip[1], dim[0], dim[1], clip)
                np.testing.assert_array_equal(got, want)
        # Row 1 holds sample 1 on the top line: -2 + 0 at column 1 gives 2.
        self.assertEqual(int(np.array(Image.open(self.path("rows.bmp")))[0, 0]), 2)

    def test_view_table_header_and_refused_lines(self):
        out = self.render("head.bmp", (4, 3), 0, [(1, 4, 1, 3, 1, 1, 1, 100)], [])
        data = open(out, "rb").read()
        self.assertEqual(struct.unpack_from("<I", data, 10)[0], 1078)
        self.assertIn("PC bitmap", run_tool(["file", out]).stdout)
        # A CLIP before any SECTION changes nothing; the second WRITE in a row
        # writes zeros with the same names.
        self.table("WRITE", "CLIP 1 4 1 3 1 1 1 100", "WRITE")
        self.assertEqual(np.array(Image.open(out)).max(), 0)
        # No picture size, no file.
        gone = self.render("nodim.bmp", (0, 0), 0, [(1, 4, 1, 3, 1, 1, 1, 100)], [])
        self.assertFalse(os.path.exists(gone))

    def test_a_257th_section_is_ignored(self):
        out = self.path("many.bmp")
        self.table("DIM 2 1", "MODE 0", "Z_CLIP 0 2", f"FILE_BMP {out}", f"COLOR_SCALE {self.path('scale256.txt')}")
        for k in range(256):
            self.table(f"SECTION {self.path('SECT0001.XZT')}", "CLIP 1 1 1 1 1 1 1 100")
        self.table(f"SECTION {self.path('SECT0001.XZT')}", "CLIP 2 2 1 1 5 1 4 100", "WRITE")
        self.assertEqual(np.array(Image.open(out)).tolist(), [[2, 0]])

    def test_palette_sizes_padding_and_factors(self):
        scale_file(self.path("scale3.txt"), 3, last_line_end=False)
        scale_file(self.path("scale300.txt"), 300)
        # (scale, width, height, x factor, y factor, mode)
        cases = [("scale256.txt", 3, 2, 1, 1, 1), ("scale3.txt", 2, 2, 2, 3, 1), ("scale3.txt", 2, 2, 2, 3, 0),
                 ("scale300.txt", 1, 1, 1, 1, 1)]
        for scale, w, h, xf, yf, mode in cases:
            with self.subTest(scale=scale, xf=xf, yf=yf, mode=mode):
                pixels = np.arange(w * h, dtype=np.uint8).reshape(h, w) % 3
                out = self.path(f"w{w}{h}{xf}{yf}{mode}.bmp")
                subprocess.run([os.environ["TRACEMATH_WRITER"], "bmp", self.path(scale), out, str(w), str(h), str(xf),
                                str(yf), str(mode), *[str(v) for v in pixels.reshape(-1)]], check=True)
                data = open(out, "rb").read()
                entries = 3 if scale == "scale3.txt" else 256  # at most 256 entries are read
                fx, fy = (xf, yf) if mode == 1 else (1, 1)
                W, H = w * fx, h * fy
                row = (W + 3) // 4 * 4
                self.assertEqual(struct.unpack_from("<IHHIIiiHHIIiiII", data, 2),
                                 (54 + 4 * entries + row * H, 0, 0, 54 + 4 * entries, 40, W, H, 1, 8, 0, row * H, 0,
                                  0, entries, 0))
                self.assertEqual(len(data), 54 + 4 * entries + row * H)
                with Image.open(out) as img:
                    self.assertEqual(img.size, (W, H))
                    want = np.repeat(np.repeat(pixels, fy, axis=0), fx, axis=1)[::-1]
                    np.testing.assert_array_equal(np.array(img), want)
                    if entries == 3:
                        # The last line of the scale has no line end.
                        self.assertEqual(img.getpalette()[:9], [0, 1, 2, 3, 6, 9, 6, 11, 16])

    def test_unwritable_file_prints_its_message(self):
        out = self.path("no/such/folder/x.bmp")
        run = subprocess.run([os.environ["TRACEMATH_WRITER"], "bmp", self.path("scale256.txt"), out, "1", "1", "1",
                              "1", "1", "0"], capture_output=True, text=True)
        self.assertEqual(run.stdout, f"I can't write file :->{out}<-: BMP\n")

    def test_write_bitmap_orientations(self):
        nx, ny = 4, 3
        V = (np.arange(ny * nx).reshape(ny, nx) * 7 + 300).astype(np.int32)  # low bytes used
        c = np.ascontiguousarray(V.flatten(order="F"))
        low = (V & 0xFF).astype(np.uint8)
        out = self.path("array.bmp")
        self.table(f"FILE_BMP {out}", f"COLOR_SCALE {self.path('scale256.txt')}")
        # The picture's top row first, as PIL gives it.
        cases = {0: low, -1: low[::-1], 180: low[:, ::-1], 90: low.T[::-1], 270: low.T,
                 -2: (c & 0xFF).astype(np.uint8).reshape(ny, nx)[::-1]}
        for rotation, want in cases.items():
            with self.subTest(rotation=rotation):
                if os.path.exists(out):
                    os.remove(out)
                self.tm.lib.WriteBitMap(ctypes.byref(I32(rotation)), ctypes.byref(I32(nx)), ctypes.byref(I32(ny)),
                                        c.ctypes.data_as(ctypes.POINTER(I32)))
                np.testing.assert_array_equal(np.array(Image.open(out)), want)
        os.remove(out)
        self.tm.lib.WriteBitMap(ctypes.byref(I32(45)), ctypes.byref(I32(nx)), ctypes.byref(I32(ny)),
                                c.ctypes.data_as(ctypes.POINTER(I32)))
        self.assertFalse(os.path.exists(out))

    def test_define_color(self):
        # (mode, lo, hi, values, indices)
        cases = [
            (0, 0.0, 0.0, [0.5, 0.0, -1.0], [255, 0, 0]),
            (0, 0.0, 1.0, [0.5, 1.0, -0.5], [127, 255, 0]),
            (1, 0.0, 1.0, [-0.5, 2.0], [127, 255]),
            (0, -2.0, 2.0, [-1.0, 0.0], [63, 127]),
        ]
        for mode, lo, hi, values, want in cases:
            with self.subTest(mode=mode, lo=lo, hi=hi):
                v = np.array(values, dtype=np.float32)
                out = np.full(len(v), -1, dtype=np.int32)
                self.tm.lib.DefineColor(ctypes.byref(I32(mode)), ctypes.byref(F32(lo)), ctypes.byref(F32(hi)),
                                        ctypes.byref(I32(len(v))), v.ctypes.data_as(ctypes.POINTER(F32)),
                                        out.ctypes.data_as(ctypes.POINTER(I32)))
                self.assertEqual(out.tolist(), want)


if __name__ == "__main__":
    unittest.main()
