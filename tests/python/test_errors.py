"""Mistakes raise exceptions that name the culprit, write nothing, and leave
the stream well-formed; the interpreter always goes on."""

import errno
import os
import subprocess
import sys

import numpy as np
import pytest

import quastor
from conftest import HEADER

# Calls of every kind, each valid once a context is open. (Every method
# without a context: test_every_call_without_a_context_raises_naming_itself.)
CALLS = {
    "FrameBegin": lambda ri: ri.FrameBegin(1),
    "WorldEnd": lambda ri: ri.WorldEnd(),
    "Format": lambda ri: ri.Format(1, 1, 1),
    "Projection": lambda ri: ri.Projection("perspective", {"fov": 30}),
    "PixelFilter": lambda ri: ri.PixelFilter(quastor.BoxFilter, 1, 1),
    "Display": lambda ri: ri.Display("a", "file", "rgb"),
    "Option": lambda ri: ri.Option("limits", {"gridsize": 4}),
    "Color": lambda ri: ri.Color((1, 1, 1)),
    "Attribute": lambda ri: ri.Attribute("identifier", {"name": "x"}),
    "ConcatTransform": lambda ri: ri.ConcatTransform(np.eye(4)),
    "TransformPoints": lambda ri: ri.TransformPoints("a", "b", [(1, 2, 3)]),
    "MotionBegin": lambda ri: ri.MotionBegin(0, 1),
    "Surface": lambda ri: ri.Surface("plastic"),
    "LightSource": lambda ri: ri.LightSource("pointlight"),
    "Sphere": lambda ri: ri.Sphere(1, -1, 1, 360),
    "PointsPolygons": lambda ri: ri.PointsPolygons([3], [0, 1, 2], {"P": range(9)}),
    "Basis": lambda ri: ri.Basis("bezier", 3, "bezier", 3),
    "Curves": lambda ri: ri.Curves("linear", [2], "nonperiodic", {"P": range(6)}),
    "Procedural": lambda ri: ri.Procedural(["a"], range(6), quastor.ProcDelayedReadArchive),
    "ObjectBegin": lambda ri: ri.ObjectBegin(),
    "MakeShadow": lambda ri: ri.MakeShadow("a", "b"),
    "Declare": lambda ri: ri.Declare("x", "float"),
    "ArchiveRecord": lambda ri: ri.ArchiveRecord("comment", "x"),
    "ErrorHandler": lambda ri: ri.ErrorHandler(quastor.ErrorPrint),
    "Bxdf": lambda ri: ri.Bxdf("diffuse", "d"),
    "Light": lambda ri: ri.Light("rect_light", "key"),
    "ArchiveBegin": lambda ri: ri.ArchiveBegin("a"),
    "Volume": lambda ri: ri.Volume("box", range(6), [1, 1, 1]),
    "Procedural2": lambda ri: ri.Procedural2(quastor.Proc2DynamicLoad, quastor.SimpleBound),
    "End": lambda ri: ri.End(),
}


@pytest.mark.parametrize("name", CALLS)
def test_a_call_after_end_raises(name, tmp_path):
    ri = quastor.Ri(str(tmp_path / "a.rib"))
    ri.End()
    with pytest.raises(quastor.RiError, match=f"^{name}: no context"):
        CALLS[name](ri)
    assert (tmp_path / "a.rib").read_bytes() == HEADER + b"\n"


def test_begin_twice_raises_and_keeps_the_first_context(tmp_path):
    ri = quastor.Ri(str(tmp_path / "a.rib"))
    with pytest.raises(quastor.RiError, match="^Begin: .*context already"):
        ri.Begin(str(tmp_path / "b.rib"))
    ri.WorldBegin()
    ri.End()
    assert (tmp_path / "a.rib").read_bytes() == HEADER + b"WorldBegin\n\n"
    assert not (tmp_path / "b.rib").exists()


def test_an_unopenable_file_raises_and_the_object_can_begin_again(tmp_path, capfd):
    ri = quastor.Ri()
    missing = tmp_path / "missing" / "scene.rib"
    with pytest.raises(quastor.RiError,
                       match=f'^Begin: cannot open "{missing}": No such file or directory$'):
        ri.Begin(str(missing))
    assert not ri.open
    assert capfd.readouterr().err == ""
    ri.Begin(str(tmp_path / "scene.rib"))
    ri.End()
    assert (tmp_path / "scene.rib").read_bytes() == HEADER + b"\n"


@pytest.mark.skipif("QUASTOR_SANITIZED" in os.environ,
                    reason="the sanitizers need descriptors of their own to check memory")
def test_an_unopenable_pipe_raises():
    # Without a free descriptor no pipe can be made; the child interpreter
    # reports what it caught and goes on to exit normally.
    script = (
        "import os, resource, quastor\n"
        "limit = resource.getrlimit(resource.RLIMIT_NOFILE)\n"
        "held = []\n"
        "try:\n"
        "    while True: held.append(os.open('/dev/null', os.O_RDONLY))\n"
        "except OSError: pass\n"
        "try:\n"
        "    quastor.Ri('|cat')\n"
        "except quastor.RiError as error:\n"
        "    for fd in held: os.close(fd)\n"
        "    print(error)\n"
    )
    done = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True,
                          env=os.environ)
    assert done.returncode == 0, done.stderr
    assert done.stdout.startswith('Begin: cannot open a pipe to "cat": ')


def test_a_failed_write_raises_at_the_flush_and_at_end():
    ri = quastor.Ri("/dev/full")
    ri.WorldBegin()
    with pytest.raises(quastor.RiError, match='^WorldEnd: writing "/dev/full" failed'):
        ri.WorldEnd()
    with pytest.raises(quastor.RiError, match='^End: writing "/dev/full" failed'):
        ri.End()
    assert not ri.open


def test_a_failed_write_raises_once_the_buffer_is_written():
    ri = quastor.Ri("/dev/full")
    with pytest.raises(quastor.RiError, match='^Sphere: writing "/dev/full" failed'):
        for _ in range(100000):
            ri.Sphere(1, -1, 1, 360)
    with pytest.raises(quastor.RiError):
        ri.End()


# (command, how End says it ended): the command is this module's own child,
# so the exception says what became of it.
COMMANDS = [
    ("exit 3", 'End: the command "exit 3" ended with exit status 3'),
    ("kill -TERM $$", 'End: the command "kill -TERM $$" was ended by signal 15 (Terminated)'),
    ("cat > /dev/null; exit 1", 'End: the command "cat > /dev/null; exit 1" ended with exit status 1'),
]


@pytest.mark.parametrize("command, message", COMMANDS, ids=[c for c, _ in COMMANDS])
def test_a_command_that_fails_raises_at_end_saying_how_it_ended(command, message, capfd):
    ri = quastor.Ri("|" + command)
    ri.WorldBegin()
    with pytest.raises(quastor.RiError) as raised:
        ri.End()
    assert str(raised.value) == message
    assert raised.value.errno is None
    assert not ri.open


def test_a_failed_write_carries_its_errno_and_reason():
    ri = quastor.Ri("/dev/full")
    with pytest.raises(quastor.RiError) as raised:
        for _ in range(100000):
            ri.Sphere(1, -1, 1, 360)
    assert isinstance(raised.value, OSError)
    assert raised.value.errno == errno.ENOSPC
    assert str(raised.value) == 'Sphere: writing "/dev/full" failed: No space left on device'
    with pytest.raises(quastor.RiError) as raised:
        ri.End()
    assert str(raised.value).startswith('End: writing "/dev/full" failed')


# (call, the message's text): each names the token, the expected and the
# given count.
WRONG_COUNTS = [
    (lambda ri: ri.Sphere(1, -1, 1, 360, {"constant color Cs": (1, 0)}),
     'Sphere: "constant color Cs" takes 3 values, given 2'),
    (lambda ri: ri.Sphere(1, -1, 1, 360, {"Cs": [1, 0, 0]}),
     'Sphere: "Cs" takes 12 values, given 3'),
    (lambda ri: ri.Polygon(4, {"P": np.zeros((3, 3), np.float32)}),
     'Polygon: "P" takes 12 values, given 9'),
    (lambda ri: ri.PointsPolygons([3, 3], [0, 1, 2, 0, 2, 3], {"P": range(9)}),
     'PointsPolygons: "P" takes 12 values, given 9'),
    (lambda ri: ri.PointsPolygons([3], [0, 1, 2], {"P": range(9), "uniform float id": [1, 2]}),
     'PointsPolygons: "uniform float id" takes 1 values, given 2'),
    (lambda ri: ri.PointsPolygons([3, 3], [0, 1, 2, 0, 2, 3], {"P": range(12),
                                                               "facevarying float s": range(4)}),
     'PointsPolygons: "facevarying float s" takes 6 values, given 4'),
    (lambda ri: ri.Curves("linear", [3, 2], "nonperiodic", {"P": range(15),
                                                            "uniform float w": range(3)}),
     'Curves: "uniform float w" takes 2 values, given 3'),
    (lambda ri: ri.Surface("plastic", {"Ka": [0.5, 0.5]}), 'Surface: "Ka" takes 1 values, given 2'),
    (lambda ri: ri.Surface("plastic", {"specularcolor": 1}),
     'Surface: "specularcolor" takes 3 values, given 1'),
    (lambda ri: ri.Attribute("user", {"uniform string[2] names": "one"}),
     'Attribute: "uniform string[2] names" takes 2 values, given 1'),
    (lambda ri: ri.Option("limits", {"bucketsize": 16}), 'Option: "bucketsize" takes 2 values, given 1'),
    (lambda ri: ri.Patch("bicubic", {"P": range(12)}), 'Patch: "P" takes 48 values, given 12'),
    (lambda ri: ri.Points(2, {"P": range(9)}), 'Points: "P" takes 6 values, given 9'),
    (lambda ri: ri.Blobby(1, [1000, 0], [1], [], {"Cs": [1, 0]}), 'Blobby: "Cs" takes 3 values, given 2'),
    (lambda ri: ri.Color((1, 0)), "Color: color takes 3 values, given 2"),
    (lambda ri: ri.Bound(range(5)), "Bound: bound takes 6 values, given 5"),
    (lambda ri: ri.Transform(np.eye(3)), "Transform: transform takes 16 values, given 9"),
    (lambda ri: ri.Hyperboloid((0, 0), (1, 1, 1), 360), "Hyperboloid: point1 takes 3 values, given 2"),
    (lambda ri: ri.PointsPolygons([3, 3], [0, 1, 2], {"P": range(9)}),
     "PointsPolygons: vertices takes 6 values (the sum of nvertices), given 3"),
    (lambda ri: ri.PointsGeneralPolygons([2], [3], [0, 1, 2]),
     "PointsGeneralPolygons: nvertices takes 2 values (the sum of nloops), given 1"),
    (lambda ri: ri.GeneralPolygon([3, -1]), "GeneralPolygon: nvertices holds the negative count -1"),
    (lambda ri: ri.NuPatch(4, 4, range(7), 0, 1, 1, 1, [0, 1], 0, 1),
     "NuPatch: uknot takes 8 values (nu + uorder), given 7"),
    (lambda ri: ri.TrimCurve([1], [3], range(6), [0], [1], [3], [0, 1], [0, 0, 1], [1, 1, 1]),
     "TrimCurve: u takes 3 values (the sum of n), given 2"),
    (lambda ri: ri.SubdivisionMesh("catmull-clark", [3], [0, 1, 2], ["crease"], [2], [0, 1]),
     "SubdivisionMesh: nargs takes 2 values (two per tag), given 1"),
    (lambda ri: ri.SubdivisionMesh("catmull-clark", [3], [0, 1, 2], ["crease"], [2, 1], [0, 1]),
     "SubdivisionMesh: floatargs takes 1 values (the float counts of nargs), given 0"),
    (lambda ri: ri.Procedural(["a", "b"], range(6), quastor.ProcDelayedReadArchive),
     "Procedural: data takes 1 values (ProcDelayedReadArchive), given 2"),
    (lambda ri: ri.ColorSamples([1, 0], [1, 0]),
     "ColorSamples: nRGB and RGBn take 3 values per sample each, given 2 and 2"),
    (lambda ri: ri.Surface("plastic", {"Kx": 1}), 'Surface: undeclared parameter "Kx"'),
    (lambda ri: ri.Sphere(1, -1, 1, 360, {"varying floot Cs": 1}),
     'Sphere: undeclared parameter "varying floot Cs"'),
    # mpoint values are never written: the token stands alone.
    (lambda ri: ri.Sphere(1, -1, 1, 360, {"uniform mpoint m": 1}),
     'Sphere: "uniform mpoint m" takes 0 values (its type has none), given 1'),
    (lambda ri: ri.PatchMesh("bicubicle", 4, "periodic", 4, "periodic"),
     'PatchMesh: the type is "bilinear" or "bicubic", not "bicubicle"'),
    (lambda ri: ri.ArchiveRecord("remark", "x"),
     'ArchiveRecord: the type is "comment", "structure" or "verbatim", not "remark"'),
    (lambda ri: ri.ErrorHandler(print), "ErrorHandler: only ErrorIgnore, ErrorPrint and ErrorAbort"),
    (lambda ri: ri.Procedural(["a"], range(6), print), "Procedural: only ProcDelayedReadArchive"),
    (lambda ri: ri.Basis("bezeir", 3, "bezier", 3), 'Basis: ubasis "bezeir" is no standard basis'),
    (lambda ri: ri.Attribute("identifier", {"name": "a\0b"}),
     'Attribute: "name": the text holds a NUL character'),
    (lambda ri: ri.Surface("plastic", {"Ka": 10 ** 400}),
     'Surface: "Ka": a number too large for a float'),
    (lambda ri: ri.Option("limits", {"gridsize": 2 ** 31}),
     'Option: "gridsize": 2147483648 does not fit a 32-bit integer'),
    (lambda ri: ri.Bxdf("diffuse", "d", {"float[4] weights": (1, 2, 3)}),
     'Bxdf: "float[4] weights" takes 4 values, given 3'),
    (lambda ri: ri.Pattern("mix", "m", {"reference color a": ["x:r", "y:r"]}),
     'Pattern: "reference color a" takes 1 values, given 2'),
    (lambda ri: ri.Volume("box", range(6), [2, 2, 2], {"varying float d": range(4)}),
     'Volume: "varying float d" takes 8 values, given 4'),
    (lambda ri: ri.Volume("box", range(6), [2, 3, 4], {"vertex float d": range(8)}),
     'Volume: "vertex float d" takes 24 values, given 8'),
    (lambda ri: ri.Volume("box", range(6), [2, 2, 2], {"uniform float d": range(2)}),
     'Volume: "uniform float d" takes 1 values, given 2'),
    (lambda ri: ri.Volume("box", range(5), [2, 2, 2]), "Volume: bound takes 6 values, given 5"),
    (lambda ri: ri.Volume("box", range(6), [2, 2]),
     "Volume: dimensions takes 3 values (nx ny nz), given 2"),
    (lambda ri: ri.Volume("box", range(6), [2, -2, 2]),
     "Volume: dimensions holds the negative count -2"),
    (lambda ri: ri.HierarchicalSubdivisionMesh("catmull-clark", [3], [0, 1, 2], ["crease"],
                                               [2, 1]),
     "HierarchicalSubdivisionMesh: nargs takes 3 values (three per tag), given 2"),
    (lambda ri: ri.HierarchicalSubdivisionMesh("catmull-clark", [3], [0, 1, 2], ["faceedit"],
                                               [1, 0, 1], [0]),
     "HierarchicalSubdivisionMesh: stringargs takes 1 values (the string counts of nargs), "
     "given 0"),
    (lambda ri: ri.HierarchicalSubdivisionMesh("catmull-clark", [3], [0, 1], []),
     "HierarchicalSubdivisionMesh: vertices takes 3 values (the sum of nvertices), given 2"),
    (lambda ri: ri.HierarchicalSubdivisionMesh("catmull-clark", [4], [0, 1, 2, 3], [], [], [],
                                               [], [], {"facevarying float s": range(3)}),
     'HierarchicalSubdivisionMesh: "facevarying float s" takes 4 values, given 3'),
    (lambda ri: ri.Procedural2(print, quastor.SimpleBound),
     "Procedural2: only Proc2DelayedReadArchive and Proc2DynamicLoad"),
    (lambda ri: ri.Procedural2(quastor.Proc2DynamicLoad, quastor.Proc2DynamicLoad),
     "Procedural2: only SimpleBound"),
    (lambda ri: ri.Illuminate(quastor.Ri(os.devnull).Light("rect", "elsewhere"), True),
     'Illuminate: this context gave out no handle named "elsewhere"'),
    (lambda ri: ri.ObjectInstance(quastor.Ri(os.devnull).ObjectBegin("elsewhere")),
     'ObjectInstance: this context gave out no handle named "elsewhere"'),
]


@pytest.mark.parametrize("call, message", WRONG_COUNTS, ids=[m for _, m in WRONG_COUNTS])
def test_wrong_values_raise_value_error_and_write_nothing(call, message, python_rib):
    def scene(ri):
        ri.WorldBegin()
        with pytest.raises(ValueError) as raised:
            call(ri)
        assert str(raised.value).startswith(message)
        ri.WorldEnd()

    assert python_rib(scene) == HEADER + b"WorldBegin\nWorldEnd\n\n"


COUNT_ARRAYS = {
    "GeneralPolygon nvertices": lambda ri, counts: ri.GeneralPolygon(counts),
    "PointsPolygons nvertices": lambda ri, counts: ri.PointsPolygons(
        counts, range(3 * len(counts))),
    "PointsGeneralPolygons nloops": lambda ri, counts: ri.PointsGeneralPolygons(
        counts, [3] * (3 * len(counts)), range(9 * len(counts))),
    "PointsGeneralPolygons nvertices": lambda ri, counts: ri.PointsGeneralPolygons(
        [len(counts)], counts, range(3 * len(counts))),
    "SubdivisionMesh nvertices": lambda ri, counts: ri.SubdivisionMesh(
        "catmull-clark", counts, range(3 * len(counts))),
}

# (length, {position: negative entry}) of count arrays of 3s: entries are
# read in runs of eight, then a tail; the message names the first negative.
NEGATIVE_COUNTS = [
    (21, {0: -1}), (21, {7: -1}), (21, {8: -2}), (21, {15: -2 ** 31}), (21, {16: -3}),
    (21, {20: -1}), (24, {3: -1, 12: -7}), (24, {23: -5}), (5, {2: -1, 4: -9}),
]


@pytest.mark.parametrize("length, negatives", NEGATIVE_COUNTS)
@pytest.mark.parametrize("array", COUNT_ARRAYS)
def test_a_negative_count_anywhere_in_a_count_array_raises_naming_the_first(
        array, length, negatives, python_rib):
    call = COUNT_ARRAYS[array]
    counts = np.full(length, 3, dtype=np.int32)
    for position, value in negatives.items():
        counts[position] = value
    first = negatives[min(negatives)]

    def scene(ri):
        call(ri, np.full(length, 3, dtype=np.int32))  # without a negative count, written
        with pytest.raises(ValueError) as raised:
            call(ri, counts)
        assert str(raised.value) == f"{array.replace(' ', ': ')} holds the negative count {first}"

    written = python_rib(scene)
    assert written == python_rib(lambda ri: call(ri, np.full(length, 3, dtype=np.int32)))


def test_the_sum_of_a_long_count_array_decides_the_vertex_indices(python_rib):
    counts = np.arange(1, 22, dtype=np.int32)  # 231 corners

    def scene(ri):
        with pytest.raises(ValueError) as raised:
            ri.PointsPolygons(counts, range(230))
        assert str(raised.value) == (
            "PointsPolygons: vertices takes 231 values (the sum of nvertices), given 230")
        ri.PointsPolygons(counts, range(231))

    assert python_rib(scene) == (HEADER + b"PointsPolygons[" +
                                 b"".join(b"%d " % n for n in range(1, 22)) + b"] [" +
                                 b"".join(b"%d " % n for n in range(231)) + b"] \n\n")


class Pairs(dict):
    """A mapping whose items() gives what it was made with."""

    def __init__(self, items):
        super().__init__()
        self.given = items

    def items(self):
        return self.given


WRONG_TYPES = [
    (lambda ri: ri.Surface("plastic", {"Ka": "half"}), 'Surface: "Ka": numbers expected, not str'),
    (lambda ri: ri.Surface("plastic", {"Ka": None}),
     'Surface: "Ka": numbers or a sequence of them expected, not NoneType'),
    (lambda ri: ri.Option("limits", {"gridsize": 2.5}), 'Option: "gridsize": integers expected, not float'),
    (lambda ri: ri.Option("limits", {"bucketsize": np.array([1.0, 2.0])}),
     'Option: "bucketsize": integers expected, not an array of floats'),
    (lambda ri: ri.Attribute("identifier", {"name": 3}),
     'Attribute: "name": a str or a sequence of str expected, not int'),
    (lambda ri: ri.Surface("plastic", {1: 2}), "Surface: parameter names must be str, not int"),
    (lambda ri: ri.Surface("plastic", [("Ka", 1)]), "Surface: the parameter list must be a dict, not list"),
    (lambda ri: ri.Surface("plastic", Pairs([["Ka", 1]])),
     "Surface: the parameter list's items() must give (name, value) pairs, not list"),
    (lambda ri: ri.Surface("plastic", Pairs([7])),
     "Surface: the parameter list's items() must give (name, value) pairs, not int"),
    (lambda ri: ri.Surface("plastic", Pairs([("Ka", 1, 2)])),
     "Surface: the parameter list's items() must give (name, value) pairs, not tuple"),
    (lambda ri: ri.Illuminate(1, True), None),
    (lambda ri: ri.ObjectInstance(ri.LightSource("pointlight")), None),
    (lambda ri: ri.PixelFilter("gaussian", 2, 2), "PixelFilter: the filter must be a function or None"),
]


@pytest.mark.parametrize("call, message", WRONG_TYPES, ids=[str(m) for _, m in WRONG_TYPES])
def test_values_of_the_wrong_kind_raise_type_error(call, message, tmp_path):
    ri = quastor.Ri(str(tmp_path / "a.rib"))
    with pytest.raises(TypeError) as raised:
        call(ri)
    if message is not None:
        assert str(raised.value) == message
    ri.End()


BLOCKS = [
    ("World", (), b"WorldBegin\n"),
    ("Frame", (3,), b"FrameBegin 3\n"),
    ("Attribute", (), b"AttributeBegin\n"),
    ("Transform", (), b"TransformBegin\n"),
    ("Motion", (0, 1), b"MotionBegin [0 1]\n"),
    ("Solid", ("union",), b'SolidBegin "union"\n'),
    ("Object", (), b"ObjectBegin 1\n"),
    ("Object", ("tree",), b'ObjectBegin "tree"\n'),
    ("Archive", ("floor",), b'ArchiveBegin "floor"\n'),
    ("If", ("$pass == 1",), b'IfBegin "$pass == 1"\n'),
    ("Resource", (), b"ResourceBegin\n"),
    ("Edit", ("lights",), b'EditBegin "lights"\n'),
    ("EditWorld", ("scene",), b'EditWorldBegin "scene"\n'),
    ("EditAttribute", ("crate",), b'EditAttributeBegin "crate"\n'),
]

INTERRUPTIONS = [KeyError("inside"), KeyboardInterrupt()]


@pytest.mark.parametrize("exception", INTERRUPTIONS, ids=lambda e: type(e).__name__)
@pytest.mark.parametrize("name, args, begin", BLOCKS, ids=[f"{b[0]}{b[1]}" for b in BLOCKS])
def test_a_block_left_by_an_exception_writes_no_end(name, args, begin, exception, tmp_path):
    # A command reads what was written as it was written: the block's begin
    # and its statement, and no end.
    path = tmp_path / "seen.rib"
    ri = quastor.Ri(f"|cat > {path}")
    with pytest.raises(type(exception)):
        with getattr(ri, name)(*args):
            ri.Sphere(1, -1, 1, 360)
            raise exception
    with pytest.raises(quastor.RiError) as raised:
        ri.End()
    assert str(raised.value) == (
        f"End: the export was cut short by an exception that left a {name} block; nothing was "
        "finished under the destination's name")
    assert not ri.open
    assert path.read_bytes() == HEADER + begin + b"Sphere 1 -1 1 360\n\n"


@pytest.mark.parametrize("exception", INTERRUPTIONS, ids=lambda e: type(e).__name__)
def test_an_export_cut_short_leaves_no_file_under_its_name(exception, tmp_path):
    path = tmp_path / "scene.rib"
    path.write_bytes(b"what was there before\n")
    with pytest.raises(type(exception)):
        with quastor.Ri(str(path)) as ri:
            with ri.World():
                for mesh in range(20):
                    with ri.Attribute():
                        ri.Sphere(1, -1, 1, 360)
                        if mesh == 1:
                            raise exception
    assert not ri.open
    assert path.read_bytes() == b"what was there before\n"
    assert sorted(p.name for p in tmp_path.iterdir()) == ["scene.rib"]


def test_a_file_holds_nothing_new_under_its_name_until_end(tmp_path):
    path = tmp_path / "scene.rib"
    ri = quastor.Ri(path)
    ri.WorldBegin()
    ri.WorldEnd()
    assert not path.exists()
    ri.End()
    assert path.read_bytes() == HEADER + b"WorldBegin\nWorldEnd\n\n"
    assert sorted(p.name for p in tmp_path.iterdir()) == ["scene.rib"]


def test_an_exception_caught_inside_the_block_leaves_the_export_whole(python_rib):
    def scene(ri):
        with ri.World():
            for mesh in range(3):
                with ri.Attribute():
                    try:
                        if mesh == 1:
                            raise KeyError(mesh)
                        ri.Sphere(mesh + 1, -1, 1, 360)
                    except KeyError:
                        pass

    assert python_rib(scene) == HEADER + (
        b"WorldBegin\nAttributeBegin\nSphere 1 -1 1 360\nAttributeEnd\nAttributeBegin\n"
        b"AttributeEnd\nAttributeBegin\nSphere 3 -1 1 360\nAttributeEnd\nWorldEnd\n\n")


def test_with_ri_gives_the_export_up_when_the_block_raises(tmp_path):
    path = tmp_path / "scene.rib"
    with pytest.raises(ZeroDivisionError):
        with quastor.Ri(str(path)) as ri:
            ri.WorldBegin()
            1 / 0
    assert not ri.open
    assert not path.exists()
    assert list(tmp_path.iterdir()) == []


def test_with_ri_and_no_name_writes_standard_output():
    script = ("import quastor\n"
              "with quastor.Ri() as ri:\n"
              "    with ri.Frame(3), ri.Motion(0, 1):\n"
              "        ri.Rotate(10, 0, 0, 1)\n"
              "        ri.Rotate(20, 0, 0, 1)\n")
    done = subprocess.run([sys.executable, "-c", script], capture_output=True, env=os.environ,
                          check=True)
    assert done.stdout == HEADER + (b"FrameBegin 3\nMotionBegin [0 1]\nRotate 10 0 0 1 \n"
                                    b"Rotate 20 0 0 1 \nMotionEnd\nFrameEnd\n\n")


@pytest.mark.parametrize("options, binary", [
    ({"format": "binary"}, True),
    ({"binary": 1}, True),
    ({"binary": 1, "format": "ascii"}, False),
    ({"format": "ascii", "binary": [1]}, True),
    ({"compression": "gzip"}, False),
])
def test_rib_options_choose_the_next_encoding(options, binary, tmp_path):
    ri = quastor.Ri()
    ri.Option("rib", options)
    ri.Begin(str(tmp_path / "a.rib"))
    ri.Color((1, 0, 0))
    ri.End()
    color = (b"\xc8\x03\x3f\x80\x00\x00" + bytes(8)) if binary else b"[1 0 0]"
    assert (tmp_path / "a.rib").read_bytes() == HEADER + b"Color " + color + b"\n\n"


@pytest.mark.parametrize("nested", [
    lambda ri: ri.End(),
    lambda ri: ri.Begin("other.rib"),
    lambda ri: ri.Declare("Ka", "uniform float[100]"),
    lambda ri: ri.Basis("power", 1, "power", 1),
    lambda ri: ri.Sphere(1, -1, 1, 360),
])
def test_python_code_run_by_a_call_cannot_call_the_same_object(nested, tmp_path):
    # A value's __float__ runs while the call reads its values: ending the
    # context, declaring the token anew or changing the basis there would
    # make the call write other values than it checked.
    path = tmp_path / "a.rib"
    ri = quastor.Ri(str(path))

    class Meddling:
        def __float__(self):
            nested(ri)
            return 0.5

    with pytest.raises(quastor.RiError, match="came from inside another call of this Ri object"):
        ri.Surface("plastic", {"Ka": Meddling()})
    with pytest.raises(quastor.RiError, match="came from inside another call of this Ri object"):
        ri.PatchMesh("bicubic", 4, "nonperiodic", 4, "nonperiodic", {"P": [Meddling()] * 48})
    ri.End()
    assert path.read_bytes() == HEADER + b"\n"


class Recorder:
    """Passes every call on to an open Ri object and keeps the statement
    calls, so that each can be made again without a context."""

    BLOCKS = {"World", "Frame", "Attribute", "Transform", "Motion", "Solid", "Object", "Archive",
              "If", "Resource", "Edit", "EditWorld", "EditAttribute"}
    # Blocks that are statements when given arguments.
    STATEMENTS = ("Attribute", "Transform", "Resource")

    def __init__(self, ri):
        self.ri = ri
        self.calls = []

    def __getattr__(self, name):
        attribute = getattr(self.ri, name)
        # Methods only: the standard functions must stay themselves.
        if getattr(attribute, "__self__", None) is not self.ri:
            return attribute

        def call(*args, **kwargs):
            # A block without arguments is its Begin and End; with them,
            # Attribute, Transform and Resource are statements.
            if name not in self.BLOCKS or (args and name in self.STATEMENTS):
                self.calls.append((name, args, kwargs))
            return attribute(*args, **kwargs)

        return call


def every_call_of_the_identity_scenes(tmp_path):
    from test_identity import PAIRS
    recorder = Recorder(quastor.Ri(str(tmp_path / "recorded.rib")))
    for _, scene in PAIRS:
        scene(recorder)
    recorder.ri.End()
    return recorder.calls


def test_every_call_without_a_context_raises_naming_itself(tmp_path):
    calls = every_call_of_the_identity_scenes(tmp_path)
    methods = {name for name in dir(quastor.Ri)
               if name[0].isupper() and callable(getattr(quastor.Ri, name))}
    standard = {name for name in dir(quastor) if callable(getattr(quastor, name))}
    assert {name for name, _, _ in calls} == (
        methods - standard - Recorder.BLOCKS - {"Begin", "End"}) | set(Recorder.STATEMENTS)
    closed = quastor.Ri()
    for name, args, kwargs in calls:
        if name == "Option" and args[0] in ("rib", "RIB"):
            continue  # needs no context
        with pytest.raises(quastor.RiError, match=f"^{name}: no context"):
            getattr(closed, name)(*args, **kwargs)


class Changing:
    """A number whose conversion runs change() first: Python code run while a
    call reads its values."""

    def __init__(self, change, value):
        self.change = change
        self.value = value

    def __index__(self):
        self.change()
        return self.value

    def __float__(self):
        self.change()
        return float(self.value)


def set_item(array, index, value):
    return lambda: array.__setitem__(index, value)


def counts_changed_by_a_later_value(kind):
    """(call, message): a call whose count array, read in place, is changed
    by a value read after it."""
    counts = np.array([3], dtype=np.int32)
    indices = np.array([0, 1, 2], dtype=np.int32)
    if kind == "sum of nvertices":
        return (lambda ri: ri.PointsPolygons(counts, [0, 1, Changing(set_item(counts, 0, 1000), 2)],
                                             {"P": range(9)}),
                r'^PointsPolygons: vertices takes 1000 values \(the sum of nvertices\), given 3$')
    if kind == "largest index":
        changing = Changing(set_item(indices, 2, 99999), 0)
        return (lambda ri: ri.PointsPolygons(counts, indices, {"P": [changing] + [0] * 8}),
                r'^PointsPolygons: "P" takes 300000 values, given 9$')
    if kind == "negative count":
        changing = Changing(set_item(counts, 0, -1), 0)
        return (lambda ri: ri.GeneralPolygon(counts, {"P": [changing] + [0] * 8}),
                r'^GeneralPolygon: nvertices holds the negative count -1$')
    if kind == "curve vertices":
        two = np.array([2], dtype=np.int32)
        changing = Changing(set_item(two, 0, 1000), 0)
        return (lambda ri: ri.Curves("linear", two, "nonperiodic", {"P": [changing] + [0] * 5}),
                r'^Curves: "P" takes 3000 values, given 6$')
    if kind == "trim curves":
        one = np.array([1], dtype=np.int32)
        changing = Changing(set_item(one, 0, 2), 0)
        return (lambda ri: ri.TrimCurve(one, [2], [0, 0, 1, 1], [0], [1], [2], [0, 1], [0, 1],
                                        [changing, 1]),
                r'^TrimCurve: order takes 2 values \(the sum of ncurves\), given 1$')
    if kind == "tag arguments":
        nargs = np.array([1, 0], dtype=np.int32)
        changing = Changing(set_item(nargs, 0, 50), 1)
        return (lambda ri: ri.SubdivisionMesh("catmull-clark", [3], [0, 1, 2], ["interpolateboundary"],
                                              nargs, [changing], [], {"P": range(9)}),
                r'^SubdivisionMesh: intargs takes 50 values \(the integer counts of nargs\), '
                r'given 1$')
    if kind == "volume dimensions":
        dimensions = np.array([2, 2, 2], dtype=np.int32)
        changing = Changing(set_item(dimensions, 0, 100), 0)
        return (lambda ri: ri.Volume("box", range(6), dimensions,
                                     {"vertex float d": [changing] + [0] * 7}),
                r'^Volume: "vertex float d" takes 400 values, given 8$')
    if kind == "tag strings":
        nargs = np.array([1, 0, 0], dtype=np.int32)
        changing = Changing(set_item(nargs, 2, 5), 1)
        return (lambda ri: ri.HierarchicalSubdivisionMesh(
                    "catmull-clark", [3], [0, 1, 2], ["interpolateboundary"], nargs, [changing]),
                r'^HierarchicalSubdivisionMesh: stringargs takes 5 values \(the string counts of '
                r'nargs\), given 0$')
    raise AssertionError(kind)


@pytest.mark.parametrize("kind", ["sum of nvertices", "largest index", "negative count",
                                  "curve vertices", "trim curves", "tag arguments",
                                  "volume dimensions", "tag strings"])
def test_counts_are_checked_after_every_value_is_read(kind, tmp_path):
    # An int32 numpy array is read in place; a value read after it may run
    # Python code that changes it. The counts it decides are checked on what
    # it holds once nothing more is read, so the writer is never handed
    # fewer values than the counts make it read.
    call, message = counts_changed_by_a_later_value(kind)
    path = tmp_path / "a.rib"
    ri = quastor.Ri(str(path))
    with pytest.raises(ValueError, match=message):
        call(ri)
    ri.End()
    assert path.read_bytes() == HEADER + b"\n"
