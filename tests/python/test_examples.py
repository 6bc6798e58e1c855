"""The Python examples run as a user runs them and write what they say."""

import os
import re
import subprocess
import sys

from conftest import HEADER

EXAMPLES = os.path.join(os.environ.get("QUASTOR_SOURCE_DIR", os.path.join(
    os.path.dirname(__file__), "..", "..")), "examples", "python")


def run(script, *arguments):
    subprocess.run([sys.executable, os.path.join(EXAMPLES, script), *arguments], check=True,
                   env=os.environ)


def test_the_block_scene_writes_its_pinned_rib(tmp_path):
    run("block_scene.py", str(tmp_path / "blocks.rib"))
    pinned = open(os.path.join(os.path.dirname(__file__), "block_scene.rib"), "rb").read()
    assert (tmp_path / "blocks.rib").read_bytes() == pinned


def test_the_mesh_exporter_writes_every_value_of_the_mesh(tmp_path):
    run("mesh_export.py", str(tmp_path / "mesh.rib"), "--side", "3", "--ascii")
    rib = (tmp_path / "mesh.rib").read_bytes()
    assert rib.startswith(HEADER)
    mesh = [line for line in rib.decode().splitlines() if line.startswith("PointsPolygons")]
    assert len(mesh) == 1
    arrays = re.findall(r'(?:"([^"]+)" )?\[([^\]]*)\]', mesh[0])
    counts = {name or str(i): len(values.split()) for i, (name, values) in enumerate(arrays)}
    # 9 quads of 4 corners on 16 points.
    assert counts == {"0": 9, "1": 36, "P": 48, "N": 48, "facevarying float[2] st": 72}


def test_the_binary_mesh_is_the_ascii_one_with_binary_floats(tmp_path):
    run("mesh_export.py", str(tmp_path / "binary.rib"), "--side", "3")
    run("mesh_export.py", str(tmp_path / "ascii.rib"), "--side", "3", "--ascii")
    binary = (tmp_path / "binary.rib").read_bytes()
    assert b"\xc8\x30" in binary  # 48 floats of "P" (and of "N")
    assert len(binary) < len((tmp_path / "ascii.rib").read_bytes())


def test_the_filter_drops_every_surface_and_makes_the_first_color_red(tmp_path):
    pinned = os.path.join(os.path.dirname(__file__), "block_scene.rib")
    run("filter.py", pinned, str(tmp_path / "filtered.rib"))
    lines = open(pinned, "rb").read().split(b"\n")
    first = lines.index(next(line for line in lines if line.startswith(b"Color ")))
    expected = [b"Color [1 0 0]" if i == first else line for i, line in enumerate(lines)
                if not line.startswith(b"Surface ")]
    assert (tmp_path / "filtered.rib").read_bytes() == b"\n".join(expected)
