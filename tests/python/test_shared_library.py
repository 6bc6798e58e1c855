"""The shared library as a program that loads an RI library by name sees it:
the C binding and nothing else, and the README's short example written
through it byte for byte."""

import ctypes
import os
import re
import subprocess

import pytest

from conftest import program

SOURCE = os.environ.get("QUASTOR_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))


def declared_names():
    """Every function and variable ri.h declares."""
    header = open(os.path.join(SOURCE, "ri", "ri.h")).read()
    header = re.sub(r"/\*.*?\*/", "", header, flags=re.S)
    functions = set(re.findall(r"^Rt\w+\**\s+\**(Ri\w+)\(", header, flags=re.M))
    variables = set()
    for names in re.findall(r"^extern\s+Rt\w+\s+([^;]+);", header, flags=re.M):
        variables.update(name.strip() for name in names.split(","))
    return functions, variables


def test_exports_exactly_the_c_binding():
    library = program("QUASTOR_SHARED_LIBRARY")
    listed = subprocess.run(["nm", "-D", "--defined-only", library], check=True,
                            capture_output=True, text=True).stdout
    exported = {}
    for line in listed.splitlines():
        kind, name = line.split()[-2:]
        # AddressSanitizer marks each global of a sanitized build with one.
        if not name.startswith("__odr_asan."):
            exported[name] = kind
    functions, variables = declared_names()
    assert len(functions) > 140 and len(variables) > 130  # the header was read
    assert {n for n, k in exported.items() if k == "T"} == functions
    assert {n for n, k in exported.items() if k in "DB"} == variables
    assert set(exported) == functions | variables


def readme_example():
    """The short example's C source and the RIB the README says it writes."""
    readme = open(os.path.join(SOURCE, "README.md")).read()
    section = readme.split("## A short example", 1)[1]
    source = re.search(r"```c\n(.*?)```", section, flags=re.S).group(1)
    written = re.search(r"writes `scene.rib`:\n\n```\n(.*?)```", section, flags=re.S).group(1)
    return source, written.encode()


def test_the_readme_example_through_ctypes(tmp_path):
    library = ctypes.CDLL(program("QUASTOR_SHARED_LIBRARY"))
    source, expected = readme_example()
    # The calls below are the example's, line by line.
    assert "RiPolygon(4, RI_P, square, RI_NULL);" in source

    def token(name):
        return ctypes.c_char_p.in_dll(library, name)

    Float = ctypes.c_float
    Point = Float * 3
    fov, intensity = Float(40), Float(1.2)
    origin, eye = Point(1, 1, -1), Point(0, 0, 0)
    square = (Point * 4)(Point(-1, -1, 0), Point(1, -1, 0), Point(1, 1, 0), Point(-1, 1, 0))
    for name in ("RiTranslate", "RiSphere"):
        getattr(library, name).argtypes = [Float] * (3 if name == "RiTranslate" else 4)
    library.RiLightSource.restype = ctypes.c_void_p
    path = tmp_path / "scene.rib"

    library.RiBegin(str(path).encode())
    library.RiProjection(token("RI_PERSPECTIVE"), token("RI_FOV"), ctypes.byref(fov), None)
    library.RiTranslate(0, 0, 5)
    library.RiWorldBegin()
    library.RiLightSource(token("RI_DISTANTLIGHT"), token("RI_INTENSITY"), ctypes.byref(intensity),
                          token("RI_FROM"), origin, token("RI_TO"), eye, None)
    library.RiSurface(token("RI_PLASTIC"), None)
    library.RiSphere(1, -1, 1, 360, None)
    library.RiPolygon(4, token("RI_P"), square, None)
    library.RiWorldEnd()
    library.RiEnd()
    assert path.read_bytes() == expected


def test_the_readme_python_example_writes_what_the_c_one_does(tmp_path, monkeypatch):
    readme = open(os.path.join(SOURCE, "README.md")).read()
    section = readme.split("## Python, and the shared library", 1)[1]
    example = re.search(r"```python\n(.*?)```", section, flags=re.S).group(1)
    monkeypatch.chdir(tmp_path)
    exec(compile(example, "README.md", "exec"), {})
    assert (tmp_path / "scene.rib").read_bytes() == readme_example()[1]
