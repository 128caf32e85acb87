#!/usr/bin/env python3
"""Reads "radius pitch start_degrees" on the first line, then one point a
line (x y z, the helix's frame at the origin, starting at the start angle).
Prints the largest radial and axial deviations from the analytic helix
rho = radius, z = pitch (phi - start) / (2 pi), with phi unwrapped by numpy."""
import sys

import numpy as np


def main():
    lines = sys.stdin.read().split("\n")
    radius, pitch, start = (float(v) for v in lines[0].split())
    points = np.array([[float(v) for v in line.split()] for line in lines[1:] if line.strip()])
    phi = np.unwrap(np.arctan2(points[:, 1], points[:, 0]))
    phi += np.radians(start) - phi[0]
    rho = np.hypot(points[:, 0], points[:, 1])
    z = pitch * (phi - np.radians(start)) / (2.0 * np.pi)
    print(repr(float(np.abs(rho - radius).max())), repr(float(np.abs(points[:, 2] - z).max())))


if __name__ == "__main__":
    main()
