"""Reads the million-quad mesh's RIB through a Python filter that overrides
only Surface, beside "quastor-rib convert" of the same file, both into
/dev/null, in interleaved rounds. Prints, per encoding, the median of the
paired speed ratios convert time / filter time (1: as fast as convert).

Usage: python3 bench/python_filter_bench.py BUILD_DIR [--rounds N] [--side N]
(BUILD_DIR/python holds the module, BUILD_DIR/ribtool/quastor-rib the tool)."""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from python_mesh_bench import grid  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--side", type=int, default=1000)
    options = parser.parse_args()
    sys.path.insert(0, os.path.join(options.build, "python"))
    import numpy as np
    import quastor

    class SurfacesOnly(quastor.Filter):
        def Surface(self, name, params):
            self.target.Surface(name, params)

    tool = os.path.join(options.build, "ribtool", "quastor-rib")
    nverts, verts, p, n, st = grid(np, options.side)
    with tempfile.TemporaryDirectory() as folder:
        for binary in (False, True):
            source = os.path.join(folder, "mesh.rib")
            with quastor.Ri(source, binary=binary) as ri:
                with ri.World():
                    ri.Surface("plastic", {"Ka": 0.5})
                    ri.PointsPolygons(nverts, verts, {ri.P: p, ri.N: n, ri.ST: st})
            encoding = ["--binary"] if binary else ["--ascii"]

            def convert():
                start = time.perf_counter()
                subprocess.run([tool, "convert", *encoding, "-o", "/dev/null", source], check=True)
                return time.perf_counter() - start

            def through_filter():
                start = time.perf_counter()
                with quastor.Ri("/dev/null", binary=binary) as ri:
                    quastor.read(source, SurfacesOnly(ri), strict=True)
                return time.perf_counter() - start

            convert(), through_filter()  # warm both paths and the file's pages
            ratios, convert_times, filter_times = [], [], []
            for _ in range(options.rounds):
                c = convert()
                f = through_filter()
                ratios.append(c / f)
                convert_times.append(c)
                filter_times.append(f)
            # A row of bench/run's table, then the times it came from.
            what = f"Filter {'binary' if binary else 'ASCII'} RIB (Surface in Python): speed / convert"
            print(f"{what:<50} {statistics.median(ratios):8.2f}  >= 0.8   (convert "
                  f"{1e3 * statistics.median(convert_times):.1f} ms, filter "
                  f"{1e3 * statistics.median(filter_times):.1f} ms)")


if __name__ == "__main__":
    main()
