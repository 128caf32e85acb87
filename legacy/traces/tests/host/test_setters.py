"""Header setters and trace mirroring: files of the independent writer are
changed in place and compared byte by byte with what they were."""
import ctypes
import struct
import unittest

import numpy as np

from common import HostTest, trace_files
from tracemath_host import F32, HEADER_FIELDS, HEADER_SIZE, parse_header

TF = trace_files


def records(data, rec_len):
    return [data[i:i + rec_len] for i in range(0, len(data), rec_len)]


def text_values(raw, offset):
    return [float(t.replace("D", "E")) for t in raw[offset:].decode("ascii").split()]


def setter_profile(c1=(0.0, 0.0), dt=False, markers=(), n_sweeps=6, real32=False):
    """Every record kind a setter handles, with tag fillers that are not
    blanks, a comment after them and traces behind the main header."""
    ns = 16
    rec_len = 4 + 4 * ns + 180
    f = TF.TraceFile(rec_len)
    f.version("R" if real32 else "0")
    f.text("GI", " 5", filler=b"\x01")
    f.text("FX", " 2.5")
    f.text("FQ", " 4.0")
    f.raw(b"AM\0\x02" + b"L 12.5 -3.25")
    f.text("ATR", TF.antenna_text([(c1[0], 0.0, 0.0, 500), (c1[1], 0.0, 0.0, 500)]))
    f.text("FO", " a comment")
    f.main_header(ns, n_sweeps, ns, 7, [6.0e8, 1.0e8, 32.0e-9, 1.0, 2.0, 3.0, 0.05, 0.05, 0.05, 0.01])
    rng = np.random.default_rng(5)
    for i in range(1, n_sweeps + 1):
        if real32:
            f.trace32(rng.normal(size=ns).astype(np.float32))
        else:
            f.trace16(rng.integers(-900, 900, ns), marker=8 if i in markers else ord("0"), byte3=ord("0"))
    return f.bytes(), rec_len


# Bytes a setter may change, by tag: from this offset to the record's end.
TEXT_FROM = {b"FX": 4, b"FQ": 4, b"GI": 4, b"AM": 5, b"H0": 48}


class SetterTest(HostTest):
    def fresh(self, name, **kw):
        data, rec_len = setter_profile(**kw)
        return self.write(name, data), data, rec_len

    def assertOnlyTexts(self, before, after, rec_len, tags, one_way_tag=False):
        """Every byte outside the given records' text fields is unchanged."""
        self.assertEqual(len(before), len(after))
        for k, (b, a) in enumerate(zip(records(before, rec_len), records(after, rec_len))):
            changed = [i for i in range(rec_len) if a[i] != b[i]]
            if not changed:
                continue
            tag = b[:2]
            self.assertIn(tag, tags, f"record {k + 1} ({b[:4]!r}) changed at {changed[:5]}")
            allowed_from = TEXT_FROM[tag]
            allowed = [i for i in changed if i >= allowed_from or (one_way_tag and tag == b"H0" and i == 1)]
            self.assertEqual(changed, allowed, f"record {k + 1} ({b[:4]!r})")

    def set_header(self, raw):
        self.tm.lib.SetHeader(ctypes.create_string_buffer(raw, HEADER_SIZE))

    def test_set_header_writes_values_as_given_and_keeps_every_other_byte(self):
        path, before, rec_len = self.fresh("S0000001.DZT")
        h = self.tm.header(path)
        raw = bytearray(self.tm.header_raw())
        for name, code, value in [("PROP_VEL", "f", 0.1), ("RANGE", "f", 40.0e-9), ("X_CELL", "f", 0.02),
                                  ("X_OFFSET", "f", 7.5), ("MARKER_STEP", "f", 2.0), ("L_COORD", "f", 1.5),
                                  ("T_COORD", "f", -0.5), ("ONE_WAY", "i", 1)]:
            off = next(o for n, o, _ in HEADER_FIELDS if n == name)
            struct.pack_into("<" + code, raw, off, value)
        self.set_header(bytes(raw))
        after = open(path, "rb").read()
        self.assertOnlyTexts(before, after, rec_len, {b"FX", b"FQ", b"AM", b"H0"}, one_way_tag=True)
        recs = records(after, rec_len)
        main = recs[7]
        self.assertEqual(main[:4], b"HO0\0")
        items = text_values(main, 48)
        # Velocity and range as given (not scaled by 1e6 and 1e-9); items 7
        # and 8 take the file's old spacing, item 9 the new one.
        np.testing.assert_allclose(items, [6.0e8, 0.1, 40.0e-9, 1.0, 2.0, 3.0, 0.05, 0.05, 0.02, 0.01], rtol=1e-6)
        self.assertEqual(text_values(recs[2], 4), [7.5])
        self.assertEqual(text_values(recs[3], 4), [2.0])
        self.assertEqual(recs[4][:5], b"AM\0\x02L")
        self.assertEqual(text_values(recs[4], 5), [1.5, -0.5])
        h2 = self.tm.header(path)
        self.assertRel(h2["PROP_VEL"], 0.1)
        self.assertRel(h2["RANGE"], 40.0e-9)
        self.assertEqual(h2["ONE_WAY"], 1)
        self.assertEqual(h2["N_SWEEPS"], h["N_SWEEPS"])

    def test_get_set_get_returns_the_same_header(self):
        path, before, rec_len = self.fresh("S0000002.DZT")
        self.tm.set_file_name(path)
        raw = self.tm.header_raw()
        self.set_header(raw)
        self.assertEqual(self.tm.header_raw(), raw)
        self.assertOnlyTexts(before, open(path, "rb").read(), rec_len, {b"FX", b"FQ", b"AM", b"H0"},
                             one_way_tag=True)

    def test_new_set_header_undoes_the_antenna_shift_in_the_callers_record(self):
        path, before, rec_len = self.fresh("S0000003.DZT", c1=(0.2, 0.4))
        self.tm.set_file_name(path)
        raw = bytearray(self.tm.header_raw())
        h = parse_header(bytes(raw))
        self.assertAlmostEqual(h["L_COORD"], 12.5 + 0.3, places=5)
        struct.pack_into("<i", raw, 16, 9)  # ID_SWAT
        buf = ctypes.create_string_buffer(bytes(raw), HEADER_SIZE)
        name = path.encode()
        self.tm.lib.NewSetHeader(buf, name, len(name))
        back = parse_header(buf.raw)
        self.assertAlmostEqual(back["L_COORD"], 12.5, places=5)
        self.assertAlmostEqual(back["T_COORD"], -3.25, places=5)
        after = open(path, "rb").read()
        self.assertOnlyTexts(before, after, rec_len, {b"GI", b"FX", b"FQ", b"AM", b"H0"}, one_way_tag=True)
        recs = records(after, rec_len)
        self.assertEqual(recs[1][:4], b"GI\x01\x01")
        self.assertEqual(text_values(recs[1], 4), [9])
        np.testing.assert_allclose(text_values(recs[4], 5), [12.5, -3.25], rtol=1e-6)
        again = self.tm.header(path)
        self.assertAlmostEqual(again["L_COORD"], 12.5 + 0.3, places=5)
        self.assertEqual(again["ID_SWAT"], 9)

    def test_single_value_setters(self):
        # (routine, value, record index changed, its text offset, items expected there)
        cases = [
            ("SetXStart", 3.25, 2, 4, [3.25]),
            ("SetXCell", 0.125, 7, 48, [6.0e8, 1.0e8, 32.0e-9, 1.0, 2.0, 3.0, 0.125, 0.125, 0.125, 0.01]),
            ("SetPropVel", 1.2e8, 7, 48, [6.0e8, 1.2e8, 32.0e-9, 1.0, 2.0, 3.0, 0.05, 0.05, 0.05, 0.01]),
        ]
        for routine, value, index, offset, expected in cases:
            with self.subTest(routine):
                path, before, rec_len = self.fresh(f"X{routine}.DZT")
                name = path.encode()
                getattr(self.tm.lib, routine)(ctypes.byref(F32(value)), name, len(name))
                after = open(path, "rb").read()
                tag = records(before, rec_len)[index][:2]
                self.assertOnlyTexts(before, after, rec_len, {tag})
                np.testing.assert_allclose(text_values(records(after, rec_len)[index], offset), expected, rtol=1e-6)

    def test_marker_step_zero_stores_positions_in_marker_traces_after_a_plain_one(self):
        # Markers at traces 3, 4 (follows a marker: not counted) and 9.
        path, before, rec_len = self.fresh("S0000004.DT", markers=(3, 4, 9), n_sweeps=14)
        self.tm.set_file_name(path)
        raw = bytearray(self.tm.header_raw())
        struct.pack_into("<f", raw, 100, 0.0)
        struct.pack_into("<2f", raw, 108 + 4, 7.5, 12.25)
        self.set_header(bytes(raw))
        after = records(open(path, "rb").read(), rec_len)
        old = records(before, rec_len)
        H = 8
        for trace, position in [(3, 7.5), (9, 12.25)]:
            rec = after[H + trace - 1]
            self.assertEqual(rec[1:3], bytes([8, 1]))
            self.assertEqual(struct.unpack_from("<f", rec, 4)[0], position)
            self.assertEqual(rec[8:], old[H + trace - 1][8:])
        for trace in [1, 2, 4, 5, 10, 14]:
            self.assertEqual(after[H + trace - 1], old[H + trace - 1], trace)
        h = self.tm.header(path)
        self.assertEqual(h["MARKER_SWEEP"], [3, 9])
        self.assertEqual(h["MARKER_POS"], [7.5, 12.25])

    def test_mirror_swaps_whole_records(self):
        for real32 in (False, True):
            with self.subTest(real32=real32):
                name = "M0000001.XZT" if real32 else "M0000001.DZT"
                path, before, rec_len = self.fresh(name, n_sweeps=5, real32=real32)
                self.tm.open(path)
                first = self.tm.value(1, 2, 5)
                self.tm.lib.Mirror()
                # The cached trace of the open file is not served after the swap.
                self.assertNotEqual(self.tm.value(1, 2, 5), first)
                self.assertEqual(self.tm.value(5, 2, 5), first)
                self.tm.close()
                old, new = records(before, rec_len), records(open(path, "rb").read(), rec_len)
                self.assertEqual(new[:8], old[:8])
                self.assertEqual(new[8:], old[8:][::-1])

    def test_mirror_of_one_trace_changes_nothing(self):
        path, before, _ = self.fresh("M0000002.DZT", n_sweeps=1)
        self.tm.open(path)
        self.tm.lib.Mirror()
        self.tm.close()
        self.assertEqual(open(path, "rb").read(), before)


if __name__ == "__main__":
    unittest.main()
