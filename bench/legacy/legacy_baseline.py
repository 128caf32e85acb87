#!/usr/bin/env python3
"""The older family's filters, gains, background removal, envelope and
migration in NumPy and SciPy, as a user of those libraries would write them,
timed on the section the benchmark hands over.

Usage: legacy_baseline.py SECTION TRACES SAMPLES CASE ITERATIONS [RESULT] [MASK]

SECTION holds TRACES x SAMPLES float32 values, trace after trace. One line
per iteration is printed: its time in seconds. RESULT, when given, receives
the float32 result of one more run; MASK (migration) the delay table as
int32 rows of 2 K + 2 values: the aperture, then index(-K .. K).
"""
import sys
import time

import numpy as np
import scipy.fft

DT = 1e-10        # seconds per sample
N_FFT = 8192      # the family's transform length


def bins(f):
    return int(np.floor(f * DT * N_FFT + 0.5))


# The transforms run on blocks of traces, in single precision (SciPy's
# transforms keep float32 input in complex64), as a user keeping to the
# cache and the section's precision would run them.
BLOCK = 256


def blocks(x, each):
    out = np.empty_like(x)
    for start in range(0, x.shape[0], BLOCK):
        out[start:start + BLOCK] = each(x[start:start + BLOCK])
    return out


def spectral(x, n, zero, magnitude):
    def each(block):
        spectrum = scipy.fft.fft(block, n=n, axis=1)
        zero(spectrum)
        signal = scipy.fft.ifft(spectrum, axis=1)[:, :x.shape[1]]
        return np.abs(signal) if magnitude else signal.real
    return blocks(x, each)


def bandpass_freq(x, f1=100e6, f2=800e6):
    # Bins below f1 and above f2 of the 8192-point spectrum zeroed.
    k1 = min(4095, bins(f1))
    k2 = min(4096, max(k1, bins(f2)))

    def zero(spectrum):
        if k1 > 1:
            spectrum[:, :k1] = 0
            spectrum[:, N_FFT - k1:] = 0
        if k2 > k1:
            spectrum[:, k2:N_FFT - k2] = 0
    return spectral(x, N_FFT, zero, False)


def notch(x, f1=240e6, f2=260e6):
    k1 = min(4095, bins(f1))
    k2 = min(4096, max(k1, bins(f2)))

    def zero(spectrum):
        spectrum[:, k1 - 1:k2] = 0
        spectrum[:, N_FFT - k2:N_FFT + 1 - k1] = 0
    return spectral(x, N_FFT, zero, False)


def envelope(x):
    # The positive half of the 8192-point spectrum, transformed back.
    def zero(spectrum):
        spectrum[:, N_FFT // 2 - 1:] = 0
    return spectral(x, N_FFT, zero, True)


def hilbert(x):
    # The same over the shortest transform of at least twice the trace.
    n = 512
    while n < N_FFT and 2 * x.shape[1] > n:
        n *= 2

    def zero(spectrum):
        spectrum[:, n // 2 - 1:] = 0
    return spectral(x, n, zero, True)


def running_length(c, f):
    return int(np.floor(np.float32(c) / (np.float32(f) * np.float32(DT) + np.float32(1e-16)) + 0.5))


def bandpass_time(x, f_low=100e6, f_high=800e6):
    # High-pass: each sample less the mean of the 2h - 1 around it, the trace
    # continued past its end by its samples n - L1 .. n - 1; then the sum of
    # the 2h + 1 around each divided by L2.
    n = x.shape[1]
    y = x.astype(np.float64)
    L1 = running_length(0.7535, f_low)
    if 2 <= L1 < n:
        h = L1 // 2 + 1
        extended = np.concatenate([y, y[:, n - L1 - 1:n - 1]], axis=1)
        s = np.concatenate([np.zeros((y.shape[0], 1)), np.cumsum(extended, axis=1)], axis=1)
        i = np.arange(1, n + 1)
        y = y - (s[:, i + h - 1] - s[:, np.maximum(i - h, 0)]) / (2 * h - 1)
        y = y.astype(np.float32).astype(np.float64)
    L2 = running_length(0.45, f_high)
    if L2 >= 2:
        h = L2 // 2 + 1
        s = np.concatenate([np.zeros((y.shape[0], 1)), np.cumsum(y, axis=1)], axis=1)
        i = np.arange(1, n + 1)
        y = (s[:, np.minimum(i + h, n)] - s[:, np.maximum(i - h, 1) - 1]) / L2
    return y.astype(np.float32)


def gain_smooth(x, i0=20):
    # The block's mean power; near the top each sample over the root of its
    # power, below that 10^(-m/2), m the mean of log10(power) over 17 samples.
    power = (x.astype(np.float64) ** 2).mean(axis=0).astype(np.float32)
    n = x.shape[1]
    y = x.copy()
    top = min(n, i0 + 8)
    scale = np.where(power[:top] > 0.01, np.sqrt(power[:top]), np.float32(1))
    y[:, :top] = y[:, :top] / scale
    logs = np.log10(power.astype(np.float64) + 1e-16)
    first = max(i0 + 9, 9)
    if n - 9 >= first:
        means = np.convolve(logs, np.ones(17) / 17.0, mode="valid")  # mean over j - 8 .. j + 8
        j = np.arange(first, n - 8)
        y[:, j - 1] = (y[:, j - 1] * 10.0 ** (-means[j - 9] / 2.0)).astype(np.float32)
    return y


def gain_linear(x, i0=20, dt=0.005):
    # The attenuation fit of the block's summed power in decibels, its line
    # turned into a gain, and the block normalised by its rms.
    p = (x.astype(np.float64) ** 2).sum(axis=0)
    pmax = p.max()
    d = 10.0 * np.log10(p / pmax + 1e-16)
    n = len(d)
    floor = d[n - 31:n - 10].mean()
    j1 = i0 + int(np.floor(0.4 / dt + 0.5))
    j2 = i0 + int(np.floor(1.2 / dt + 0.5))
    jm = (j1 + j2) // 2
    pm = d[j1 - 1:j2].mean()
    slopes = np.arange(1001) * 0.1
    j = np.arange(j1, j2 + 1)
    errors = ((d[j - 1][:, None] - (pm + (jm - j)[:, None] * slopes[None, :] * dt)) ** 2).sum(axis=0)
    best = np.nonzero(errors <= errors.min())[0][-1]
    slope = slopes[best] if errors[best] <= 1e7 else 0.0
    line = pm + (jm - np.arange(1, n + 1)) * slope * dt
    below = np.nonzero(line[1:n - 10] <= floor)[0]
    knee = 1 if line[0] <= floor else (below[0] + 2 if len(below) else n - 10)
    kn = int(np.floor((knee - i0) + 0.5))
    k = np.arange(1, n + 1)
    g = np.where(k > kn + 1, floor, floor + (kn + 1 - k) * slope * dt)
    gain = 10.0 ** (-(g + 10.0 * np.log10(pmax)) / 20.0)
    norm = (1.0 / np.sqrt((x.astype(np.float64) ** 2).mean())) / 3.0
    return (x * gain * norm).astype(np.float32)


def background_mean(x):
    return (x - x.mean(axis=0, dtype=np.float64)).astype(np.float32)


def migration(x, mask):
    # out(j, i) = the mean of in(min(index(m), ns), i + m) over |m| <= aperture(j)
    # and traces inside the block.
    traces, n = x.shape
    K = (mask.shape[1] - 2) // 2
    aperture = mask[:, 0]
    total = np.zeros((n, traces))
    count = np.zeros((n, traces))
    xt = x.T.astype(np.float64)  # samples x traces
    rows = np.arange(n)
    for m in range(-K, K + 1):
        index = np.minimum(mask[:, m + K + 1], n) - 1
        live = (np.abs(m) <= aperture) & (index >= 0)
        if not live.any():
            continue
        lo, hi = max(0, -m), min(traces, traces - m)
        if lo >= hi:
            continue
        j = rows[live]
        total[j, lo:hi] += xt[index[live]][:, lo + m:hi + m]
        count[j, lo:hi] += 1
    first = int(np.nonzero(mask[:, 1 + K] > 0)[0][0])
    out = np.zeros((n, traces))
    out[first:] = total[first:] / np.maximum(count[first:], 1)
    return out.T.astype(np.float32)


CASES = {
    "bandpass_freq": bandpass_freq,
    "notch": notch,
    "envelope": envelope,
    "hilbert": hilbert,
    "bandpass_time": bandpass_time,
    "gain_smooth": gain_smooth,
    "gain_linear": gain_linear,
    "background_mean": background_mean,
}


def main():
    path, traces, samples, case, iterations = sys.argv[1:6]
    result = sys.argv[6] if len(sys.argv) > 6 else ""
    mask_path = sys.argv[7] if len(sys.argv) > 7 else ""
    x = np.fromfile(path, dtype=np.float32).reshape(int(traces), int(samples))
    if case == "migration":
        mask = np.fromfile(mask_path, dtype=np.int32).reshape(int(samples), -1)
        run = lambda: migration(x, mask)
    else:
        run = lambda: CASES[case](x)
    for _ in range(int(iterations)):
        start = time.perf_counter()
        run()
        print(time.perf_counter() - start, flush=True)
    if result:
        run().tofile(result)


if __name__ == "__main__":
    main()
