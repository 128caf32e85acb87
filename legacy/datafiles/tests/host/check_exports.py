"""Every export name is in the library's dynamic symbol table (nm -D)."""
import subprocess
import sys

from datamill_host import EXPORTS


def main(library):
    out = subprocess.run(["nm", "-D", "--defined-only", library], check=True, capture_output=True, text=True).stdout
    defined = {line.split()[-1] for line in out.splitlines() if line.strip()}
    missing = [name for name in EXPORTS if name not in defined]
    if missing:
        print("missing exports:", ", ".join(missing))
        return 1
    print(f"{len(EXPORTS)} exports present")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
