"""A ctypes host of TraceMath, binding its exports as an outside program
does: every argument by address, a text as address plus 32-bit length."""
import ctypes
import os
import struct

import numpy as np

I32 = ctypes.c_int32
F32 = ctypes.c_float
P_I32 = ctypes.POINTER(I32)
P_F32 = ctypes.POINTER(F32)

HEADER_SIZE = 4212
# (name, offset, struct code) of the header record's fields.
HEADER_FIELDS = [
    ("REC_LEN", 0, "i"), ("TRANSVERSAL", 4, "i"), ("D_BISTATIC", 8, "f"), ("ID_SCAN", 12, "i"),
    ("ID_SWAT", 16, "i"), ("ID_TX", 20, "i"), ("ID_RX", 24, "i"), ("FREQ_TX", 28, "f"), ("FREQ_RX", 32, "f"),
    ("COORD_X", 36, "f"), ("COORD_Y", 40, "f"), ("COORD_Z", 44, "f"), ("L_COORD", 48, "f"), ("T_COORD", 52, "f"),
    ("N_SWEEPS", 56, "i"), ("N_SAMPLES", 60, "i"), ("X_CELL", 64, "f"), ("Y_CELL", 68, "f"),
    ("Y_TIME_CELL", 72, "f"), ("ONE_WAY", 76, "i"), ("RANGE", 80, "f"), ("PROP_VEL", 84, "f"),
    ("T_SOIL_SAMPLE", 88, "f"), ("X_OFFSET", 92, "f"), ("X_END", 96, "f"), ("MARKER_STEP", 100, "f"),
    ("N_MARKERS", 104, "i"),
]

EXPORTS = [
    "SetFileName", "ConnectToFile", "GetHeader", "GetHeader1", "GetPath", "GetHeaderData", "GetComment",
    "Marker2Sweep", "Marker2SweepKey", "PolarizationId", "PathInverted", "OpenFile", "GetValueFromFile",
    "GetPowerFromFile", "GetPowerFromFile1", "GetMeanSweepFromFile", "GetDataFromFile", "GetLayerFromFile",
    "SetAltitude", "ResetAltitude", "ActiveDebug", "CloseFile", "Close17", "ProcessCommand", "QRNSRS$QUANTIZE", "QRNSRS$GLCM", "QRNSRS$DIST_GLCM", "QRNSRS$FOULING_VOTES", "GetGPSSweep", "ProcessAddPropVel",
    "GetSpectrum", "HilbertFilter", "ZeroCrossPhase", "ZeroCrossMax", "SetSTC", "SetImageProcess",
    "SetHeader", "NewSetHeader", "SetXStart", "SetXCell", "SetPropVel", "Mirror", "WriteGSWork", "WriteASCII",
    "WriteHDF5", "WriteVTK", "GetHeaderG3D", "SetFileNameG3D", "GetDataFromFileG3D", "ViewTable", "DefineColor",
    "WriteBitMap", "SetFileNameXYZ", "WriteFileXYZ", "WriteFileXYZ1", "WriteFileVXYZ", "ReadHeaderXYZ", "ReadFileXYZ",
    "ArcTang", "Conv_TL_to_XY", "ConvertToVTK", "ConvToVTK", "GenerateBScanF", "GenerateBScan", "SetSweep",
    "InterpolateBScan", "GroundExtim", "ComputeMaxPower", "ComputeEnergy", "SRFdata", "SRFTextForm", "InterpSpline3",
]


def parse_header(raw):
    values = {name: struct.unpack_from("<" + code, raw, off)[0] for name, off, code in HEADER_FIELDS}
    n = max(0, min(values["N_MARKERS"], 512))
    values["MARKER_POS"] = list(struct.unpack_from(f"<{n}f", raw, 108 + 4))
    values["MARKER_SWEEP"] = list(struct.unpack_from(f"<{n}i", raw, 2160 + 4))
    return values


class TraceMath:
    def __init__(self, path=None):
        self.lib = ctypes.CDLL(path or os.environ["TRACEMATH_LIB"])
        lib = self.lib
        for name in ["Marker2Sweep", "Marker2SweepKey", "PolarizationId", "PathInverted"]:
            getattr(lib, name).restype = I32
        lib.SetFileName.argtypes = [ctypes.c_char_p, I32]
        lib.ConnectToFile.argtypes = [ctypes.c_char_p, I32]
        lib.OpenFile.argtypes = [ctypes.c_char_p, I32]
        lib.GetHeaderData.argtypes = [P_F32, ctypes.c_char_p, I32]
        lib.GetComment.argtypes = [ctypes.c_char_p, I32]

    @staticmethod
    def _text(value):
        raw = value.encode() if isinstance(value, str) else value
        return raw, len(raw)

    def set_file_name(self, name):
        self.lib.SetFileName(*self._text(name))

    def connect(self, name):
        self.lib.ConnectToFile(*self._text(name))

    def header_raw(self, fill=0):
        buf = ctypes.create_string_buffer(bytes([fill]) * HEADER_SIZE, HEADER_SIZE)
        self.lib.GetHeader(buf)
        return buf.raw

    def header(self, name=None):
        if name is not None:
            self.set_file_name(name)
        return parse_header(self.header_raw())

    def header1(self, raw):
        buf = ctypes.create_string_buffer(raw, HEADER_SIZE)
        self.lib.GetHeader1(buf)
        return buf.raw

    def path(self):
        ints = [I32() for _ in range(3)]
        reals = [F32() for _ in range(6)]
        self.lib.GetPath(*[ctypes.byref(v) for v in ints + reals])
        return [v.value for v in ints + reals]

    def header_data(self, key, start=-7.0):
        value = F32(start)
        self.lib.GetHeaderData(ctypes.byref(value), *self._text(key))
        return value.value

    def comment(self, length=80):
        buf = ctypes.create_string_buffer(length)
        self.lib.GetComment(buf, length)
        return buf.raw.decode()

    def marker2sweep(self, k):
        return self.lib.Marker2Sweep(ctypes.byref(I32(k)))

    def marker2sweep_key(self, k):
        key = I32(-5)
        sweep = self.lib.Marker2SweepKey(ctypes.byref(I32(k)), ctypes.byref(key))
        return sweep, key.value

    def polarization(self):
        return self.lib.PolarizationId()

    def path_inverted(self):
        return self.lib.PathInverted()

    def open(self, name):
        self.lib.OpenFile(*self._text(name))

    def value(self, trace, sample, limit):
        v = F32(-99.0)
        self.lib.GetValueFromFile(ctypes.byref(I32(trace)), ctypes.byref(I32(limit)), ctypes.byref(I32(sample)),
                                  ctypes.byref(v))
        return v.value

    def _out(self, n):
        return (F32 * max(n, 1))(*([-1.0] * max(n, 1)))

    def power(self, x_min, x_max, n):
        out = self._out(n)
        self.lib.GetPowerFromFile(ctypes.byref(F32(x_min)), ctypes.byref(F32(x_max)), out, ctypes.byref(I32(n)))
        return np.array(out[:n], dtype=np.float32)

    def power1(self, first, last, n):
        out = self._out(n)
        self.lib.GetPowerFromFile1(ctypes.byref(I32(first)), ctypes.byref(I32(last)), out, ctypes.byref(I32(n)))
        return np.array(out[:n], dtype=np.float32)

    def mean_sweep(self, first, last, n):
        out = self._out(n)
        self.lib.GetMeanSweepFromFile(ctypes.byref(I32(first)), ctypes.byref(I32(last)), out, ctypes.byref(I32(n)))
        return np.array(out[:n], dtype=np.float32)

    def data(self, first, count, step, first_sample, sample_count, sample_step, n, room=None):
        out = self._out(room or n)
        rms = F32(-1.0)
        args = [I32(v) for v in (first, count, step, first_sample, sample_count, sample_step)]
        self.lib.GetDataFromFile(*[ctypes.byref(a) for a in args], ctypes.byref(rms), ctypes.byref(I32(n)), out)
        return np.array(out[:room or n], dtype=np.float32), rms.value

    def layer(self, first, count, step, first_sample, window, n):
        out = self._out(n)
        total = F32(-1.0)
        args = [I32(v) for v in (first, count, step, first_sample, window)]
        self.lib.GetLayerFromFile(*[ctypes.byref(a) for a in args], None, ctypes.byref(total),
                                  ctypes.byref(I32(n)), out)
        return np.array(out[:n], dtype=np.float32), total.value

    def set_altitude(self, sweeps, shifts):
        n = len(sweeps)
        self.lib.SetAltitude(ctypes.byref(I32(n)), (I32 * n)(*sweeps), (I32 * n)(*shifts))

    def reset_altitude(self):
        self.lib.ResetAltitude()

    def gps(self, room=1024):
        count = I32(-1)
        out = (I32 * room)()
        self.lib.GetGPSSweep(ctypes.byref(count), out)
        return list(out[:count.value])

    def close(self):
        self.lib.CloseFile()

    def add_prop_vel(self, x, t, v):
        self.lib.ProcessAddPropVel(ctypes.byref(F32(x)), ctypes.byref(F32(t)), ctypes.byref(F32(v)))

    def trace(self, i, n_samples, n_sweeps):
        return np.array([self.value(i, j, n_sweeps) for j in range(1, n_samples + 1)], dtype=np.float32)

    def spectrum(self, x):
        x = np.ascontiguousarray(x, dtype=np.float32).copy()
        self.lib.GetSpectrum(ctypes.byref(I32(len(x))), x.ctypes.data_as(P_F32))
        return x

    def hilbert(self, x):
        x = np.ascontiguousarray(x, dtype=np.float32).copy()
        amp, phase = np.zeros_like(x), np.zeros_like(x)
        self.lib.HilbertFilter(ctypes.byref(I32(len(x))), x.ctypes.data_as(P_F32), amp.ctypes.data_as(P_F32),
                               phase.ctypes.data_as(P_F32))
        return amp, phase

    def _zero_cross(self, fn, start, trace, polarity, half_width):
        x = np.ascontiguousarray(trace, dtype=np.float32)
        result = I32(-99)
        fn(ctypes.byref(I32(start)), ctypes.byref(result), ctypes.byref(I32(len(x))), x.ctypes.data_as(P_F32),
           ctypes.byref(F32(polarity)), ctypes.byref(I32(half_width)))
        return result.value

    def zero_cross_phase(self, start, trace, polarity, half_width):
        return self._zero_cross(self.lib.ZeroCrossPhase, start, trace, polarity, half_width)

    def zero_cross_max(self, start, trace, polarity, half_width):
        return self._zero_cross(self.lib.ZeroCrossMax, start, trace, polarity, half_width)
