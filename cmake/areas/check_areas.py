#!/usr/bin/env python3
"""Checks that a library's areas include only downwards.

The areas and their folders come from the file "areas.txt" beside the
library's CMakeLists.txt, one statement a line ('#' starts a comment):

  area <name> <folder>...   an area, lowest first, and the folders it holds
  common <folder>           files directly in it (not in an area's folder)
                            serve every area and include no area's header
  public <folder>           public headers that take the area of the source
                            of the same name
  header <stem> <area>      the area of a public header without a source
  headers <folder> <area>   a public header folder that belongs to one area
  library <folder> <name>   the library's folder in GPR_FOLDERS and its name

A file of an area folder belongs to that area, a public header to the area of
its source. A file may include headers of its own area and of the areas below
it, and a public header name lives in one include root only. A file of the
library (its tests aside, which may use any library) includes a header of
another library only when that library's folder comes before its own in
GPR_FOLDERS (CMakeLists.txt at the repository root). Any other include fails
the check with both files named.

Usage: check_areas.py <library folder> [<repository root>]
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCE_ENDINGS = (".cpp", ".h", ".hpp", ".ui")
SKIPPED_FOLDERS = {".git", "build"}


class Table:
    def __init__(self, path):
        self.areas = []
        self.folders = {}
        self.common = []
        self.public = []
        self.headers = {}
        self.header_folders = {}
        self.library = None
        self.name = None
        with open(path, encoding="utf-8") as text:
            for number, line in enumerate(text, 1):
                words = line.split("#", 1)[0].split()
                if not words:
                    continue
                key, args = words[0], words[1:]
                if key == "area" and len(args) >= 2:
                    self.areas.append(args[0])
                    for folder in args[1:]:
                        self.folders[folder.rstrip("/")] = args[0]
                elif key == "common" and len(args) == 1:
                    self.common.append(args[0].rstrip("/"))
                elif key == "public" and len(args) == 1:
                    self.public.append(args[0].rstrip("/"))
                elif key == "header" and len(args) == 2:
                    self.headers[args[0]] = args[1]
                elif key == "headers" and len(args) == 2:
                    self.header_folders[args[0].rstrip("/")] = args[1]
                elif key == "library" and len(args) == 2:
                    self.library = args[0].rstrip("/")
                    self.name = args[1]
                else:
                    raise SystemExit("%s:%d: cannot read this line" % (path, number))
        for area in list(self.headers.values()) + list(self.header_folders.values()):
            if area not in self.areas:
                raise SystemExit("%s: unknown area %s" % (path, area))


def walk(top):
    for directory, folders, names in os.walk(top):
        folders[:] = sorted(f for f in folders if f not in SKIPPED_FOLDERS)
        for name in sorted(names):
            yield os.path.join(directory, name)


def relative(path, top):
    return os.path.relpath(path, top).replace(os.sep, "/")


def inside(path, folder):
    return path == folder or path.startswith(folder + "/")


def gpr_folders(root):
    """The folders of GPR_FOLDERS in CMakeLists.txt, in their order."""
    with open(os.path.join(root, "CMakeLists.txt"), encoding="utf-8") as text:
        match = re.search(r"set\(GPR_FOLDERS\s+([^)]*)\)", text.read())
    if not match:
        raise SystemExit("no GPR_FOLDERS in %s/CMakeLists.txt" % root)
    return [word for line in match.group(1).splitlines() for word in line.split("#", 1)[:1][0].split()]


def include_roots(top):
    """Folders named include below top (the library's public header roots)."""
    roots = []
    for directory, folders, _ in os.walk(top):
        folders[:] = sorted(f for f in folders if f not in SKIPPED_FOLDERS)
        if os.path.basename(directory) == "include":
            roots.append(directory)
            folders[:] = []
    return roots


class Libraries:
    """Where each public header of the repository's libraries lives."""

    def __init__(self, root, own_folder, own_library):
        self.order = gpr_folders(root) if root else []
        self.own = own_folder
        self.roots = []  # (folder in GPR_FOLDERS, include root)
        if root:
            for folder in self.order:
                top = os.path.join(root, folder)
                if folder == own_folder or not os.path.isdir(top):
                    continue
                for found in include_roots(top):
                    owner = max((f for f in self.order if inside(relative(found, root), f)), key=len)
                    if owner == folder:
                        self.roots.append((folder, found))
        for found in include_roots(own_library):
            self.roots.append((own_folder, found))

    def later(self, name):
        """The later folder that alone holds the header, or None."""
        if self.own not in self.order:
            return None
        own = self.order.index(self.own)
        holders = [folder for folder, top in self.roots if os.path.isfile(os.path.join(top, name))]
        if not holders or any(self.order.index(folder) <= own for folder in holders):
            return None
        return holders[0]


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    library = os.path.abspath(sys.argv[1])
    root = os.path.abspath(sys.argv[2]) if len(sys.argv) == 3 else None
    table = Table(os.path.join(library, "areas.txt"))
    name = table.name or os.path.basename(library)
    own_folder = table.library or (relative(library, root) if root else None)
    libraries = Libraries(root, own_folder, library)
    public = [os.path.join(library, folder) for folder in table.public]
    area_folders = sorted(table.folders, key=len, reverse=True)

    def area_of_folder(path):
        rel = relative(path, library)
        for folder in area_folders:
            if inside(rel, folder):
                return table.folders[folder]
        for folder in table.common:
            if inside(rel, folder):
                return "common"
        return None

    by_stem = {}
    for folder in sorted(table.folders):
        for path in walk(os.path.join(library, folder)):
            stem, ending = os.path.splitext(os.path.basename(path))
            if ending == ".cpp":
                by_stem.setdefault(stem, table.folders[folder])
    for stem, area in table.headers.items():
        by_stem.setdefault(stem, area)

    def public_root(path):
        for top in public:
            if inside(path, top):
                return top
        return None

    def area_of_public(target, top):
        folder = relative(os.path.dirname(target), top)
        for header_folder, area in table.header_folders.items():
            if inside(folder, header_folder):
                return area
        return by_stem.get(os.path.splitext(os.path.basename(target))[0], "unknown")

    def area_of(path):
        top = public_root(path)
        if top:
            return area_of_public(path, top)
        return area_of_folder(path)

    own_roots = include_roots(library)
    private_roots = [os.path.join(library, folder) for folder in sorted(table.folders) + table.common]
    private_roots = [os.path.join(top, "src") if os.path.isdir(os.path.join(top, "src")) else top
                     for top in private_roots]

    def resolve(path, bracket, included):
        if bracket == "<":
            for top in own_roots:
                target = os.path.normpath(os.path.join(top, included))
                if os.path.isfile(target):
                    return target
            return None
        for folder in [os.path.dirname(path)] + private_roots:
            target = os.path.normpath(os.path.join(folder, included))
            if os.path.isfile(target):
                return target
        return None

    files = [path for path in walk(library) if path.endswith(SOURCE_ENDINGS)]
    faults = []
    # Include roots share one prefix: a header name may live in one of them only.
    holders = {}
    for top in own_roots:
        for path in walk(top):
            holders.setdefault(relative(path, top), []).append(relative(path, library))
    for header, paths in sorted(holders.items()):
        if len(paths) > 1:
            faults.append("<%s> is in more than one include root: %s" % (header, ", ".join(paths)))
    checked = 0
    for path in files:
        own = area_of(path)
        if own is None:
            continue  # tests and other files outside the library's areas
        if own == "unknown":
            faults.append("%s: no area known for this header" % relative(path, library))
            continue
        checked += 1
        with open(path, encoding="utf-8", errors="replace") as text:
            for number, line in enumerate(text, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                bracket, included = match.group(1), match.group(2)
                if bracket == "<":
                    later = libraries.later(included)
                    if later:
                        faults.append("%s:%d includes <%s> of %s, a folder after %s in GPR_FOLDERS" % (
                            relative(path, library), number, included, later, own_folder))
                        continue
                target = resolve(path, bracket, included)
                if target is None:
                    continue
                area = area_of(target)
                if area is None or area == "common":
                    continue
                if area == "unknown":
                    faults.append("%s:%d: %s has no known area" % (relative(path, library), number,
                                                                    relative(target, library)))
                    continue
                if own == "common" or table.areas.index(area) > table.areas.index(own):
                    faults.append("%s:%d (%s) includes %s (%s), an area above its own" % (
                        relative(path, library), number, own, relative(target, library), area))
    if faults:
        print("%s's areas include only downwards (%s):" % (name, " < ".join(table.areas)))
        for fault in faults:
            print("  " + fault)
        return 1
    print("%s's areas include only downwards: %d files checked" % (name, checked))
    return 0


if __name__ == "__main__":
    sys.exit(main())
