"""Exports a mesh held in numpy arrays, as a 3D application's exporter does:
a rippled grid of quads with normals per vertex and texture coordinates per
face corner, as one PointsPolygons statement.

    python3 mesh_export.py [OUT] [--side N] [--ascii]

writes OUT (default mesh.rib) with binary floats unless --ascii is given.
float32 and int32 arrays reach the writer without a copy."""

import argparse

import numpy as np

import quastor


def rippled_grid(side):
    """side x side quads over [-1, 1]^2: vertex counts, vertex indices, points
    and normals per vertex, and st per face corner."""
    row = side + 1
    y, x = np.meshgrid(np.linspace(-1, 1, row), np.linspace(-1, 1, row), indexing="ij")
    radius = np.hypot(x, y)
    height = 0.1 * np.cos(6 * radius)
    # The normal from the height's gradient.
    slope = -0.6 * np.sin(6 * radius) / np.maximum(radius, 1e-6)
    normals = np.stack([-slope * x, -slope * y, np.ones_like(x)], axis=-1)
    normals /= np.linalg.norm(normals, axis=-1, keepdims=True)
    points = np.stack([x, y, height], axis=-1)

    corner = (np.arange(side)[:, None] * row + np.arange(side)[None, :]).ravel()
    vertices = np.stack([corner, corner + 1, corner + row + 1, corner + row], axis=1)
    # Each face corner takes the st of its vertex, so faces could as well
    # carry seams of their own.
    st = np.stack([(x.ravel() + 1) / 2, (y.ravel() + 1) / 2], axis=-1)[vertices]
    return (np.full(side * side, 4, np.int32), vertices.astype(np.int32),
            points.reshape(-1, 3).astype(np.float32), normals.reshape(-1, 3).astype(np.float32),
            st.reshape(-1, 2).astype(np.float32))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out", nargs="?", default="mesh.rib")
    parser.add_argument("--side", type=int, default=100)
    parser.add_argument("--ascii", action="store_true")
    options = parser.parse_args()

    nvertices, vertices, points, normals, st = rippled_grid(options.side)
    with quastor.Ri(options.out, binary=not options.ascii) as ri:
        ri.Projection(ri.PERSPECTIVE, {ri.FOV: 30})
        ri.Translate(0, 0, 4)
        ri.Rotate(-50, 1, 0, 0)
        with ri.World():
            ri.LightSource(ri.DISTANTLIGHT, {ri.FROM: (1, 1, 2), ri.TO: (0, 0, 0)})
            ri.Surface(ri.PLASTIC)
            ri.PointsPolygons(nvertices, vertices, {
                ri.P: points,
                ri.N: normals,
                "facevarying float[2] st": st,
            })


if __name__ == "__main__":
    main()
