#!/usr/bin/env python3
"""The folders are layers: each may include from the folders below it only.
Prints every include that reaches up or sideways, and exits 1 if there is
one. Usage: check_layers.py [SOURCE_DIR]"""

import os
import re
import sys

# Each folder and the folders it may include from.
ALLOWED = {
    "ri": set(),
    "common": {"ri"},
    "symtab": {"ri", "common"},
    "rib": {"ri", "common", "symtab"},
    "binding": {"ri", "common", "symtab", "rib"},
    "parser": {"ri", "common", "symtab"},
    "ribtool": {"ri", "common", "symtab", "rib", "parser"},
    "python": {"ri", "common", "symtab", "rib", "parser", "ribtool"},
    "driver": {"ri"},
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/')


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    wrong = []
    for folder, allowed in sorted(ALLOWED.items()):
        directory = os.path.join(root, folder)
        for name in sorted(os.listdir(directory)):
            if not name.endswith((".h", ".cc", ".c", ".in")):
                continue
            with open(os.path.join(directory, name), encoding="utf-8") as source:
                for number, line in enumerate(source, 1):
                    match = INCLUDE.match(line)
                    if match and match.group(1) != folder and match.group(1) not in allowed:
                        wrong.append(f"{folder}/{name}:{number}: {folder}/ includes from "
                                     f"{match.group(1)}/, which is not below it")
    for line in wrong:
        print(line)
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
