"""Writes the million-quad mesh from numpy arrays through the Python module,
beside the same export through the C binding (libquastor.so, called with
ctypes on the same arrays), both into /dev/null, in interleaved rounds.
Prints, per encoding, the median of the paired ratios python / C.

Usage: python3 bench/python_mesh_bench.py BUILD_DIR [--rounds N] [--side N]
(BUILD_DIR/python holds the module, BUILD_DIR/bench/shared/libquastor.so the
C binding)."""

import argparse
import ctypes
import os
import statistics
import sys
import time


def grid(np, side):
    """The mesh of bench/bench_mesh.cc: side x side quads on a waving
    surface, with "P", "N" and "st" per vertex."""
    row = side + 1
    v, u = np.meshgrid(np.arange(row) / side, np.arange(row) / side, indexing="ij")
    height = 0.1 * np.sin(7 * u) * np.cos(5 * v)
    du = 0.7 * np.cos(7 * u) * np.cos(5 * v)
    dv = -0.5 * np.sin(7 * u) * np.sin(5 * v)
    length = np.sqrt(du * du + dv * dv + 1)
    p = np.stack([20 * u - 10, height, 20 * v - 10], axis=-1).astype(np.float32).reshape(-1, 3)
    n = np.stack([-du / length, 1 / length, -dv / length], axis=-1).astype(np.float32).reshape(-1, 3)
    st = np.stack([u, v], axis=-1).astype(np.float32).reshape(-1, 2)
    corner = (np.arange(side)[:, None] * row + np.arange(side)[None, :]).ravel().astype(np.int32)
    verts = np.stack([corner, corner + 1, corner + row + 1, corner + row], axis=1)
    return np.full(side * side, 4, np.int32), np.ascontiguousarray(verts), p, n, st


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--side", type=int, default=1000)
    options = parser.parse_args()
    sys.path.insert(0, os.path.join(options.build, "python"))
    import numpy as np
    import quastor

    library = ctypes.CDLL(os.path.join(options.build, "bench", "shared", "libquastor.so"))
    nverts, verts, p, n, st = grid(np, options.side)
    pointer = ctypes.c_void_p
    tokens = (ctypes.c_char_p * 3)(b"P", b"N", b"st")
    values = (pointer * 3)(p.ctypes.data, n.ctypes.data, st.ctypes.data)
    library.RiPointsPolygonsV.argtypes = [ctypes.c_int, pointer, pointer, ctypes.c_int,
                                          pointer, pointer]
    library.RiOption.argtypes = None

    def through_c(binary):
        format_ = ctypes.c_char_p(b"binary" if binary else b"ascii")
        library.RiOption(b"rib", b"format", ctypes.byref(format_), None)
        library.RiBegin(b"/dev/null")
        start = time.perf_counter()
        library.RiPointsPolygonsV(len(nverts), nverts.ctypes.data, verts.ctypes.data, 3,
                                  tokens, values)
        seconds = time.perf_counter() - start
        library.RiEnd()
        return seconds

    def through_python(binary):
        ri = quastor.Ri("/dev/null", binary=binary)
        start = time.perf_counter()
        ri.PointsPolygons(nverts, verts, {ri.P: p, ri.N: n, ri.ST: st})
        seconds = time.perf_counter() - start
        ri.End()
        return seconds

    for binary in (False, True):
        ratios, c_times, python_times = [], [], []
        through_c(binary), through_python(binary)  # warm both paths
        for _ in range(options.rounds):
            c = through_c(binary)
            python = through_python(binary)
            ratios.append(python / c)
            c_times.append(c)
            python_times.append(python)
        # A row of bench/run's table, then the times it came from.
        what = f"Mesh {'binary' if binary else 'ASCII'} from numpy: Python / C binding"
        print(f"{what:<50} {statistics.median(ratios):8.2f}  <= 1.25   (C "
              f"{1e3 * statistics.median(c_times):.1f} ms, Python "
              f"{1e3 * statistics.median(python_times):.1f} ms)")


if __name__ == "__main__":
    main()
