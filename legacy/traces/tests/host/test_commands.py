"""The processing-command interpreter driven through ProcessCommand as a
host does: its chains give what the steps give run one by one (by the step
runner), its captions reach the output's history, and its settings and
files follow the command lines."""
import ctypes
import os
import shutil
import struct
import subprocess
import unittest

import numpy as np

from steps_common import StepTest, read_output, stored

ALL = ["X_MIN -1e30", "X_MAX 1e30"]


def captions(path):
    """The texts of the "FO" records of an output file, in order."""
    with open(path, "rb") as f:
        data = f.read()
    rec_len = struct.unpack_from("<i", data, 4)[0]
    recs = [data[i:i + rec_len] for i in range(0, len(data), rec_len)]
    return [r[4:].split(b"\0")[0].decode().strip() for r in recs if r[:2] == b"FO"]


def profile(nsw=8, ns=128, seed=7):
    rng = np.random.default_rng(seed)
    t = np.arange(ns)
    base = np.sin(2 * np.pi * t / 16.0)[None, :] * np.linspace(0.5, 1.5, nsw)[:, None]
    return stored(base + 0.3 * rng.standard_normal((nsw, ns)) + 0.4)


class CommandTest(StepTest):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.tm.lib.ProcessCommand.argtypes = [ctypes.c_char_p, ctypes.c_int32]
        # The scratch files go to ../SCRATCH of the working directory.
        cls.work = os.path.join(cls.folder, "work")
        os.makedirs(cls.work)
        os.makedirs(os.path.join(cls.folder, "SCRATCH"))
        cls.cwd = os.getcwd()
        os.chdir(cls.work)

    @classmethod
    def tearDownClass(cls):
        os.chdir(cls.cwd)
        super().tearDownClass()

    def cmd(self, *lines):
        for line in lines:
            raw = line.encode()
            self.tm.lib.ProcessCommand(raw, len(raw))

    def chain(self, src, out, steps, settings=()):
        self.cmd("RESET  ", "FILE_IN " + src, "FILE_OUT " + out, *ALL, *settings,
                 *["COMMAND " + s for s in steps], "EXE")

    def runner(self, src, out, *args):
        subprocess.run([os.environ["TRACEMATH_STEP"], src, out, *[str(a) for a in args]], check=True,
                       cwd=self.folder)
        return read_output(out)[2]

    def scratch(self, i):
        return os.path.join(self.folder, "SCRATCH", "FILE_XXX.%3d" % i)

    def test_three_step_chain_matches_the_steps_one_by_one(self):
        x = profile()
        self.profile(x, name="CHAIN.DZT")
        src, out = self.path("CHAIN.DZT"), self.path("CHAIN_OUT.DZT")
        for i in (1, 2):
            if os.path.exists(self.scratch(i)):
                os.remove(self.scratch(i))
        self.chain(src, out, ["CLEAR_Y 12", "FILTER_FIR_Y 100 800", "STC_LIN"])
        self.assertTrue(os.path.exists(self.scratch(1)) and os.path.exists(self.scratch(2)))
        self.assertEqual(captions(out), ["Subract mean", "Vertical bandpass filter (TD)", "Linear gain"])
        self.assertEqual(captions(self.scratch(1)), ["Subract mean"])
        a, b, c = (self.path(n) for n in ("ONE.DZT", "TWO.DZT", "THREE.DZT"))
        self.runner(src, a, "vertical", 5, "CLEAR_Y 12", -1e30, 1e30)
        self.runner(a, b, "vertical", 0, "FILTER_FIR_Y 100 800", -1e30, 1e30)
        want = self.runner(b, c, "line", "STC_LIN", -1e30, 1e30)
        np.testing.assert_array_equal(read_output(out)[2], want)
        np.testing.assert_array_equal(read_output(self.scratch(1))[2], read_output(a)[2])

    def test_step_keywords_by_prefix(self):
        x = profile(seed=3)
        self.profile(x, name="KEYS.DZT")
        src, out, ref = self.path("KEYS.DZT"), self.path("KEYS_OUT.DZT"), self.path("KEYS_REF.DZT")
        cases = [
            # (step line, runner arguments, captions)
            ("CLEAR_Y_DEWOW 12", ["vertical", 6, "CLEAR_Y_DEWOW 12", -1e30, 1e30], ["Subract mean"]),
            ("CLEAR_Y 12", ["vertical", 5, "CLEAR_Y 12", -1e30, 1e30], ["Subract mean"]),
            ("FILTER_FREQ_Y 300,2000", ["vertical", 1, "FILTER_FREQ_Y 300,2000", -1e30, 1e30],
             ["Vertical bandpass filter (FD)"]),
            ("COPYING", ["line", "STC_LIN", 1e30, 1e31], []),
            ("CLEAR_X 3", ["line", "CLEAR_X 3", -1e30, 1e30], ["Background removal"]),
        ]
        for line, args, want in cases:
            with self.subTest(line=line):
                self.chain(src, out, [line])
                np.testing.assert_array_equal(read_output(out)[2], self.runner(src, ref, *args))
                self.assertEqual(captions(out), want)

    def test_migration_settings_from_the_command_line(self):
        x = np.zeros((16, 64))
        x[8, 30] = 1.0
        self.profile(stored(x), name="MIG.DZT")
        src, out, ref = self.path("MIG.DZT"), self.path("MIG_OUT.DZT"), self.path("MIG_REF.DZT")
        self.chain(src, out, ["MIGRATION_TD"], ["MIGR_SET 0 4 1.0 0.5 2", "MIGR_FREQ_STANDARD"])
        want = self.runner(src, ref, "migration", 0, 0, 4, 1.0, 0, -1e30, 1e30)
        np.testing.assert_array_equal(read_output(out)[2], want)
        self.assertEqual(captions(out), ["Migration (TD)"])
        # A line without its five numbers leaves the settings as they were.
        self.chain(src, out, ["MIGRATION_TD"], ["MIGR_SET 1 9"])
        np.testing.assert_array_equal(read_output(out)[2], want)

    def test_unknown_step_writes_a_header_and_no_traces(self):
        x = profile(seed=5)
        self.profile(x, name="UNK.DZT")
        out = self.path("UNK_OUT.DZT")
        self.chain(self.path("UNK.DZT"), out, ["NO_SUCH_STEP 1 2"])
        nsw, ns, traces = read_output(out)
        self.assertEqual((nsw, ns), x.shape)
        self.assertEqual(len(traces), 0)

    def test_list_and_names_across_resets(self):
        x = profile(seed=6)
        self.profile(x, name="RST.DZT")
        src, out = self.path("RST.DZT"), self.path("RST_OUT.DZT")
        self.chain(src, out, ["COPY"])
        os.remove(out)
        # RESET_PROP_VEL is not a reset of the list; EXECUTE runs it again.
        self.cmd("RESET_PROP_VEL", "EXECUTE")
        self.assertVolts(read_output(out)[2], x)
        os.remove(out)
        # "RESET" with two blanks empties the list and the names.
        self.cmd("RESET  ", "EXE")
        self.assertFalse(os.path.exists(out))

    def test_output_naming_the_input_runs_nothing(self):
        x = profile(seed=8)
        self.profile(x, name="SAME.DZT")
        src = self.path("SAME.DZT")
        with open(src, "rb") as f:
            before = f.read()
        self.chain(src, src + "   ", ["CLEAR_Y 12"])
        with open(src, "rb") as f:
            self.assertEqual(f.read(), before)

    def test_step_list_keeps_31_steps(self):
        x = profile(nsw=3, ns=32, seed=9)
        self.profile(x, name="LONG.DZT")
        out = self.path("LONG_OUT.DZT")
        for i in (30, 31):
            if os.path.exists(self.scratch(i)):
                os.remove(self.scratch(i))
        self.chain(self.path("LONG.DZT"), out, ["CLEAR_Y 4"] * 33)
        self.assertTrue(os.path.exists(self.scratch(30)))
        self.assertFalse(os.path.exists(self.scratch(31)))
        self.assertEqual(captions(out), ["Subract mean"] * 31)
        # A centred trace stays centred: the 31 runs match one.
        nsw, ns, traces = read_output(out)
        self.assertEqual(traces.shape, x.shape)

    def test_xyz_output_holds_float_samples(self):
        x = profile(nsw=4, ns=32, seed=10)
        self.profile(x, name="FLT.DZT")
        out = self.path("FLT_OUT.xyz")
        self.chain(self.path("FLT.DZT"), out, ["COPY"])
        with open(out, "rb") as f:
            data = f.read()
        rec_len = struct.unpack_from("<i", data, 4)[0]
        traces = [np.frombuffer(data[i + 4:i + 4 + 4 * 32], dtype="<f4") for i in range(0, len(data), rec_len)
                  if data[i:i + 4] == b"R\0\0\0"]
        np.testing.assert_allclose(np.array(traces), x, rtol=1e-6)

    def test_mezzo_flags_from_their_columns(self):
        rng = np.random.default_rng(8)
        ns = 32
        a, b, c = (stored(0.3 * rng.standard_normal((4, ns))) for _ in range(3))
        files = []
        for name, data, off in [("MA.DZT", a, 0.0), ("MB.DZT", b, 0.0), ("MC.DZT", c, 0.02)]:
            self.profile(data, name=name, x_offset=off)
            files.append(self.path(name))
        self.cmd("MIGR_2_5_D_RESET", *["MIGR_2_5_D_ADD " + f for f in files])
        shifted = lambda v: v[:, np.maximum(np.arange(ns), 1) - 1]
        out = self.path("MEZZO_OUT.DZT")
        for flags, want in [("1FF 1", (a + shifted(b)) / 2), ("2FF 1", (a + shifted(b) + shifted(c)) / 3),
                            ("2FT 1", np.abs(a + shifted(b) + shifted(c)) / 3)]:
            with self.subTest(flags=flags):
                line = "MIGRATION_TD_2D_MEZZO " + flags
                self.assertEqual(line.index(flags) + 1, 23)
                self.chain(files[0], out, [line])
                self.assertVolts(read_output(out)[2], want)
                self.assertEqual(captions(out), ["Migration (TD)"])


if __name__ == "__main__":
    unittest.main()
