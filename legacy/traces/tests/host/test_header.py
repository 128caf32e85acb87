"""The header reader through the exports, on files of the independent writer."""
import math
import os
import shutil
import unittest

from common import HostTest, trace_files


class HeaderTest(HostTest):
    def test_every_record_kind_of_a_16bit_profile(self):
        fx = self.fixtures["L0001042.DZT"]
        e = fx.expect
        h = self.tm.header(self.path(fx.name))
        self.assertEqual(h["REC_LEN"], e["rec_len"])
        self.assertEqual(h["N_SWEEPS"], e["n_sweeps"])
        self.assertEqual(h["N_SAMPLES"], e["n_samples"])
        self.assertEqual(h["ID_SCAN"], e["id_scan"])
        self.assertEqual(h["ID_SWAT"], e["id_swat"])
        self.assertEqual((h["ID_TX"], h["ID_RX"]), (2, 1))
        self.assertAlmostEqual(h["FREQ_TX"], e["freq_tx"])
        self.assertAlmostEqual(h["FREQ_RX"], e["freq_rx"])
        self.assertAlmostEqual(h["X_OFFSET"], e["x_offset"], places=5)
        self.assertAlmostEqual(h["X_CELL"], e["x_cell"], places=6)
        self.assertAlmostEqual(h["X_END"], e["x_end"], places=4)
        self.assertRel(h["T_SOIL_SAMPLE"], e["t_soil"])
        self.assertAlmostEqual(h["MARKER_STEP"], e["marker_step"])
        self.assertRel(h["RANGE"], e["range"])
        self.assertRel(h["Y_TIME_CELL"], e["range"] / e["n_samples"])
        # Two-way: half the velocity times the time cell.
        self.assertAlmostEqual(h["Y_CELL"], e["prop_vel"] * e["range"] / e["n_samples"] * 0.5, places=6)
        self.assertEqual(h["ONE_WAY"], 0)
        self.assertEqual(h["TRANSVERSAL"], 0)
        self.assertAlmostEqual(h["D_BISTATIC"], e["d_bistatic"], places=6)
        self.assertAlmostEqual(h["L_COORD"], e["l_coord"], places=5)
        self.assertAlmostEqual(h["T_COORD"], e["t_coord"], places=5)
        self.assertAlmostEqual(h["COORD_X"], e["along"], places=6)
        self.assertAlmostEqual(h["COORD_Y"], e["cross"], places=6)
        self.assertEqual(h["N_MARKERS"], len(e["markers"]))
        for (sweep, pos), got_sweep, got_pos in zip(e["markers"], h["MARKER_SWEEP"], h["MARKER_POS"]):
            self.assertEqual(got_sweep, sweep)
            self.assertAlmostEqual(got_pos, pos, places=5)
        self.assertEqual(self.tm.marker2sweep(0), 2)
        self.assertEqual([self.tm.marker2sweep(k) for k in (1, 2, 3, -1)], e["smarks"] + [0, 0])
        self.assertEqual(self.tm.marker2sweep_key(2), (9, 0))
        self.assertEqual(self.tm.marker2sweep_key(7), (0, 0))
        self.assertEqual(self.tm.polarization(), e["polarization"])
        self.assertEqual(self.tm.path_inverted(), 1)
        ids, nsw, ns, xc, yc, ytc, soil, along, cross = self.tm.path()
        self.assertEqual((ids, nsw, ns), (e["id_scan"], e["n_sweeps"], e["n_samples"]))
        self.assertAlmostEqual(along, e["along"], places=6)
        self.assertAlmostEqual(cross, e["cross"], places=6)

    def test_comments_cycle_through_end(self):
        fx = self.fixtures["L0001042.DZT"]
        self.tm.header(self.path(fx.name))
        got = [self.tm.comment(20).rstrip() for _ in range(4)]
        self.assertEqual(got, fx.expect["comments"] + ["END", fx.expect["comments"][0]])
        self.assertEqual(len(self.tm.comment(20)), 20)
        self.tm.comment(20)  # "END": the counter starts again

    def test_header_data_keywords(self):
        fx = self.fixtures["L0001042.DZT"]
        e = fx.expect
        self.tm.connect(self.path(fx.name))
        cases = [
            ("X_CELL", e["x_cell"]), ("N_SAMPLES", e["n_samples"]), ("N_SAMPLES_AND_MORE", e["n_samples"]),
            ("N_SWEEPS", e["n_sweeps"]), ("ID_TX", 2), ("ID_RX", 1), ("FREQ_TX", e["freq_tx"]),
            ("FREQ_RX", e["freq_rx"]), ("T_SOIL_SAMPLE", e["t_soil"]), ("D_BISTATIC", e["d_bistatic"]),
            ("Y_TIME_CELL", e["range"] / e["n_samples"]), ("UNKNOWN", -7.0), ("X_CE", -7.0),
        ]
        for key, want in cases:
            with self.subTest(key=key):
                self.assertAlmostEqual(self.tm.header_data(key), want, places=6)

    def test_versioned_file_counts_its_traces(self):
        fx = self.fixtures["V0000007.DZT"]
        h = self.tm.header(self.path(fx.name))
        self.assertEqual(h["N_SWEEPS"], fx.expect["n_sweeps"])
        self.assertEqual(h["REC_LEN"], fx.expect["rec_len"])
        self.assertAlmostEqual(h["FREQ_TX"], 500.0)
        self.assertAlmostEqual(h["X_OFFSET"], fx.expect["x_offset"], places=6)
        self.assertEqual(self.tm.polarization(), fx.expect["polarization"])

    def test_record_length_found_by_the_zero_bytes_of_the_next_tag(self):
        fx = self.fixtures["H0000003.XYZ"]
        h = self.tm.header(self.path(fx.name))
        self.assertEqual(h["REC_LEN"], fx.expect["rec_len"])
        self.assertEqual(h["ONE_WAY"], 1)
        self.assertEqual(h["ID_SWAT"], 3)
        # ATR gave 0 MHz: the frequency comes from the main header's Hz.
        self.assertAlmostEqual(h["FREQ_TX"], 250.0, places=3)
        self.assertAlmostEqual(h["Y_CELL"], fx.expect["y_cell"], places=6)

    def test_dt_markers_come_from_the_trace_prefixes(self):
        fx = self.fixtures["T0001234.DT"]
        h = self.tm.header(self.path(fx.name))
        self.assertEqual(h["N_MARKERS"], len(fx.expect["markers"]))
        for (sweep, pos), got_sweep, got_pos in zip(fx.expect["markers"], h["MARKER_SWEEP"], h["MARKER_POS"]):
            self.assertEqual(got_sweep, sweep)
            self.assertAlmostEqual(got_pos, pos, places=4)
        self.assertEqual(self.tm.marker2sweep(0), 1)
        self.assertEqual(self.tm.marker2sweep_key(1), fx.expect["smarks"][0])
        self.assertEqual(h["ID_SCAN"], 1234)
        # A lower-case ".dt" is read as a DT file too.
        lower = self.write("T0001234.dt", fx.data)
        h2 = self.tm.header(lower)
        self.assertEqual(h2["MARKER_SWEEP"], h["MARKER_SWEEP"])

    def test_polarization_from_antenna_angles(self):
        # (file, id): angles 0/0 HH, 90/90 VV, 0/90 HV, 90/0 VH, 45/-45 CP,
        # 45/45 DL; 10/10 keeps the previous file's value.
        for code, want in [("HH", 1), ("VV", 2), ("HV", 3), ("VH", 4), ("CP", 5), ("DL", 6), ("NO", 6)]:
            with self.subTest(code=code):
                self.tm.header(self.path(f"P{code}00001.DZT"))
                self.assertEqual(self.tm.polarization(), want)

    def test_file_without_fx_starts_at_zero(self):
        # Read after a file whose offset was 3.0: the offset is not carried over.
        self.tm.header(self.path("L0001042.DZT"))
        h = self.tm.header(self.path("N0000001.DZT"))
        self.assertAlmostEqual(h["X_OFFSET"], self.fixtures["N0000001.DZT"].expect["x_offset"], places=6)
        h = self.tm.header(self.path("N0000001.DZT"))
        self.assertAlmostEqual(h["X_OFFSET"], self.fixtures["N0000001.DZT"].expect["x_offset"], places=6)

    def test_antenna_numbers_outside_the_table_give_zero_antennas(self):
        h = self.tm.header(self.path("B0000001.DZT"))
        self.assertEqual(h["D_BISTATIC"], 0.0)
        self.assertAlmostEqual(h["FREQ_TX"], 500.0, places=3)

    def test_failed_reads_leave_the_record_unchanged(self):
        self.tm.set_file_name(self.path("MISSING0.DZT"))
        self.assertEqual(self.tm.header_raw(0xAB), bytes([0xAB]) * 4212)
        # A file cut inside its header records has no main header.
        data = self.fixtures["L0001042.DZT"].data
        self.tm.set_file_name(self.write("C0000001.DZT", data[:256 * 5]))
        self.assertEqual(self.tm.header_raw(0xAB), bytes([0xAB]) * 4212)
        # An antenna table longer than its record is a read error.
        f = trace_files.TraceFile(128)
        f.raw(b"V0\0\0" + (128).to_bytes(4, "little"), fill=b"\0")
        f.words("AC1", [64, 1, 1, 1, 0])
        f.text("ATX", "")
        self.tm.set_file_name(self.write("A0000001.DZT", f.bytes()))
        self.assertEqual(self.tm.header_raw(0xAB), bytes([0xAB]) * 4212)

    def test_header1_copies_only_its_fields(self):
        self.tm.set_file_name(self.path("L0001042.DZT"))
        raw = bytearray([0xAB]) * 4212
        out = self.tm.header1(bytes(raw))
        full = self.tm.header_raw()
        start, end = 8, 100  # D_BISTATIC .. X_END
        for offset in range(0, 4212, 4):
            got = out[offset:offset + 4]
            if start <= offset < end and offset != 76:
                self.assertEqual(got, full[offset:offset + 4], offset)
            else:
                self.assertEqual(got, b"\xab" * 4, offset)


if __name__ == "__main__":
    unittest.main()
