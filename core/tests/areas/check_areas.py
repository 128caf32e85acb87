#!/usr/bin/env python3
"""Checks that the core library's areas include only downwards.

The areas, lowest first: application < project < widgets < scenes < report.
A file belongs to the area of its folder (src/<area>/, scenes/, report/); a
public header <CoreRT/X.h> to the area of the folder that holds X.cpp, or to
the area the table below gives for headers without a source. Private headers
at the top of src/ serve every area. A file may include headers of its own
area and of the areas below it; any other include fails the check with both
files named.

Usage: check_areas.py <core folder>
"""
import os
import re
import sys

AREAS = ["application", "project", "widgets", "scenes", "report"]

# Public headers without a source of the same name.
HEADER_AREAS = {
    "ConsoleFlag": "application",
    "Distance": "application",
    "OverrideIPAddressFlag": "application",
    "RoundToInt": "application",
    "Speed": "application",
    "Time": "application",
    "UnusedFlag": "application",
    "Win32": "application",
    "ProjectReader": "project",
    "ProjectWriter": "project",
    "ViewParameters": "scenes",
}

# Public header folders below CoreRT/ that belong to one area as a whole.
FOLDER_AREAS = {
    "Report": "report",
}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCE_ENDINGS = (".cpp", ".h", ".hpp", ".ui")


def area_of_folder(core, path):
    relative = os.path.relpath(path, core).replace(os.sep, "/")
    parts = relative.split("/")
    if parts[0] == "src":
        return parts[1] if len(parts) > 2 and parts[1] in AREAS else "common"
    if parts[0] in AREAS:
        return parts[0]
    return None


def source_files(core):
    for top in ["src"] + AREAS:
        folder = os.path.join(core, top)
        for directory, _, names in os.walk(folder):
            for name in sorted(names):
                if name.endswith(SOURCE_ENDINGS):
                    yield os.path.join(directory, name)


def header_areas(core):
    areas = {}
    for path in source_files(core):
        stem, ending = os.path.splitext(os.path.basename(path))
        if ending == ".cpp":
            area = area_of_folder(core, path)
            if area in AREAS:
                areas.setdefault(stem, area)
    for stem, area in HEADER_AREAS.items():
        areas.setdefault(stem, area)
    return areas


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    core = os.path.abspath(sys.argv[1])
    public = os.path.join(core, "include", "CoreRT")
    by_header = header_areas(core)
    faults = []

    def area_of_public(target):
        folder = os.path.relpath(os.path.dirname(target), public).replace(os.sep, "/")
        if folder != ".":
            return FOLDER_AREAS.get(folder, "unknown")
        return by_header.get(os.path.splitext(os.path.basename(target))[0], "unknown")

    def is_public(path):
        return os.path.commonpath([public, path]) == public

    def area_of_include(path, bracket, name):
        if bracket == "<":
            if not name.startswith("CoreRT/"):
                return None, None
            target = os.path.normpath(os.path.join(public, name[len("CoreRT/"):]))
            if not os.path.exists(target):
                return None, None
            return area_of_public(target), target
        for folder in (os.path.dirname(path), os.path.join(core, "src")):
            target = os.path.normpath(os.path.join(folder, name))
            if os.path.exists(target):
                if is_public(target):
                    return area_of_public(target), target
                return area_of_folder(core, target), target
        return None, None

    files = list(source_files(core))
    if os.path.isdir(public):
        for directory, _, names in sorted(os.walk(public)):
            files.extend(os.path.join(directory, name) for name in sorted(names))
    for path in files:
        if is_public(path):
            own = area_of_public(path)
        else:
            own = area_of_folder(core, path)
        if own == "unknown":
            faults.append("%s: no area known for this header" % os.path.relpath(path, core))
            continue
        with open(path, encoding="utf-8", errors="replace") as text:
            for number, line in enumerate(text, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                area, target = area_of_include(path, match.group(1), match.group(2))
                if area is None or area == "common":
                    continue
                if area == "unknown":
                    faults.append("%s:%d: %s has no known area" % (os.path.relpath(path, core), number,
                                                                    os.path.relpath(target, core)))
                    continue
                if own == "common" or AREAS.index(area) > AREAS.index(own):
                    faults.append("%s:%d (%s) includes %s (%s), an area above its own" % (
                        os.path.relpath(path, core), number, own, os.path.relpath(target, core), area))
    if faults:
        print("Core's areas include only downwards (%s):" % " < ".join(AREAS))
        for fault in faults:
            print("  " + fault)
        return 1
    print("Core's areas include only downwards: %d files checked" % len(files))
    return 0


if __name__ == "__main__":
    sys.exit(main())
