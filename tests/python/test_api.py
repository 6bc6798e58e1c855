"""The module's surface against the C binding's and against its own stub:
every call of ri.h is a method, every method is documented, and the .pyi
stub lists exactly what the module has."""

import ast
import os
import re
import subprocess
import sys

import pytest

import quastor
from test_shared_library import SOURCE, declared_names

STUB = os.path.join(os.path.dirname(quastor.__file__), "__init__.pyi")

# ri.h functions that are no method: a Python Ri object is its own context,
# and the standard functions are module functions.
NOT_METHODS = {"RiContext", "RiGetContext", "RiVArchiveRecord"}


def public(names):
    return {name for name in names if not name.startswith("_")}


def test_every_call_of_the_binding_is_a_method():
    functions, variables = declared_names()
    module_functions = {name for name in dir(quastor) if callable(getattr(quastor, name))}
    missing = []
    for function in sorted(functions - NOT_METHODS):
        name = function[2:]
        if name.endswith("V") and name[:-1] and hasattr(quastor.Ri, name[:-1]):
            name = name[:-1]
        if not hasattr(quastor.Ri, name) and name not in module_functions:
            missing.append(function)
    assert missing == []
    tokens = {v[3:] for v in variables if v.startswith("RI_")}
    assert {t for t in tokens if not hasattr(quastor.Ri, t)} == set()
    assert all(getattr(quastor, t) == getattr(quastor.Ri, t) for t in tokens)


def test_every_method_says_what_it_writes():
    undocumented = [name for name in public(dir(quastor.Ri))
                    if callable(getattr(quastor.Ri, name)) and
                    len((getattr(quastor.Ri, name).__doc__ or "").strip()) < 20]
    assert undocumented == []


def stub_names():
    tree = ast.parse(open(STUB).read())
    module, ri = set(), set()
    for node in tree.body:
        if isinstance(node, ast.ClassDef):
            module.add(node.name)
            if node.name == "Ri":
                for item in node.body:
                    if isinstance(item, ast.FunctionDef):
                        ri.add(item.name)
                    elif isinstance(item, ast.AnnAssign):
                        ri.add(item.target.id)
                    elif isinstance(item, ast.Assign):
                        ri.update(target.id for target in item.targets)
        elif isinstance(node, ast.FunctionDef):
            module.add(node.name)
        elif isinstance(node, ast.AnnAssign):
            module.add(node.target.id)
    return module, ri


def test_the_stub_lists_what_the_module_has():
    module, ri = stub_names()
    assert public(ri) == public(dir(quastor.Ri)) - {"mro"}
    runtime = public(name for name in dir(quastor) if name not in {"quastor"})
    # (The type aliases are assignments, which name nothing of the module.)
    assert public(module) == runtime


# The primitives of ri.h that take a parameter list (Geometry's own counts
# are not known; its docstring says so).
PRIMITIVES = ["Polygon", "GeneralPolygon", "PointsPolygons", "PointsGeneralPolygons", "Patch",
              "PatchMesh", "NuPatch", "Sphere", "Cone", "Cylinder", "Hyperboloid", "Paraboloid",
              "Disk", "Torus", "Points", "Curves", "SubdivisionMesh", "Blobby", "Volume",
              "HierarchicalSubdivisionMesh"]


def test_every_primitive_says_how_many_values_each_storage_class_takes():
    missing = {}
    for name in PRIMITIVES:
        doc = getattr(quastor.Ri, name).__doc__
        counts = re.split(r"Elements per storage class[^:]*: ", doc, maxsplit=1)
        said = {c for c in ("constant", "uniform", "varying", "vertex", "facevarying")
                if len(counts) == 2 and re.search(rf"\b{c}\b", counts[1])}
        if len(said) != 5:
            missing[name] = said
    assert missing == {}


USES = '''
import io
import pathlib
import numpy as np
import quastor

ri = quastor.Ri(pathlib.Path("scene.rib"), binary=False)
with ri.World(), ri.Attribute():
    light: quastor.LightHandle = ri.LightSource(quastor.POINTLIGHT, {"intensity": 2})
    ri.Illuminate(light, True)
    ri.Surface("plastic", {b"Ka": 0.5, "constant color Cs": (1, 0, 0)})
    ri.PointsPolygons(np.array([3], np.int32), [0, 1, 2], {"P": np.zeros((3, 3), np.float32)})
    ri.Basis(ri.BEZIERBASIS, quastor.BEZIERSTEP, np.eye(4), 1)
    ri.PixelFilter(quastor.GaussianFilter, 2, 2)
    key: quastor.LightHandle = ri.Light("rect_light", "key", {"float[2] size": [2, 1]})
    ri.Illuminate(ri.LightSource("spotlight", handle="spot"), False)
    ri.Illuminate(key, True)
    with ri.Archive("floor") as floor, ri.If("$pass == 1"), ri.Resource():
        ri.ReadArchive(floor)
    ri.Resource("tex", "attributes")
    with ri.Object("tree") as tree:
        ri.Volume("box", (0, 1, 0, 1, 0, 1), [1, 1, 1])
    ri.ObjectInstance(tree)
    ri.Procedural2(quastor.Proc2DelayedReadArchive, quastor.SimpleBound)
ri.End()
quastor.Ri(io.BytesIO(), gzip=True).End()
version: str = quastor.__version__
'''

# Each a misuse the stub must make mypy refuse.
MISUSES = [
    "ri.Sphere(1, -1, 1)",
    "ri.Illuminate(3, True)",
    "ri.Format('640', 480, 1)",
    "n: int = ri.LightSource('pointlight')",
    "ri.NoSuchCall()",
    "ri.Volume('box', range(6))",
    "ri.Illuminate('key', True)",
    "name: int = ri.ArchiveBegin('floor')",
]


def run_mypy(tmp_path, text):
    if subprocess.run([sys.executable, "-c", "import mypy"], capture_output=True).returncode:
        pytest.skip("mypy is not installed (Debian: python3-mypy)")
    program = tmp_path / "uses.py"
    program.write_text(text)
    environment = dict(os.environ, MYPYPATH=os.path.dirname(os.path.dirname(STUB)))
    # One cache for both runs of a test: the second checks only the program.
    return subprocess.run([sys.executable, "-m", "mypy", "--cache-dir", str(tmp_path / "cache"),
                           "--ignore-missing-imports", "--follow-imports=silent",
                           str(program)], capture_output=True, text=True, env=environment,
                          cwd=tmp_path)


def test_mypy_accepts_the_stub_and_its_uses_and_refuses_misuses(tmp_path):
    accepted = run_mypy(tmp_path, USES)
    assert accepted.returncode == 0, accepted.stdout
    refused = run_mypy(tmp_path, USES + "\n".join(MISUSES) + "\n")
    errors = [line for line in refused.stdout.splitlines() if ": error:" in line]
    first = USES.count("\n") + 1
    assert sorted({int(line.split(":")[1]) for line in errors}) == list(
        range(first, first + len(MISUSES))), refused.stdout


def test_the_stub_is_written_by_the_build_from_the_module():
    # The source tree keeps the script, not a stub of its own.
    assert os.path.exists(STUB)
    assert not os.path.exists(os.path.join(SOURCE, "python", "quastor", "__init__.pyi"))
    compile(open(STUB).read(), STUB, "exec")
