#!/usr/bin/env python3
"""Checks the README pages against the tree.

Fails, naming the page and line, when
  - a folder of GPR_FOLDERS (CMakeLists.txt) has no README.md,
  - a cell of a "Map ..." section's table passes 200 characters,
  - a path a page names does not exist: a link target, or a text in
    backticks that looks like a path (it holds a "/" or ends in a file
    ending), taken relative to the repository root or to the page's folder.

Not taken as paths: texts with spaces, placeholders (<...>), globs, options
(=), C++ names (::), absolute paths (outside the tree), "build..." folders
(made by the build) and web addresses.

Usage: check_readmes.py <repository root> [<pages root>]
The pages (every README.md, and CMakeLists.txt for GPR_FOLDERS) are read from
<pages root>, the repository root by default; paths are looked up in the
repository root.
"""
import os
import re
import sys

CELL_LIMIT = 200
SKIPPED_FOLDERS = {".git"}
CODE = re.compile(r"`([^`\n]+)`")
LINK = re.compile(r"\]\(([^)\s]+)\)")
ENDINGS = (".cpp", ".h", ".hpp", ".c", ".py", ".cmake", ".txt", ".md", ".tsv",
           ".xml", ".sh", ".json", ".svg", ".png", ".ui", ".qrc", ".in", ".csv")
NOT_A_PATH = re.compile(r"[\s<>*$=\"(){}\[\],;|]|::|\.\.\.")


def gpr_folders(pages):
    with open(os.path.join(pages, "CMakeLists.txt"), encoding="utf-8") as text:
        match = re.search(r"set\(GPR_FOLDERS\s+([^)]*)\)", text.read())
    if not match:
        raise SystemExit("no GPR_FOLDERS in %s/CMakeLists.txt" % pages)
    return [word for line in match.group(1).splitlines() for word in line.split("#", 1)[0].split()]


def readmes(pages):
    for directory, folders, names in os.walk(pages):
        folders[:] = sorted(f for f in folders
                            if f not in SKIPPED_FOLDERS and not f.startswith("build"))
        if "README.md" in names:
            yield os.path.relpath(os.path.join(directory, "README.md"), pages).replace(os.sep, "/")


def path_like(text):
    if NOT_A_PATH.search(text) or text.startswith(("/", "-", "build", "http:", "https:", "~")):
        return False
    return "/" in text or text.lower().endswith(ENDINGS)


def exists(root, page_folder, path):
    path = path.split("#", 1)[0]
    if not path:
        return True
    return any(os.path.exists(os.path.join(root, base, path)) for base in ("", page_folder))


def check_page(root, pages, page):
    faults = []
    folder = os.path.dirname(page)
    in_map = False
    with open(os.path.join(pages, page), encoding="utf-8") as text:
        lines = text.read().splitlines()
    fenced = False
    for number, line in enumerate(lines, 1):
        if line.startswith("```"):
            fenced = not fenced
            continue
        if line.startswith("#"):
            in_map = bool(re.match(r"#+\s+Map\b", line))
        if in_map and line.startswith("|"):
            for cell in line.strip().strip("|").split("|"):
                if len(cell.strip()) > CELL_LIMIT:
                    faults.append("%s:%d: a map cell of %d characters (at most %d): %s..."
                                  % (page, number, len(cell.strip()), CELL_LIMIT, cell.strip()[:60]))
        names = [m for m in CODE.findall(line) if path_like(m)]
        names += [m for m in LINK.findall(line) if not m.startswith(("http:", "https:", "mailto:"))]
        for name in names:
            if not exists(root, folder, name):
                faults.append("%s:%d: no such path: %s" % (page, number, name))
    return faults


def main():
    if len(sys.argv) not in (2, 3):
        raise SystemExit(__doc__)
    root = os.path.abspath(sys.argv[1])
    pages = os.path.abspath(sys.argv[2]) if len(sys.argv) == 3 else root
    faults = []
    for folder in gpr_folders(pages):
        if not os.path.isfile(os.path.join(pages, folder, "README.md")):
            faults.append("%s: a folder of GPR_FOLDERS without README.md" % folder)
    found = list(readmes(pages))
    for page in found:
        faults += check_page(root, pages, page)
    for fault in faults:
        print(fault)
    if faults:
        return 1
    print("%d pages checked" % len(found))
    return 0


if __name__ == "__main__":
    sys.exit(main())
