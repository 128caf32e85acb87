#!/usr/bin/env python3
"""Reads loops from standard input, one a line: u v pairs separated by
blanks. Prints for each loop "ccw" or "cw" as shapely's LinearRing.is_ccw
judges it."""
import sys

from shapely.geometry import LinearRing


def main():
    for line in sys.stdin:
        values = [float(x) for x in line.split()]
        if not values:
            continue
        ring = LinearRing(list(zip(values[0::2], values[1::2])))
        print("ccw" if ring.is_ccw else "cw")


if __name__ == "__main__":
    main()
