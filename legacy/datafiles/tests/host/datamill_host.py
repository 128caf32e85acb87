"""A ctypes host of DataMill: every argument by address, a text as address
plus 32-bit length, arrays by their first element."""
import ctypes
import os

import numpy as np

I32 = ctypes.c_int32
F32 = ctypes.c_float

EXPORTS = [
    "SetName", "OpenDTinOutput", "WriteRecordDT", "CloseDT", "WriteFileDT", "WriteFileDTMkrs",
    "LoadMarkersFromDT", "LoadDataFromDT", "LoadDataDTFromZero", "WriteHeaderDT",
    "OpenFileHD3", "OpenFileHD3Old", "WriteHeaderHD3", "WriteLineHD3", "CloseFileHD3", "OpenInFileHD3",
    "ReadHeaderHD3", "ReadLineHD3", "ReadRecordHD3", "CloseInFileHD3", "WriteDataHD3File", "LoadFromHD3File",
    "OpenOutFileScan", "WriteHeaderScan", "WriteRawLineScan", "WritePrcLineScan", "CloseOutFileScan",
    "OpenInFileScan", "ReadHeaderScan", "ReadLineScan", "ReadAndCovertLineScan", "ReadPrcLineScan",
    "CloseInFileScan", "WriteBytes",
    "DXIOpen", "DXIClose", "DXIRead", "DXIWrite", "DXIGetLayer", "DXISetLayer", "DXIMeanSweep", "DXIMeanPower",
    "ConvInt2ToReal", "ConvRealToInt2", "VMaxInt2", "ConvRealToByte",
]


def ref(value, kind=I32):
    return ctypes.byref(kind(value))


def farray(values):
    values = np.ascontiguousarray(values, dtype=np.float32)
    return values, values.ctypes.data_as(ctypes.POINTER(F32))


def text(value):
    raw = value.encode()
    return ctypes.c_char_p(raw), len(raw)


class DtValues:
    """The 20 header values of a DT file."""

    def __init__(self, n_traces, n_samples, **kw):
        self.values = dict(n_traces=n_traces, n_samples=n_samples, tx_c1=0.1, tx_c2=0.2, rx_c1=-0.1, rx_c2=0.4,
                           frequency=400.0, tx_angle=0.0, rx_angle=90.0, t_coord=-3.5, l_coord=12.25,
                           x_offset=1.5, soil_time=0.0, swath=5, scan=77, antenna=3, prop_vel=1.0e8,
                           spacing=0.05, time_cell=0.1e-9, ad_offset=0.0)
        self.values.update(kw)

    def __getitem__(self, key):
        return self.values[key]

    def args(self):
        v = self.values
        ints = {"n_traces", "n_samples", "swath", "scan", "antenna"}
        order = ["n_traces", "n_samples", "tx_c1", "tx_c2", "rx_c1", "rx_c2", "frequency", "tx_angle", "rx_angle",
                 "t_coord", "l_coord", "x_offset", "soil_time", "swath", "scan", "antenna", "prop_vel", "spacing",
                 "time_cell", "ad_offset"]
        return [ref(v[k], I32 if k in ints else F32) for k in order]


class DataMill:
    def __init__(self, path=None):
        self.lib = ctypes.CDLL(path or os.environ["DATAMILL_LIB"])
        for name in ["OpenDTinOutput", "OpenFileHD3", "OpenFileHD3Old", "OpenInFileHD3", "OpenOutFileScan",
                     "OpenInFileScan"]:
            getattr(self.lib, name).restype = I32

    def set_name(self, name):
        self.lib.SetName(*text(name))

    def write_file_dt(self, values, samples, markers=None):
        samples, p = farray(samples)
        if markers is None:
            self.lib.WriteFileDT(*values.args(), p)
        else:
            marks = (ctypes.c_ubyte * len(markers))(*markers)
            self.lib.WriteFileDTMkrs(*values.args(), marks, p)

    def markers(self, n):
        buf = ctypes.create_string_buffer(b"?" * n, n)
        self.lib.LoadMarkersFromDT(buf, n)
        return buf.raw

    def load(self, first, last, room, from_zero=False):
        out, p = farray(np.full(room, -1.0))
        fn = self.lib.LoadDataDTFromZero if from_zero else self.lib.LoadDataFromDT
        fn(ref(first), ref(last), p)
        return out
