"""Prints where the Python package goes under an installation prefix,
relative to it: python3 install_dir.py PREFIX.

The interpreter's own choice where it searches under that prefix: Debian's
interpreter installs into /usr/local/lib/python3.X/dist-packages (and its
packages into /usr/lib/python3/dist-packages), a virtual environment into
its site-packages. Under a prefix the interpreter does not search, the
plain layout lib/python3.X/site-packages, which PYTHONPATH then names.
"""

import os
import sys
import sysconfig


def install_dir(prefix):
    prefix = os.path.abspath(prefix)
    candidates = [sysconfig.get_path("platlib")]
    if prefix == os.path.abspath(sys.base_prefix) and "deb_system" in sysconfig.get_scheme_names():
        candidates.insert(0, sysconfig.get_path("platlib", "deb_system"))
    for path in candidates:
        path = os.path.abspath(path)
        if os.path.commonpath([path, prefix]) == prefix:
            return os.path.relpath(path, prefix)
    plain = sysconfig.get_path("platlib", "posix_prefix", {"base": prefix, "platbase": prefix})
    return os.path.relpath(plain, prefix)


if __name__ == "__main__":
    print(install_dir(sys.argv[1]))
