"""What the module promises a caller who tries to break it: the caller's own
exceptions come through as raised, nothing is written that was not checked,
no value is written that a reader would read back as another, handles
compare like values, and every message names what went wrong."""

import ctypes
import os
import subprocess
import sys
import threading

import numpy as np
import pytest

import quastor
from conftest import HEADER, program


class Raising:
    """A sequence whose item at index fails with exception."""

    def __init__(self, length, index, exception):
        self.length, self.index, self.exception = length, index, exception

    def __len__(self):
        return self.length

    def __getitem__(self, i):
        if i >= self.length:
            raise IndexError(i)
        if i == self.index:
            raise self.exception
        return 0


def generator_raising(exception, before=2):
    yield from range(before)
    raise exception


# (what is read, call taking the values): floats of a parameter list,
# integers of a count array, strings of a string array, fixed-size floats.
VALUE_SEQUENCES = {
    "float parameter": lambda ri, values: ri.Surface("plastic", {"uniform float[3] x": values}),
    "integer counts": lambda ri, values: ri.GeneralPolygon(values),
    "string values": lambda ri, values: ri.Attribute("user", {"uniform string[2] s": values}),
    "nested floats": lambda ri, values: ri.Color([values]),
    "motion times": lambda ri, values: ri.MotionBegin(values),
}

EXCEPTIONS = [KeyboardInterrupt, MemoryError, LookupError, TypeError]


@pytest.mark.parametrize("exception", EXCEPTIONS, ids=[e.__name__ for e in EXCEPTIONS])
@pytest.mark.parametrize("source", ["generator", "__getitem__"])
@pytest.mark.parametrize("kind", VALUE_SEQUENCES)
def test_an_exception_raised_while_values_are_read_comes_through_as_raised(
        kind, source, exception, python_rib):
    raised = exception("from the caller's own code")

    def scene(ri):
        values = generator_raising(raised) if source == "generator" else Raising(3, 1, raised)
        with pytest.raises(exception) as caught:
            VALUE_SEQUENCES[kind](ri, values)
        assert caught.value is raised

    assert python_rib(scene) == HEADER + b"\n"


# (call, exception, message): each refused before a byte of it is written.
REFUSED = [
    (lambda ri: ri.Declare("typo", "varying flaot"), ValueError,
     'Declare: "typo" "varying flaot": unknown word "flaot"'),
    (lambda ri: ri.Declare("typo", "varying"), ValueError, 'Declare: "typo" "varying": no type'),
    (lambda ri: ri.Blobby(5, [1000, 0], [1], []), ValueError,
     "Blobby: nleaf is 5, the code holds 1 leaves"),
    (lambda ri: ri.Blobby(1, [1000, 0], [1, 2], []), ValueError,
     "Blobby: flt takes 1 values (the floats of the code's leaves), given 2"),
    (lambda ri: ri.Blobby(1, [1003, 0, 0], [1, 2, 3, 4], []), ValueError,
     "Blobby: str takes 1 values (the strings of the code's leaves), given 0"),
    (lambda ri: ri.Blobby(1, [1000], [1], []), ValueError,
     "Blobby: code ends inside an operation: an operand is missing"),
    (lambda ri: ri.Blobby(2, [1000, 0, 1000, 1, 0, 2, 0], [1, 2], []), ValueError,
     "Blobby: code ends inside an operation: an operand is missing"),
    (lambda ri: ri.NuPatch(-3, 5, [0, 1], 0, 1, 1, 1, [0, 1], 0, 1), ValueError,
     "NuPatch: nu is -3; it must be at least uorder (5)"),
    (lambda ri: ri.NuPatch(-5, -3, [0, 1], 0, 1, 1, 1, [0, 1], 0, 1), ValueError,
     "NuPatch: uorder is -3; it must be at least 1"),
    (lambda ri: ri.NuPatch(2, 2, range(4), 0, 1, 1, 2, [0, 1, 2], 0, 1), ValueError,
     "NuPatch: nv is 1; it must be at least vorder (2)"),
    (lambda ri: ri.NuPatch(2, 2, range(4), 0, 1, 0, 0, [], 0, 1), ValueError,
     "NuPatch: vorder is 0; it must be at least 1"),
    (lambda ri: ri.Points(3), ValueError,
     'Points: the parameter list holds no "P" (or "Pw"): the points have no position'),
    (lambda ri: ri.Points(1, {"Cs": [1, 0, 0]}), ValueError,
     'Points: the parameter list holds no "P" (or "Pw")'),
    (lambda ri: ri.Translate(1e300, 0, 0), ValueError,
     "Translate: a float argument: 1e+300 is beyond the range of a float"),
    (lambda ri: ri.Translate(0, float("nan"), 0), ValueError,
     "Translate: a float argument: nan is not a finite number"),
    (lambda ri: ri.Sphere(float("-inf"), -1, 1, 360), ValueError,
     "Sphere: a float argument: -inf is not a finite number"),
    (lambda ri: ri.Translate(10 ** 400, 0, 0), ValueError,
     "Translate: a float argument: a number too large for a float"),
    (lambda ri: ri.Translate(1j, 0, 0), TypeError, "Translate(): incompatible function arguments"),
    (lambda ri: ri.Color([1, 0, float("inf")]), ValueError, "Color: color: inf is not a finite number"),
    (lambda ri: ri.Color(np.array([1, np.nan, 0], np.float32)), ValueError,
     "Color: color: nan is not a finite number"),
    (lambda ri: ri.Color(np.array([1, 0, 1e300])), ValueError,
     "Color: color: 1e+300 is beyond the range of a float"),
    (lambda ri: ri.Surface("plastic", {"Ka": 3.5e38}), ValueError,
     'Surface: "Ka": 3.5e+38 is beyond the range of a float'),
    (lambda ri: ri.Color(np.array([1, 2, 3j])), TypeError,
     "Color: color: real numbers expected, not numpy.complex128"),
    (lambda ri: ri.Color([np.complex64(1), 0, 0]), TypeError,
     "Color: color: real numbers expected, not numpy.complex64"),
    (lambda ri: ri.Color([1 + 0j, 0, 0]), TypeError, "Color: color: real numbers expected, not complex"),
    (lambda ri: ri.Sides(1 + 0j), TypeError, "Sides(): incompatible function arguments"),
    (lambda ri: ri.Color({1.0, 2.0, 3.0}), TypeError,
     "Color: color: numbers or a sequence of them expected, not set"),
    (lambda ri: ri.GeneralPolygon(frozenset([3])), TypeError,
     "GeneralPolygon: nvertices: numbers or a sequence of them expected, not frozenset"),
    (lambda ri: ri.Attribute("user", {"uniform string[2] s": {"a", "b"}}), TypeError,
     'Attribute: "uniform string[2] s": a str or a sequence of str expected, not set'),
    (lambda ri: ri.Option("limits", {"gridsize": np.array([2 ** 63], np.uint64)}), ValueError,
     'Option: "gridsize": 9223372036854775808 does not fit a 32-bit integer'),
    (lambda ri: ri.Surface("plastic", {"K\0a": 1}), ValueError,
     'Surface: "K\\0a": the text holds a NUL character'),
    (lambda ri: ri.Surface("pla\0stic"), ValueError, 'Surface: "pla\\0stic" holds a NUL character'),
]


@pytest.mark.parametrize("call, exception, message", REFUSED, ids=[m for _, _, m in REFUSED])
def test_a_refused_call_writes_nothing(call, exception, message, python_rib, capfd):
    def scene(ri):
        ri.WorldBegin()
        with pytest.raises(exception) as raised:
            call(ri)
        assert str(raised.value).startswith(message)
        ri.WorldEnd()

    assert python_rib(scene) == HEADER + b"WorldBegin\nWorldEnd\n\n"
    assert capfd.readouterr().err == ""


def test_a_non_finite_value_anywhere_in_a_float32_array_is_refused(python_rib):
    # Read in place, the array is checked many values a step and then value
    # by value: a bad value at every position of both parts, of each kind.
    def scene(ri):
        ri.WorldBegin()
        for size in (1, 15, 16, 17, 40):
            for at in range(size):
                for bad, shown in ((np.inf, "inf"), (-np.inf, "-inf"), (np.nan, "nan")):
                    values = np.ones(size, np.float32)
                    values[at] = bad
                    with pytest.raises(ValueError) as raised:
                        ri.Surface("plastic", {"uniform float[%d] k" % size: values})
                    assert str(raised.value) == (
                        'Surface: "uniform float[%d] k": %s is not a finite number' % (size, shown))
        ri.WorldEnd()

    assert python_rib(scene) == HEADER + b"WorldBegin\nWorldEnd\n\n"


# (call, the statement written): values at the edges of what is taken.
TAKEN = [
    (lambda ri: ri.Color(np.array([2 ** 63, 1, 0], np.uint64)), b"Color [9.22337e+18 1 0]\n"),
    (lambda ri: ri.Color(np.array([2 ** 64 - 1, 0, 0], np.uint64)), b"Color [1.84467e+19 0 0]\n"),
    (lambda ri: ri.Translate(3.4028234e38, -3.4028234e38, 1e-50), b"Translate 3.40282e+38 -3.40282e+38 0 \n"),
    (lambda ri: ri.Translate(2 ** 127, np.float64(1.5), np.int8(-2)), b"Translate 1.70141e+38 1.5 -2 \n"),
    (lambda ri: ri.PointsPolygons([], [], {"P": []}), b'PointsPolygons[] []  "P" []\n'),
    (lambda ri: ri.PointsGeneralPolygons([], [], [], {"P": []}),
     b'PointsGeneralPolygons[] [] []  "P" []\n'),
    (lambda ri: ri.SubdivisionMesh("catmull-clark", [], [], params={"P": []}),
     b'SubdivisionMesh "catmull-clark" [] []  "P" []\n'),
    (lambda ri: ri.Points(1, {"Pw": [0, 0, 0, 1]}), b'Points  "Pw" [0 0 0 1]\n'),
    (lambda ri: ri.Points(1, {"vertex point P": [0, 0, 0]}), b'Points  "vertex point P" [0 0 0]\n'),
    (lambda ri: ri.Attribute("identifier", {b"name": b"bytes"}),
     b'Attribute "identifier" "name" ["bytes"]\n'),
    (lambda ri: ri.Attribute("user", {"uniform string[2] s": [b"a", "b"]}),
     b'Attribute "user" "uniform string[2] s" ["a" "b"]\n'),
    (lambda ri: ri.Surface(b"plastic", {b"Ka": 1}), b'Surface "plastic" "Ka" [1]\n'),
    (lambda ri: ri.Basis(b"bezier", 3, "power", 4), b'Basis "bezier" 3 "power" 4\n'),
    (lambda ri: ri.ArchiveRecord("comment", b"as %s", "bytes"), b"# as bytes\n"),
    (lambda ri: ri.ArchiveRecord(b"structure", b"Scene"), b"##Scene\n"),
    (lambda ri: ri.Declare(b"width", b"uniform float"), b'Declare "width" "uniform float"\n'),
]


@pytest.mark.parametrize("call, written", TAKEN, ids=[w.decode() for _, w in TAKEN])
def test_values_at_the_edges_are_written_as_given(call, written, python_rib):
    assert python_rib(call) == HEADER + written + b"\n"


def test_handles_compare_with_anything_as_values_do(python_rib):
    def scene(ri):
        light = ri.LightSource("pointlight")
        handle = ri.ObjectBegin()
        ri.ObjectEnd()
        for h, other in ((light, handle), (handle, light)):
            assert (h == None) is False  # noqa: E711 the comparison is the point
            assert (h != None) is True  # noqa: E711
            assert h in [None, h]
            assert h not in [None, 1, "1", other]

    python_rib(scene)


def test_a_handle_equals_only_a_handle_of_its_own_kind_and_number(python_rib):
    found = {}

    def scene(ri):
        found["lights"] = [ri.LightSource("pointlight"), ri.LightSource("pointlight")]
        found["object"] = ri.ObjectBegin()
        ri.ObjectEnd()

    python_rib(scene)
    first, second = found["lights"]
    assert first != second and first == first and {first, second, first} == {first, second}
    assert found["object"].number == first.number and found["object"] != first


@pytest.mark.parametrize("binary, message", [
    ("no", "Begin: binary must be True, False or None, not str"),
    (b"1", "Begin: binary must be True, False or None, not bytes"),
    (1.0, "Begin: binary must be True, False or None, not float"),
])
def test_begin_names_a_wrong_binary_argument(binary, message, tmp_path):
    ri = quastor.Ri()
    with pytest.raises(TypeError) as raised:
        ri.Begin(str(tmp_path / "a.rib"), binary)
    assert str(raised.value) == message
    assert not ri.open


# (what a second thread calls, the call its message names).
SECOND_THREAD_CALLS = [
    (lambda ri: ri.WorldBegin(), "WorldBegin"),
    (lambda ri: ri.Sphere(1, -1, 1, 360, {"Cs": range(12)}), "Sphere"),
    (lambda ri: ri.End(), "End"),
    (lambda ri: ri._abandon(), "End"),
    (lambda ri: ri.Begin("other.rib"), "Begin"),
]


@pytest.mark.parametrize("call, name", SECOND_THREAD_CALLS, ids=[n for _, n in SECOND_THREAD_CALLS])
def test_a_second_thread_is_told_another_thread_is_in_a_call(call, name, python_rib):
    started, done = threading.Event(), threading.Event()

    class Waiting:
        def __float__(self):
            started.set()
            done.wait(10)
            return 0.5

    def scene(ri):
        worker = threading.Thread(target=lambda: ri.Surface("plastic", {"Ka": Waiting()}))
        worker.start()
        try:
            assert started.wait(10)
            with pytest.raises(quastor.RiError) as raised:
                call(ri)
        finally:
            done.set()
            worker.join()
        assert str(raised.value) == (
            f"{name}: another thread is in a call of this Ri object; an Ri object takes one "
            "call at a time (give each thread an Ri object of its own, or a lock)")

    assert python_rib(scene) == HEADER + b'Surface "plastic" "Ka" [0.5]\n\n'


def test_other_threads_run_while_a_large_call_writes(python_rib):
    # The statement is written with the interpreter lock released: a thread
    # that only counts gets to run meanwhile.
    points = np.arange(3 * 400000, dtype=np.float32)
    ticks = []
    stop = threading.Event()

    def count():
        while not stop.is_set():
            ticks.append(1)

    def scene(ri):
        counter = threading.Thread(target=count)
        old = sys.getswitchinterval()
        sys.setswitchinterval(1e-4)
        counter.start()
        try:
            before = len(ticks)
            ri.Points(400000, {"P": points})
            during = len(ticks) - before
        finally:
            stop.set()
            counter.join()
            sys.setswitchinterval(old)
        assert during > 0

    assert python_rib(scene) == python_rib(lambda ri: ri.Points(400000, {"P": points}))


def test_help_names_every_argument_by_its_type():
    untyped = {}
    for name in dir(quastor.Ri):
        method = getattr(quastor.Ri, name)
        doc = getattr(method, "__doc__", None) or ""
        if name.startswith("_") or not callable(method) or "(self: quastor._quastor.Ri" not in doc:
            continue
        signature = doc.splitlines()[0]
        if ": handle" in signature or ": object" in signature:
            untyped[name] = signature
    assert untyped == {}
    assert quastor.Ri.PointsPolygons.__doc__.splitlines()[0] == (
        "PointsPolygons(self: quastor._quastor.Ri, nvertices: Integers, vertices: Integers, "
        "params: ParamList = None) -> None")


def test_the_extension_exports_its_init_function_only():
    extension = ctypes.CDLL(quastor._quastor.__file__)
    assert extension.PyInit__quastor is not None
    for name in ("RiBegin", "RiPixelFilter", "RiGaussianFilter", "RiLastError", "RI_P"):
        with pytest.raises(AttributeError):
            getattr(extension, name)


def test_a_host_that_loads_modules_globally_gets_the_library_of_its_own(tmp_path):
    # Python modules loaded with RTLD_GLOBAL before libquastor.so: the
    # library's calls use the library's filters and error state.
    library = program("QUASTOR_SHARED_LIBRARY")
    path = tmp_path / "host.rib"
    script = (
        "import ctypes, os, sys\n"
        "sys.setdlopenflags(os.RTLD_NOW | os.RTLD_GLOBAL)\n"
        "import quastor\n"
        f"lib = ctypes.CDLL({library!r}, mode=os.RTLD_NOW | os.RTLD_GLOBAL)\n"
        "lib.RiPixelFilter.argtypes = [ctypes.c_void_p, ctypes.c_float, ctypes.c_float]\n"
        f"lib.RiBegin({str(path).encode()!r})\n"
        "lib.RiPixelFilter(ctypes.cast(lib.RiGaussianFilter, ctypes.c_void_p), 2, 2)\n"
        "lib.RiEnd()\n"
    )
    done = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True,
                          env=os.environ)
    assert done.returncode == 0, done.stderr
    assert path.read_bytes() == HEADER + b'PixelFilter "gaussian" 2 2\n\n'
