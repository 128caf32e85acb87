"""16-bit copies of a profile shifted to the ground surface: the companion
trace image with its tagged header, and the pair file, against NumPy."""
import os
import struct
import unittest

import numpy as np

from common import HostTest, trace_files

TF = trace_files
VPC = 0.000305176
NS, NSW, AD, DT = 32, 4, 100, 1.0e-9


def copy_profile(t_soil, real32=False):
    """Trace 2 stored scrambled; direction L, antennas at known places."""
    rec_len = 4 + 4 * NS + 200
    f = TF.TraceFile(rec_len)
    f.version("R" if real32 else "0")
    f.text("FX", " 1.5")
    f.text("FT", f" {t_soil!r}")
    f.text("GI", " 6")
    f.words("AC1", [1, 1, 1, 1, 0])
    f.text("AM", "L 10.0 20.0")
    f.text("ATR", TF.antenna_text([(0.1, 0.2, 0.0, 400), (0.3, 0.4, 90.0, 500)]))
    f.main_header(NS, NSW, NS, AD, [4.0e8, 1.0e8, DT * NS, 0, 0, 0, 0.1, 0.1, 0.1, 0.01])
    codes = TF.ramp_codes(NSW, NS, AD, 21)
    for i in range(NSW):
        if real32:
            f.trace32(((codes[i] - AD) * TF.VOLTS_PER_COUNT).astype(np.float32))
        else:
            key = 9 if i == 1 else 0
            f.trace16(TF.scramble(key, codes[i]) if key else codes[i], key=key)
    return f.bytes(), codes


class CopyTest(HostTest):
    def convert(self, routine, name, t_soil=0.0, real32=False):
        data, codes = copy_profile(t_soil, real32)
        path = self.write(name, data)
        self.tm.open(path)
        getattr(self.tm.lib, routine)()
        return path, codes

    def test_companion_copy_and_tagged_header_of_a_dt_file(self):
        path, codes = self.convert("ConvToVTK", "SCAN0001.DT", t_soil=10 * DT)
        self.tm.close()
        image = open(self.path("SCAN0001.VT"), "rb").read()
        self.assertEqual(len(image), (NSW + 1) * 2 * NS)
        head = struct.unpack_from(f"<{NS // 2}i", image)
        self.assertEqual((head[0], head[1], head[2], head[-1]), (1, NSW, NS, NSW * NS))
        self.assertEqual(set(head[3:-1]), {0})
        got = np.frombuffer(image[2 * NS:], dtype="<i2").reshape(NSW, NS)
        # s = 10: samples 10.. move to the start, the last 9 are the offset;
        # the scrambled trace comes out in its natural order.
        want = np.concatenate([codes[:, 9:], np.full((NSW, 9), AD)], axis=1)
        np.testing.assert_array_equal(got, want)

        lines = open(self.path("SCAN0001.GHD")).read().splitlines()
        entries = {}
        for k in range(0, len(lines), 3):
            tag, value, close = lines[k:k + 3]
            self.assertEqual(close, "</" + tag[1:])
            entries[tag] = value
        self.assertEqual(list(entries), ["<VERSION>", "<DIRECTION>", "<POLARIZATION>", "<CAMP_X>", "<ID_CHANNEL>",
                                         "<ID_SCAN>", "<ID_SWAT>", "<CAMP_Y>", "<X_CELL>", "<Y_TIME_CELL>", "<Y_CELL>",
                                         "<PROP_VEL>", "<T_SOIL_SAMPLE>", "<FREQ_TX_RX>", "<T_COORD>", "<L_COORD>",
                                         "<ID_TX_RX>", "<COORD_IN_ARRAY_XYZ>", "<X_OFFSET>", "<CONV_INT_VOLTS>"])
        self.assertEqual((entries["<DIRECTION>"], entries["<POLARIZATION>"]), ("L", "HV"))
        ints = {k: [int(v) for v in entries[k].split()] for k in ["<VERSION>", "<CAMP_X>", "<ID_CHANNEL>", "<ID_SCAN>",
                                                                   "<ID_SWAT>", "<CAMP_Y>", "<ID_TX_RX>"]}
        self.assertEqual(ints, {"<VERSION>": [1], "<CAMP_X>": [NSW], "<ID_CHANNEL>": [0], "<ID_SCAN>": [1],
                                "<ID_SWAT>": [6], "<CAMP_Y>": [NS], "<ID_TX_RX>": [1, 1]})
        reals = {k: [float(v) for v in entries[k].split()] for k in entries if k not in ints and k not in
                 ("<DIRECTION>", "<POLARIZATION>")}
        np.testing.assert_allclose(reals["<FREQ_TX_RX>"], [400.0, 500.0])
        np.testing.assert_allclose(reals["<COORD_IN_ARRAY_XYZ>"], [0.3, 0.2, 0.0], rtol=1e-6)
        np.testing.assert_allclose(reals["<T_COORD>"] + reals["<L_COORD>"], [20.0, 10.0])
        np.testing.assert_allclose(reals["<X_OFFSET>"], [1.5 + 0.3], rtol=1e-6)
        np.testing.assert_allclose(reals["<T_SOIL_SAMPLE>"] + reals["<CONV_INT_VOLTS>"], [10 * DT, VPC], rtol=1e-6)

    def test_names_of_the_copies(self):
        # (routine, input, real32, files that must appear, files that must not)
        cases = [("ConvToVTK", "SCAN0002.XDT", True, ["SCAN0002.VDT"], ["SCAN0002.GHD"]),
                 ("ConvToVTK", "SCAN0003.VDT", True, [], ["SCAN0003.GHD"]),
                 ("ConvertToVTK", "SCAN0005.VZT", False, [], [])]
        for routine, name, real32, made, absent in cases:
            with self.subTest(name):
                before = open(self.write(name, copy_profile(0.0, real32)[0]), "rb").read()
                self.convert(routine, name, real32=real32)
                self.tm.close()
                for m in made:
                    self.assertTrue(os.path.exists(self.path(m)), m)
                for a in absent:
                    self.assertFalse(os.path.exists(self.path(a)), a)
                # The input itself is never the copy.
                self.assertEqual(open(self.path(name), "rb").read(), before)

    def test_real32_companion_copy_codes_the_volts(self):
        _, codes = self.convert("ConvToVTK", "SCAN0004.XDT", real32=True)
        self.tm.close()
        got = np.frombuffer(open(self.path("SCAN0004.VDT"), "rb").read()[2 * NS:], dtype="<i2").reshape(NSW, NS)
        np.testing.assert_array_equal(got, codes)

    def test_pair_file(self):
        # 2.5 samples of soil: shifted by 2; pairs past the shifted end repeat
        # the unshifted samples j and j + 1.
        for real32 in (False, True):
            with self.subTest(real32=real32):
                name = "P0000001.XZT" if real32 else "P0000001.DZT"
                path, codes = self.convert("ConvertToVTK", name, t_soil=2.5 * DT, real32=real32)
                # The file's own sample type stays in force for what follows.
                self.assertAlmostEqual(self.tm.value(1, 3, NSW), (codes[0, 2] - AD) * VPC, places=5)
                self.tm.close()
                out = self.path(name[:-3] + "V" + name[-2:])
                raw = open(out, "rb").read()
                self.assertEqual(struct.unpack_from("<4i", raw), (1, NSW, NS, NSW * NS))
                pairs = np.frombuffer(raw[16:], dtype="<i2").reshape(NSW, NS)
                volts = (codes - AD) * TF.VOLTS_PER_COUNT
                index = np.arange(NS)
                shifted = np.where(index + 2 < NS, index + 2, index)
                want = np.round(volts[:, shifted] / VPC).astype(int) + AD
                np.testing.assert_array_equal(pairs, want)


if __name__ == "__main__":
    unittest.main()
