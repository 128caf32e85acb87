"""Every export name is in the library's dynamic symbol table (nm -D), and
each library given binds its calls to the functions it defines itself
(-Bsymbolic-functions): no dynamic relocation names one of them."""
import subprocess
import sys

from traceengine_host import EXPORTS


def defined_functions(library):
    out = subprocess.run(["nm", "-D", "--defined-only", library], check=True, capture_output=True, text=True).stdout
    rows = [line.split() for line in out.splitlines() if line.strip()]
    return {r[-1] for r in rows}, {r[-1] for r in rows if len(r) >= 3 and r[1] in "TWi"}


def relocated_names(library):
    out = subprocess.run(["readelf", "-rW", library], check=True, capture_output=True, text=True).stdout
    names = set()
    for line in out.splitlines():
        parts = line.split()
        if len(parts) >= 5 and parts[2].startswith("R_"):
            names.add(parts[4].split("@")[0])
    return names


def main(library, *others):
    defined, _ = defined_functions(library)
    missing = [name for name in EXPORTS if name not in defined]
    if missing:
        print("missing exports:", ", ".join(missing))
        return 1
    print(f"{len(EXPORTS)} exports present")
    failed = 0
    for lib in (library, *others):
        _, functions = defined_functions(lib)
        interposable = sorted(functions & relocated_names(lib))
        if interposable:
            print(f"{lib}: calls through the dynamic linker to its own", ", ".join(interposable))
            failed = 1
    return failed


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
