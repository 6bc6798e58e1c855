"""A scene written with the block context managers: each block's End is
written when its with statement ends (a block left by an exception writes
none, and the export is given up).

    python3 block_scene.py [OUT]

writes OUT (default blocks.rib): two frames of a ring of spheres, an object
defined once and instanced, and a motion-blurred cube."""

import math
import sys

import quastor


def cube(ri):
    """A unit cube as six polygons."""
    faces = [
        [(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0)], [(0, 0, 1), (0, 1, 1), (1, 1, 1), (1, 0, 1)],
        [(0, 0, 0), (0, 0, 1), (1, 0, 1), (1, 0, 0)], [(0, 1, 0), (1, 1, 0), (1, 1, 1), (0, 1, 1)],
        [(0, 0, 0), (0, 1, 0), (0, 1, 1), (0, 0, 1)], [(1, 0, 0), (1, 0, 1), (1, 1, 1), (1, 1, 0)],
    ]
    for face in faces:
        ri.Polygon(4, {ri.P: face})


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "blocks.rib"
    with quastor.Ri(out) as ri:
        ri.Format(320, 240, 1)
        ri.Projection(ri.PERSPECTIVE, {ri.FOV: 45})
        ri.Shutter(0, 1)
        for frame in (1, 2):
            with ri.Frame(frame):
                ri.Display(f"ring.{frame}.tif", ri.FILE, ri.RGBA)
                ri.Translate(0, 0, 8)
                with ri.World():
                    ri.LightSource(ri.AMBIENTLIGHT, {ri.INTENSITY: 0.2})
                    key = ri.LightSource(ri.POINTLIGHT, {ri.FROM: (0, 4, -4), ri.INTENSITY: 16})
                    with ri.Object() as ball:
                        ri.Sphere(0.4, -0.4, 0.4, 360)
                    for i in range(6):
                        angle = 360 / 6 * i + 10 * frame
                        with ri.Attribute():
                            ri.Color((i / 5, 0.5, 1 - i / 5))
                            ri.Surface(ri.PLASTIC, {ri.KS: 0.5, ri.ROUGHNESS: 0.1})
                            with ri.Transform():
                                ri.Rotate(angle, 0, 0, 1)
                                ri.Translate(2, 0, 0)
                                ri.ObjectInstance(ball)
                    with ri.Attribute():
                        ri.Illuminate(key, False)
                        with ri.Motion(0, 1):
                            ri.Rotate(0, 0, 1, 0)
                            ri.Rotate(30, 0, 1, 0)
                        ri.Translate(-0.5, -0.5, -0.5)
                        ri.ArchiveRecord(ri.COMMENT, "a cube of %d faces, %.1f units wide", 6,
                                         math.sqrt(1))
                        cube(ri)


if __name__ == "__main__":
    main()
