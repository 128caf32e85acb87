#!/usr/bin/env python3
"""A reader of the ports (.pts) and lumped-loads (.lds) files of its own,
written from the record layouts and not from the library: it prints one
normalised line per record for the C++ test to compare with the skin.

    pts: VERSION v / MODEL m / W wire end polarity name /
         P name element:side:polarity ... / N network port name /
         T|C name W|P:n,n,... ...
    lds: VERSION v / MODEL m / LOAD name <location> <value>

Exits 1 on a line that does not read."""

import sys


def fail(line):
    sys.exit("bad line: %r" % line)


def header(lines):
    out = []
    for key in ("VERSION", "MODEL"):
        line = lines.pop(0)
        if not line.startswith(key + " = "):
            fail(line)
        out.append("%s %s" % (key, line[len(key) + 3:]))
    return out


def records(text):
    """The record lines after the header (every line ends with a line feed)
    and the header's normalised lines."""
    lines = text.split("\n")
    if lines[-1] != "":
        fail(lines[-1])
    lines.pop()
    return lines, header(lines)


def pts(text):
    lines, out = records(text)
    for line in lines:
        words = line.split(" ")
        if words[0] == "W":
            # "W 0 wire code name " with a blank before the line end
            if len(words) != 6 or words[1] != "0" or words[5] != "":
                fail(line)
            code = int(words[3])
            if code not in (-2, -1, 1, 2):
                fail(line)
            out.append("W %d %d %d %s" % (int(words[2]), abs(code) - 1, 1 if code > 0 else -1, words[4]))
        elif words[0] == "P":
            n = int(words[1])
            if len(words) != 3 * n + 3:
                fail(line)
            items = []
            for k in range(n):
                zero, element, code = words[2 + 3 * k:5 + 3 * k]
                code = int(code)
                if zero != "0" or code == 0 or abs(code) > 3:
                    fail(line)
                items.append("%d:%d:%d" % (int(element), abs(code) % 3, 1 if code > 0 else -1))
            out.append(" ".join(["P", words[-1]] + items))
        elif words[0] == "N":
            if len(words) != 4:
                fail(line)
            out.append("N %d %d %s" % (int(words[1]), int(words[2]), words[3]))
        elif words[0] in ("T", "C"):
            name = words[-1]
            terminals, current = [], None
            for w in words[1:-1]:
                if w in ("W", "P"):
                    current = [w, []]
                    terminals.append(current)
                elif current is not None:
                    current[1].append(str(int(w)))
                else:
                    fail(line)
            if words[0] == "T" and len(terminals) != 1:
                fail(line)
            out.append(" ".join([words[0], name] + ["%s:%s" % (t, ",".join(n)) for t, n in terminals]))
        else:
            fail(line)
    return out


def value(words, line):
    kind = words.pop(0)
    count = {"RLCs": 3, "RLCp": 3, "Z": 2, "Y": 2, "R": 1, "L": 1, "C": 1}.get(kind)
    if kind in ("EXT1", "EXT2"):
        return "%s %s" % (kind, words.pop(0))
    if count is None or len(words) < count:
        fail(line)
    values = [float(words.pop(0)) for _ in range(count)]
    return " ".join([kind] + ["%.6g" % v for v in values])


def lds(text):
    lines, out = records(text)
    for line in lines:
        words = line.split(" ")
        if words.pop(0) != "LUMPED":
            fail(line)
        where = words.pop(0)
        if where == "W":
            zero, wire, end = words[:3]
            del words[:3]
            if zero != "0" or end not in ("1", "2"):
                fail(line)
            location = "W %d %d" % (int(wire), int(end) - 1)
        elif where == "P":
            n = int(words.pop(0))
            items = []
            for _ in range(n):
                zero, element, side = words[:3]
                del words[:3]
                if zero != "0" or side not in ("1", "2", "3"):
                    fail(line)
                items.append("%d:%d" % (int(element), int(side) % 3))
            location = " ".join(["P"] + items)
        elif where == "N":
            items = ["%d:%d" % (int(words[0]), int(words[1]))]
            del words[:2]
            while words[:2] and words[0] == "LUMPED" and words[1] == "N":
                items.append("%d:%d" % (int(words[2]), int(words[3])))
                del words[:4]
            location = " ".join(["N"] + items)
        else:
            fail(line)
        v = value(words, line)
        if len(words) != 1:
            fail(line)
        out.append("LOAD %s %s %s" % (words[0], location, v))
    return out


if __name__ == "__main__":
    kind, path = sys.argv[1], sys.argv[2]
    text = open(path, encoding="ascii").read()
    print("\n".join(pts(text) if kind == "pts" else lds(text)))
