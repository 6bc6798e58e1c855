"""Fixtures of the Python tests: the RIB a Python scene writes, and the
programs CTest builds for them (named by environment variables)."""

import os
import subprocess

import pytest

import quastor

HEADER = b"##RenderMan RIB-Structure 1.0\nversion 3.03\n"


def program(variable):
    path = os.environ.get(variable)
    if not path:
        pytest.skip(f"{variable} names no program: run the tests through CTest")
    return path


@pytest.fixture
def python_rib(tmp_path):
    """python_rib(calls, binary=False): the bytes an Ri object writes into a
    file when calls(ri) runs between Begin and End."""

    def write(calls, binary=False):
        path = tmp_path / "python.rib"
        ri = quastor.Ri()
        ri.Begin(str(path), binary=binary)
        calls(ri)
        ri.End()
        return path.read_bytes()

    return write


@pytest.fixture
def c_rib(tmp_path):
    """c_rib(name, binary=False): the bytes the C binding writes for the
    scene of that name in c_scenes.c."""
    scenes = program("QUASTOR_C_SCENES")

    def write(name, binary=False):
        path = tmp_path / "c.rib"
        arguments = [scenes, name, str(path)] + (["binary"] if binary else [])
        subprocess.run(arguments, check=True)
        return path.read_bytes()

    return write


@pytest.fixture
def scene_names():
    """The names of the scenes c_scenes.c holds."""
    listed = subprocess.run([program("QUASTOR_C_SCENES"), "--list"], check=True,
                            capture_output=True, text=True)
    return listed.stdout.split()
