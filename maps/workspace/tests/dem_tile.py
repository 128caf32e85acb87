#!/usr/bin/python3
"""A hill-shaded colour relief of a float height tile, worked out in NumPy
from the elevation renderer's stated formulas: the 3 x 3 shading kernel,
base shade 80 and exaggeration 0.8, the default colour ramp with its float
steps, the colour darkened by the shade, no data at -32767 and below.

Usage: dem_tile.py heights.f32 width height pixel picture_width out.rgba out.mask
heights.f32 holds width x height native floats, top row first. out.rgba
receives the picture's RGBA bytes (width and height less the border on
each side), out.mask one byte per picture pixel: 1 where the shade lies
within 1e-3 of a rounding half, so that float and double arithmetic may
round it either way.
"""
import sys

import numpy as np

RAMP = [
    (-200, 0, 0, 0), (-100, 0, 0, 50), (-10, 0, 0, 100), (0, 0, 0, 150),
    (0.5, 149, 230, 171), (50, 0, 200, 100), (250, 0, 151, 0), (600, 255, 255, 155),
    (1250, 204, 102, 0), (2000, 117, 58, 0), (2400, 224, 224, 224), (3000, 240, 253, 255),
]
NO_DATA = np.float32(-32767.0)


def round_away(v):
    """Halves away from zero, in float32 as the renderer rounds."""
    half = np.float32(0.5)
    return np.where(v > 0, np.trunc(v + half), np.trunc(v - half)).astype(np.int64)


def shades(heights, pixel):
    h, w = heights.shape
    kernel = np.array([[1.0, 0.7, 0.0], [0.7, 0.0, -0.7], [0.0, -0.7, -1.0]])
    d = heights.astype(np.float64)
    response = np.zeros_like(d)
    for dy in range(3):
        for dx in range(3):
            response[1:-1, 1:-1] += kernel[dy, dx] * d[dy:h - 2 + dy, dx:w - 2 + dx]
    base, exaggeration = 80.0, 0.8
    k = (255 - base) / 255 * exaggeration * 255 / (2 * pixel)
    value = k * response + ((255 - base) / 255 * 127 + base)
    shade = np.clip(np.floor(value + 0.5), 0, 255).astype(np.int64)
    near_half = np.abs(value - np.floor(value) - 0.5) < 1e-3
    return shade, near_half & (value > -0.5) & (value < 255.5)


def colours(heights):
    levels = np.array([r[0] for r in RAMP], dtype=np.float32)
    rgb = np.array([r[1:] for r in RAMP], dtype=np.int64)
    steps = (np.float32(1.0) / (levels[1:] - levels[:-1])).astype(np.float32)
    n = len(RAMP)
    i = np.searchsorted(levels, heights, side="left")
    out = np.empty(heights.shape + (3,), dtype=np.int64)
    out[i == 0] = rgb[0]
    out[i == n] = rgb[n - 1]
    inner = (i > 0) & (i < n)
    j = i[inner]
    t = ((heights[inner] - levels[j - 1]) * steps[j - 1]).astype(np.float32)
    lower, upper = rgb[j - 1], rgb[j]
    mix = (t[:, None] * (upper - lower).astype(np.float32)).astype(np.float32)
    out[inner] = lower + round_away(mix)
    return out


def main():
    name, w, h, pixel, picture_w, rgba_name, mask_name = sys.argv[1:8]
    w, h, pixel, picture_w = int(w), int(h), float(pixel), int(picture_w)
    heights = np.fromfile(name, dtype=np.float32).reshape(h, w)
    b = int((w - picture_w) * 0.5)
    shade, ambiguous = shades(heights, pixel)
    rgb = colours(heights)
    picture = np.empty((h - 2 * b, w - 2 * b, 4), dtype=np.uint8)
    window = (slice(b, h - b), slice(b, w - b))
    s = shade[window][:, :, None]
    picture[:, :, :3] = rgb[window] * s // 255
    picture[:, :, 3] = 255
    picture[heights[window] <= NO_DATA] = (255, 255, 255, 0)
    picture.tofile(rgba_name)
    ambiguous[window].astype(np.uint8).tofile(mask_name)


if __name__ == "__main__":
    main()
