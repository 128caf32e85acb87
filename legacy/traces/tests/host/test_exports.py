"""Text exports read by independent tools: the VTK file by meshio, the
ASCII and work files by NumPy, the HDF set through h5import and h5dump."""
import os
import unittest

import numpy as np

from common import HostTest, run_tool, trace_files

TF = trace_files
EXPORT_VOLTS = 0.00030517578
NS, NSW, AD, DT = 8, 5, 100, 1.0e-9


def export_profile(truncate_at_trace=None, real32=False):
    """Direction L, antenna cross-track midpoint 0.25, soil at 2.9 samples,
    trace 2 stored scrambled; the codes as stored in natural order."""
    rec_len = 4 + 4 * NS + 200
    f = TF.TraceFile(rec_len)
    f.version("R" if real32 else "0")
    f.text("FX", " 1.5")
    f.text("FT", f" {2.9 * DT!r}")
    f.text("AM", "L 10.0 20.0")
    f.text("ATR", TF.antenna_text([(0.1, 0.0, 0.0, 400), (0.4, 0.0, 0.0, 400)]))
    f.main_header(NS, NSW, NS, AD, [4.0e8, 1.0e8, DT * NS, 0, 0, 0, 0.1, 0.1, 0.1, 0.01])
    codes = TF.ramp_codes(NSW, NS, AD, 11)
    codes[0, 0] = AD
    for i in range(NSW):
        if real32:
            f.trace32(codes[i] * 0.001)
        else:
            key = 17 if i == 1 else 0
            f.trace16(TF.scramble(key, codes[i]) if key else codes[i], key=key)
    data = f.bytes()
    if truncate_at_trace:
        data = data[:(6 + truncate_at_trace - 1) * rec_len + 10]
    return data, codes


class ExportTest(HostTest):
    def exported(self, routine, name, fixture="E0000001.DZT", **kw):
        data, codes = export_profile(**kw)
        path = self.write(fixture, data)
        out = self.path(name)
        if os.path.exists(out):
            os.remove(out)
        self.tm.open(path)
        text = out.encode()
        getattr(self.tm.lib, routine)(text, len(text))
        self.tm.close()
        return out, codes

    def test_vtk_read_by_meshio(self):
        import meshio
        out, codes = self.exported("WriteVTK", "e.vtk")
        lines = open(out).read().splitlines()
        self.assertEqual(lines[4], "DIMENSIONS     8    5 1")
        self.assertEqual(lines[8], "POINT_DATA       40")
        mesh = meshio.read(out)
        self.assertEqual(len(mesh.points), NS * NSW)
        values = np.asarray(mesh.point_data["scalars"]).reshape(-1)
        # Volts of the stored codes, the scrambled trace back in order, the
        # offset not taken off; sample index fastest.
        np.testing.assert_allclose(values, (codes * EXPORT_VOLTS).reshape(-1), rtol=1e-6)
        # The sample index is the first dimension.
        np.testing.assert_array_equal(mesh.points[:NS, 0], np.arange(NS))

    def test_ascii_file(self):
        out, codes = self.exported("WriteASCII", "e.asc")
        lines = open(out).read().splitlines()
        self.assertEqual(lines[0], "#QRN Georadar ASCII Data Version 1.0")
        keys = dict(zip(lines[1:19:2], lines[2:19:2]))
        self.assertEqual(keys["SCAN_DIRECTION"].strip(), "L")
        # Direction L: T0 is the offset (1.5 + along-track 0), L0 = 10 + 0.25.
        self.assertAlmostEqual(float(keys["T_COORD_0"]), 1.5, places=6)
        self.assertAlmostEqual(float(keys["L_COORD_0"]), 10.25, places=6)
        self.assertEqual(int(keys["ID_Y_OFFSET"]), 2)  # 2.9 cut, not rounded
        self.assertEqual((keys["DATA_TYPE"], keys["DATA_SIZE"]), ("float", "32"))
        self.assertEqual((int(keys["N_ACQ_SAMPLE"]), int(keys["N_ACQ_SWEEP"])), (NS, NSW))
        self.assertEqual(lines[19], "DATA")
        values = np.loadtxt(out, skiprows=20)
        np.testing.assert_allclose(values, (codes * EXPORT_VOLTS).reshape(-1), rtol=1e-6)
        self.assertAlmostEqual(values[0], 0.0305, places=4)  # AD_OFFSET itself is not 0

    def test_work_file(self):
        out, codes = self.exported("WriteGSWork", "e.work")
        lines = open(out).read().splitlines()
        self.assertEqual(lines[:14:2], ["scanstep", "samplingtime", "frequency", "coilaperture",
                                        "nominalpropagationvelocity", "scanoffset", "bscanoffset"])
        self.assertEqual(lines[7], "7.85398163397448e-001")
        self.assertAlmostEqual(float(lines[5]), 4.0e8, delta=1.0)
        self.assertEqual(lines[14:17], ["shape", f" {NS - 2 + 1}", f" {NSW}"])
        self.assertEqual(lines[17], "data")
        values = np.loadtxt(out, skiprows=18, dtype=np.int64)
        np.testing.assert_array_equal(values, codes[:, 1:].reshape(-1))

    def test_hdf_set_through_h5import(self):
        data, codes = export_profile()
        path = self.write("E0000002.DZT", data)
        names = [self.path(n) for n in ("h.txt", "d.txt", "x.txt")]
        args = []
        for n in names:
            raw = n.encode()
            args += [raw, len(raw)]
        self.tm.open(path)
        self.tm.lib.WriteHDF5(*args)
        self.tm.close()
        header = open(names[0]).read().splitlines()
        self.assertEqual(header[0::2], ["SCAN_DIRECTION", "T_COORD_0", "L_COORD_0", "SCAN_STEP", "SAMPLING_TIME",
                                        "FREQUENCY", "PROPAGATION_VELOCITY", "RANGE", "ID_Y_OFFSET", "DATA_TYPE",
                                        "DATA_SIZE", "N_ACQ_SAMPLE", "N_ACQ_SWEEP"])
        self.assertEqual(open(names[1]).read().splitlines()[3], "DIMENSION-SIZES     5    8")
        h5 = self.path("set.h5")
        run_tool(["h5import", names[2], "-c", names[1], "-o", h5], check=True)
        dump = run_tool(["h5dump", "-d", "/data", "-y", "-w", "0", "-m", "%.9g", h5], check=True).stdout
        self.assertIn("DATASPACE  SIMPLE { ( 5, 8 ) / ( 5, 8 ) }", dump)
        body = dump[dump.index("DATA {") + 6:dump.rindex("}")].replace("}", "")
        values = np.array([float(v) for v in body.replace(",", " ").split()])
        np.testing.assert_allclose(values, (codes * EXPORT_VOLTS).reshape(-1), rtol=1e-6)

    def test_an_unreadable_trace_ends_the_data(self):
        out, codes = self.exported("WriteASCII", "t.asc", fixture="E0000003.DZT", truncate_at_trace=3)
        values = np.loadtxt(out, skiprows=20)
        np.testing.assert_allclose(values, (codes[:2] * EXPORT_VOLTS).reshape(-1), rtol=1e-6)

    def test_real32_files_are_not_exported(self):
        for routine, name in [("WriteVTK", "r.vtk"), ("WriteASCII", "r.asc"), ("WriteGSWork", "r.work")]:
            with self.subTest(routine):
                out, _ = self.exported(routine, name, fixture="E0000004.DZT", real32=True)
                self.assertFalse(os.path.exists(out))


if __name__ == "__main__":
    unittest.main()
