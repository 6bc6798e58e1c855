"""Every form a value can take reaches the writer as the same numbers or
strings: one table per kind, each value beside the text written for it."""

import array
import fractions

import numpy as np
import pytest

from conftest import HEADER

FLOATS = [
    (0.5, b"[0.5]"),
    (2, b"[2]"),
    (True, b"[1]"),
    (np.float32(0.25), b"[0.25]"),
    (np.float64(0.125), b"[0.125]"),
    (np.int16(3), b"[3]"),
    (fractions.Fraction(3, 4), b"[0.75]"),
    ([1, 2, 3], b"[1 2 3]"),
    ((0.5, (1.5, [2.5])), b"[0.5 1.5 2.5]"),
    ([np.array([1, 2], np.float32), (3,)], b"[1 2 3]"),
    ((x / 4 for x in range(3)), b"[0 0.25 0.5]"),
    (range(3), b"[0 1 2]"),
    (array.array("f", [1.5, 2.5, 3.5]), b"[1.5 2.5 3.5]"),
    (array.array("d", [1.5, 2.5, 3.5]), b"[1.5 2.5 3.5]"),
    (array.array("b", [-1, 0, 1]), b"[-1 0 1]"),
    (memoryview(array.array("f", [0, 1, 2, 3]))[1:], b"[1 2 3]"),
    (np.arange(6, dtype=np.float32)[::2], b"[0 2 4]"),
    (np.arange(6, dtype=np.float32).reshape(3, 2).T, b"[0 2 4 1 3 5]"),
    (np.array([[1, 2], [3, 4]], dtype=">f8")[0], b"[1 2]"),
    (np.array(7.0), b"[7]"),
]


@pytest.mark.parametrize("value, text", FLOATS, ids=[repr(t) for _, t in FLOATS])
def test_floats(value, text, python_rib):
    n = text.count(b" ") + 1
    token = f"uniform float[{n}] x" if n > 1 else "Ka"
    rib = python_rib(lambda ri: ri.Surface("s", {token: value}))
    assert rib == HEADER + f'Surface "s" "{token}" '.encode() + text + b"\n\n"


INTEGERS = [
    (7, b"[7 ]"),
    (True, b"[1 ]"),
    (np.int64(-5), b"[-5 ]"),
    ([1, 2], b"[1 2 ]"),
    (np.array([1, 2], np.int32), b"[1 2 ]"),
    (np.array([1, 2], np.uint64), b"[1 2 ]"),
    (np.array([[1], [2]], np.int8), b"[1 2 ]"),
    (array.array("i", [-2147483648, 2147483647]), b"[-2147483648 2147483647 ]"),
    (array.array("q", [3, 4]), b"[3 4 ]"),
    (np.array([True, False]), b"[1 0 ]"),
]


@pytest.mark.parametrize("value, text", INTEGERS, ids=[repr(t) for _, t in INTEGERS])
def test_integers(value, text, python_rib):
    n = text.count(b" ")
    token = f"integer[{n}] x" if n > 1 else "integer x"
    rib = python_rib(lambda ri: ri.Option("o", {token: value}))
    assert rib == HEADER + f'Option "o" "{token}" '.encode() + text + b"\n\n"


@pytest.mark.parametrize("value", [np.array([2 ** 31], np.int64), np.array([2 ** 63], np.uint64),
                                   [2 ** 40], -2 ** 31 - 1])
def test_integers_beyond_32_bits_raise(value, python_rib):
    def scene(ri):
        with pytest.raises(ValueError, match="does not fit a 32-bit integer"):
            ri.Option("o", {"integer x": value})

    assert python_rib(scene) == HEADER + b"\n"


STRINGS = [
    ("one", b'["one"]'),
    (["one", "two"], b'["one" "two"]'),
    (("é", 'say "hi"'), b'["\xc3\xa9" "say \\"hi\\""]'),
]


@pytest.mark.parametrize("value, text", STRINGS, ids=[repr(t) for _, t in STRINGS])
def test_strings(value, text, python_rib):
    n = 1 if isinstance(value, str) else len(value)
    token = f"string[{n}] x" if n > 1 else "string x"
    rib = python_rib(lambda ri: ri.Attribute("a", {token: value}))
    assert rib == HEADER + f'Attribute "a" "{token}" '.encode() + text + b"\n\n"


def test_a_list_holding_itself_is_refused(python_rib):
    looped = [1.0]
    looped.append(looped)

    def scene(ri):
        with pytest.raises(TypeError, match="nested too deeply"):
            ri.Surface("s", {"Ka": looped})

    assert python_rib(scene) == HEADER + b"\n"


IN_PLACE = [
    (np.zeros(12, np.float32), "float", True),
    (np.zeros((4, 3), np.float32), "float", True),
    (array.array("f", [1, 2]), "float", True),
    (np.zeros(8, np.int32), "integer", True),
    (array.array("i", [1, 2]), "integer", True),
    (np.zeros(12, np.float64), "float", False),
    (np.zeros((3, 4), np.float32).T, "float", False),
    (np.frombuffer(bytearray(49), np.float32, offset=1), "float", False),  # unaligned
    (np.zeros(8, np.int64), "integer", False),
    (np.zeros(8, np.uint32), "integer", False),
    ([1.0, 2.0], "float", False),
]


@pytest.mark.parametrize("values, kind, in_place", IN_PLACE,
                         ids=[f"{v.__class__.__name__}-{getattr(v, 'dtype', '')}-{k}"
                              for v, k, _ in IN_PLACE])
def test_contiguous_native_arrays_are_read_in_place(values, kind, in_place):
    import quastor
    assert quastor._quastor._reads_in_place(values, kind) is in_place
