"""Output trace files, copies and grid files: written by the library's
writers (the TraceOutputWriter program), read back record by record with
NumPy and through the header reader."""
import os
import struct
import subprocess
import unittest

import numpy as np

from common import HostTest, trace_files

WRITE_VOLTS_PER_COUNT = 0.000305176


def records(path, rec_len):
    data = open(path, "rb").read()
    assert len(data) % rec_len == 0, (len(data), rec_len)
    return [data[i:i + rec_len] for i in range(0, len(data), rec_len)]


def tag(record):
    return record[:4].rstrip(b"\0").decode("ascii")


def main_header(record):
    words = struct.unpack_from("<11i", record, 4)
    text = record[48:48 + 160].decode("ascii")
    reals = [float(text[k:k + 16].replace("D", "E")) for k in range(0, 160, 16)]
    return words, reals


class OutputTest(HostTest):
    def run_writer(self, *args):
        subprocess.run([os.environ["TRACEMATH_WRITER"], *args], check=True)

    def read_back(self, path):
        """Header and traces through the exports."""
        self.tm.set_file_name(path)
        h = self.tm.header()
        self.tm.open(path)
        traces = np.array([self.tm.trace(i, h["N_SAMPLES"], h["N_SWEEPS"]) for i in range(1, h["N_SWEEPS"] + 1)])
        return h, traces

    def test_copy_writes_every_record_kind_and_the_history(self):
        name = self.path("L0001042.DZT")
        out = self.path("OUT_COPY.DZT")
        self.run_writer("copy", name, out, "1", "1", "Caption of the step")
        fx = self.fixtures["L0001042.DZT"]
        rec_len = fx.expect["rec_len"]
        recs = records(out, rec_len)
        tags = [tag(r) for r in recs[:22]]
        self.assertEqual(tags, ["V0", "FX", "FM", "FM", "FS", "FS", "FQ", "FC", "FT", "FO", "FO", "FO", "GI", "AA",
                                "AC1", "AM0", "ATX", "ARX", "FN", "H00", "R", "R"])
        self.assertNotEqual(recs[0][2:3], b"R")
        self.assertEqual(struct.unpack_from("<i", recs[0], 4)[0], rec_len)
        words, reals = main_header(recs[19])
        self.assertEqual(words[:5], (rec_len, 24, 64, 24, 64))
        self.assertEqual(words[10], fx.expect["ad_offset"])
        # The first real is the frequency in Hz, as the reader takes it.
        self.assertAlmostEqual(reals[0], 7.0e8, delta=1e3)
        self.assertEqual(len(recs), 20 + 24)

        # Read back: the input's header plus the step's caption.
        h_in = self.tm.header(name)
        h_out, traces = self.read_back(out)
        for key in ["N_SWEEPS", "N_SAMPLES", "ID_TX", "ID_RX", "ID_SWAT", "N_MARKERS", "MARKER_SWEEP", "FREQ_RX"]:
            self.assertEqual(h_out[key], h_in[key], key)
        for key in ["X_OFFSET", "X_END", "X_CELL", "Y_CELL", "T_SOIL_SAMPLE", "RANGE", "PROP_VEL", "MARKER_STEP",
                    "D_BISTATIC", "L_COORD", "T_COORD", "FREQ_TX"]:
            self.assertRel(h_out[key], h_in[key], rel=2e-6)
        np.testing.assert_allclose(h_out["MARKER_POS"], h_in["MARKER_POS"], rtol=1e-6)
        self.assertEqual([self.tm.comment(40).rstrip() for _ in range(4)],
                         fx.expect["comments"] + ["Caption of the step", "END"])
        self.assertEqual(self.tm.marker2sweep(0), 2)
        np.testing.assert_array_equal(traces, fx.expect["volts"])
        # Traces after the scrambled input trace are written scrambled.
        keys = [r[3] for r in recs[20:]]
        self.assertTrue(all(k == 0 for k in keys[:7]) and all(k != 0 for k in keys[7:]), keys)

    def test_compressed_copy_holds_block_means(self):
        ns, nsw, ad = 512, 100, 10
        rec_len = 4 + 2 * ns
        f = trace_files.TraceFile(rec_len)
        f.raw(b"V0\0\0" + struct.pack("<i", rec_len), fill=b"\0")
        f.text("FX", " 0.0")
        f.main_header(ns, nsw, ns, ad, [5.0e8, 1.0e8, 51.2e-9, 0, 0, 0, 0.02, 0.02, 0.02, 0.01])
        codes = trace_files.ramp_codes(nsw, ns, ad, 9)
        for i in range(nsw):
            f.trace16(codes[i])
        name = self.write("K0000001.DZT", f.bytes())
        out = self.path("OUT_COMP.DZT")
        self.run_writer("copy", name, out, "2", "4")
        # 4 bytes a sample, as the 16-bit output keeps room for them.
        out_len = 4 * ns // 4 + 4
        recs = records(out, out_len)
        words, reals = main_header(recs[[tag(r) for r in recs].index("H00")])
        self.assertEqual(words[:5], (out_len, 50, 128, 50, 128))
        self.assertAlmostEqual(reals[8], 0.04, places=6)
        volts = (codes - ad) * trace_files.VOLTS_PER_COUNT
        means = volts.reshape(50, 2, 128, 4).mean(axis=(1, 3))
        stored = np.array([np.frombuffer(r[4:4 + 256], dtype="<i2") for r in recs[-50:]])
        want = np.round(means / WRITE_VOLTS_PER_COUNT) + ad
        self.assertLessEqual(np.abs(stored - want).max(), 1)
        h, traces = self.read_back(out)
        self.assertEqual((h["N_SWEEPS"], h["N_SAMPLES"]), (50, 128))
        self.assertAlmostEqual(h["X_CELL"], 0.04, places=6)
        np.testing.assert_allclose(traces, means, atol=1.5 * trace_files.VOLTS_PER_COUNT)

    def test_partial_copy(self):
        fx = self.fixtures["L0001042.DZT"]
        name = self.path(fx.name)
        out = self.path("OUT_PART.DZT")
        # Offset 3.0, spacing 0.05: 3.2 .. 4.0 is 16 spacings, traces 5 .. 21.
        self.run_writer("partial", name, out, " 3.2 4.0")
        h, traces = self.read_back(out)
        self.assertEqual(h["N_SWEEPS"], 17)
        self.assertAlmostEqual(h["X_OFFSET"], 3.2, places=5)
        np.testing.assert_array_equal(traces, fx.expect["volts"][4:21])
        # Below the first trace the copy starts at trace 1.
        self.run_writer("partial", name, out, "-5.0, 3.6")
        h, traces = self.read_back(out)
        self.assertEqual(h["N_SWEEPS"], 13)
        self.assertAlmostEqual(h["X_OFFSET"], 3.0, places=5)
        np.testing.assert_array_equal(traces, fx.expect["volts"][0:13])
        # Shorter than 10.5 spacings: no traces, and the header says so.
        self.run_writer("partial", name, out, "3.2 3.6")
        recs = records(out, fx.expect["rec_len"])
        self.assertEqual(tag(recs[-1]), "H00")
        self.assertEqual(main_header(recs[-1])[0][1], 0)
        self.assertEqual(self.tm.header(out)["N_SWEEPS"], 0)

    def test_a_shorter_output_keeps_nothing_of_an_older_one(self):
        name = self.path("L0001042.DZT")
        out = self.path("OUT_TRUNC.DZT")
        rec_len = self.fixtures["L0001042.DZT"].expect["rec_len"]
        self.run_writer("copy", name, out, "1", "1")
        self.assertEqual(len(records(out, rec_len)), 19 + 24)
        self.run_writer("copy", name, out, "2", "1")
        self.assertEqual(len(records(out, rec_len)), 19 + 12)
        self.assertEqual(self.tm.header(out)["N_SWEEPS"], 12)

    def test_grid_files(self):
        for name, soil_index in [("L0001042.DZT", 3), ("T0001234.DT", 1)]:
            with self.subTest(name=name):
                fx = self.fixtures[name]
                volts = fx.expect["volts"]
                nsw, ns = volts.shape
                tomo = self.path("GRID.T2D")
                self.run_writer("tomo", self.path(name), tomo)
                raw = open(tomo, "rb").read()
                head = struct.unpack_from("<fiffifi", raw, 0)
                self.assertEqual((head[1], head[4], head[6]), (nsw, ns, soil_index))
                body = np.frombuffer(raw, dtype="<f4", offset=28)
                np.testing.assert_array_equal(body.reshape(ns, nsw), volts.T)
                grid = self.path("GRID.G3D")
                self.run_writer("grid3d", self.path(name), grid)
                raw = open(grid, "rb").read()
                codes = [raw[k:k + 4] for k in (0, 4, 12, 20, 28, 36, 44, 52, 60)]
                self.assertEqual(codes, [b"C001", b"HDIR", b"HNCX", b"HXOF", b"HXCL", b"HNCY", b"HYTC", b"HIYO",
                                         b"D2XY"])
                self.assertEqual(struct.unpack_from("<i", raw, 16)[0], nsw)
                self.assertEqual(struct.unpack_from("<i", raw, 56)[0], soil_index)
                body = np.frombuffer(raw, dtype="<f4", offset=64)
                np.testing.assert_array_equal(body.reshape(nsw, ns), volts)

    def test_real_samples_written_as_16_bit_codes_are_limited(self):
        # A real32 profile (".XYZ") copied to a 16-bit output (".DZT").
        ns, nsw = 128, 2
        rec_len = 4 + 4 * ns + 100
        f = trace_files.TraceFile(rec_len)
        f.text("GI", " 1", filler=b" ")
        f.text("FX", " 0.0")
        f.main_header(ns, nsw, ns, 0, [2.5e8, 1.0e8, 12.8e-9, 0, 0, 0, 0.2, 0.2, 0.2, 0.05])
        volts = np.zeros((nsw, ns), dtype=np.float32)
        volts[0, :4] = [11.0, -11.0, 0.0, 1.0]
        for i in range(nsw):
            f.trace32(volts[i])
        name = self.write("R0000001.XYZ", f.bytes())
        out = self.path("OUT_CODES.DZT")
        self.run_writer("copy", name, out, "1", "1")
        out_len = ((rec_len - 4) // 2 + 4) // 4 * 4
        recs = records(out, out_len)
        codes = np.frombuffer(recs[-2][4:4 + 2 * ns], dtype="<i2")
        self.assertEqual(list(codes[:4]), [32767, -32767, 0, round(1.0 / WRITE_VOLTS_PER_COUNT)])

    def test_ignored_markers(self):
        fx = self.fixtures["L0001042.DZT"]
        out = self.path("OUT_IGN.DZT")
        self.run_writer("ignore-markers", self.path(fx.name), out)
        self.assertNotIn("FM", [tag(r) for r in records(out, fx.expect["rec_len"])])
        h = self.tm.header(out)
        self.assertEqual(h["N_MARKERS"], 0)
        e = fx.expect
        self.assertAlmostEqual(h["X_END"], e["x_offset"] + (e["n_sweeps"] - 1) * e["x_cell"], places=5)

    def test_load_trace_file(self):
        # Soil sample 1.5 ns of 0.5 ns cells: traces start at sample 3.
        fx = self.fixtures["L0001042.DZT"]
        out = self.path("LOAD.BIN")
        self.run_writer("load", self.path(fx.name), out)
        raw = open(out, "rb").read()
        nsw, ns, soil = struct.unpack_from("<3i", raw, 0)
        self.assertEqual((nsw, ns, soil), (24, 64, 3))
        data = np.frombuffer(raw, dtype="<f4", offset=12).reshape(nsw, ns)
        np.testing.assert_array_equal(data[:, :ns - soil + 1], fx.expect["volts"][:, soil - 1:])
        # A soil sample of 0 starts at sample 1, never before the trace.
        out0 = self.path("LOAD0.BIN")
        self.run_writer("load", self.path("T0001234.DT"), out0)
        raw = open(out0, "rb").read()
        nsw, ns, soil = struct.unpack_from("<3i", raw, 0)
        self.assertEqual(soil, 1)
        data = np.frombuffer(raw, dtype="<f4", offset=12).reshape(nsw, ns)
        np.testing.assert_array_equal(data, self.fixtures["T0001234.DT"].expect["volts"])


if __name__ == "__main__":
    unittest.main()
