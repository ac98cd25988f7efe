#!/usr/bin/env python3
"""The layer rule of src/: a file includes only headers of its own layer or of
layers below it, and only src/companions includes the host's own headers.
Prints every breach and exits 1 when there is one."""
import os
import re
import sys

# Bottom first. companions (the host layer) sits under config and writers,
# which put their files in place through it.
LAYERS = ["textio", "chem", "diag", "companions", "config", "readers", "analysis",
          "writers", "run", "check", "cli"]
HOST_HEADERS = re.compile(r"<(spawn|signal|termios)\.h>|<csignal>|<sys/(wait|file)\.h>")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"][^>"]+[>"])', re.M)


def breaches(src):
    rank = {name: i for i, name in enumerate(LAYERS)}
    found = []
    for folder, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith((".hpp", ".cpp")):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, src)
            layer = rel.split(os.sep)[0]
            if layer not in rank:
                found.append(f"{rel}: not in a layer ({', '.join(LAYERS)})")
                continue
            with open(path, encoding="utf-8") as f:
                text = f.read()
            for m in INCLUDE.finditer(text):
                target = m.group(1)
                line = text.count("\n", 0, m.start()) + 1
                if target.startswith('"'):
                    top = target[1:-1].split("/")[0]
                    if top in rank and rank[top] > rank[layer]:
                        found.append(f"{rel}:{line}: {layer} includes {target[1:-1]} from {top}, a layer above it")
                elif HOST_HEADERS.search(target) and layer != "companions":
                    found.append(f"{rel}:{line}: {target} is the host's: only companions/ may include it")
    return found


def main():
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "src")
    found = breaches(src)
    for f in found:
        print(f)
    print(f"{len(found)} layer breaches" if found else "layers: no include points up")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
