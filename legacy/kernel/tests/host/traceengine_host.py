"""A ctypes host of TraceEngine, binding its exports as an outside program
does: every argument by address, arrays by their first element, a text as
address plus 32-bit length."""
import ctypes
import os

import numpy as np

I32 = ctypes.c_int32
F32 = ctypes.c_float
F64 = ctypes.c_double

# Every exported routine; check_exports.py looks for each in nm -D.
EXPORTS = [
    "ArraySum", "MaxArray", "SigmaArray", "MinRange", "MeanArray", "MeanPowerArray", "MaxForLayers",
    "ApplyThreshold", "MaxBytes", "CopyArray", "BCKGRemoval", "ApplySTC", "ComputeSTC", "Dewow", "ClearArray",
    "SmoothArray",
    "ZeroCross", "IdStartTime", "ShiftDataUp", "ShiftDataUp1", "ShiftSweepUp", "ShiftSoilcalibration", "OverSampling",
    "SubSampling",
    "FilterFir", "FilterFirA", "FilterMax", "FilterHilbert", "FilterNotch", "FilterUDinit", "FilterUD", "GetSpectrum",
    "StcLinCoeff", "StcLinMat", "StcSmoothCoeff", "StcSmoothMat", "computeStcEvi", "computeStcEvi2",
    "SetMigrParameters", "DelayUnderground", "ComputeMask", "GetMask", "MigrationTD", "MigrationTDStep",
    "MigrationTDAll",
    "SetArrayConfig", "TrjGetUTM",
]

RESULTS = {"ArraySum": F32, "MaxArray": F32, "SigmaArray": F32, "MinRange": I32, "IdStartTime": I32, "DelayUnderground": F32}


class Double(float):
    """A 64-bit real argument."""


class Text(str):
    """A text argument: its characters, then their count as a plain value."""


def f32(values):
    return np.ascontiguousarray(values, dtype=np.float32).copy()


class TraceEngine:
    def __init__(self, path=None, mode=ctypes.DEFAULT_MODE):
        self.lib = ctypes.CDLL(path or os.environ["TRACEENGINE_LIB"], mode=mode)
        for name, kind in RESULTS.items():
            getattr(self.lib, name).restype = kind

    def __call__(self, name, *args):
        """Calls an export: NumPy arrays by their first element (in place),
        Python ints as 32-bit integers, floats as 32-bit reals, Double as
        64-bit reals, Text as characters and count, each by address."""
        conv = []
        for a in args:
            if isinstance(a, np.ndarray):
                assert a.flags.c_contiguous
                conv.append(ctypes.c_void_p(a.ctypes.data))
            elif isinstance(a, Text):
                raw = a.encode()
                conv.extend([ctypes.c_char_p(raw), I32(len(raw))])
            elif isinstance(a, Double):
                conv.append(ctypes.byref(F64(a)))
            elif isinstance(a, (bool, int, np.integer)):
                conv.append(ctypes.byref(I32(int(a))))
            else:
                conv.append(ctypes.byref(F32(float(a))))
        return getattr(self.lib, name)(*conv)

    def ref(self, name, *args):
        """As __call__, with integer and real arguments that the routine may
        write returned after the call: (result, [values])."""
        cells = []
        conv = []
        for a in args:
            if isinstance(a, (bool, int, np.integer)):
                c = I32(int(a))
            elif isinstance(a, Double):
                c = F64(a)
            elif isinstance(a, float):
                c = F32(a)
            else:
                c = None
            cells.append(c)
            conv.append(ctypes.byref(c) if c is not None else ctypes.c_void_p(a.ctypes.data))
        result = getattr(self.lib, name)(*conv)
        return result, [c.value if c is not None else a for c, a in zip(cells, args)]
