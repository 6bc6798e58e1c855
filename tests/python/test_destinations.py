"""Every destination a Python user has: paths of every kind, file objects,
io.BytesIO, Python's own sys.stdout (in print()'s order), gzip output, and
commands; each receives the same bytes a file does."""

import contextlib
import gzip
import io
import os
import pathlib
import subprocess
import sys
import zlib

import numpy as np
import pytest

import quastor
from conftest import HEADER

BODY = b'WorldBegin\nSurface "plastic" "Ka" [0.5]\nSphere 1 -1 1 360\nWorldEnd\n'


def scene(ri):
    ri.WorldBegin()
    ri.Surface("plastic", {"Ka": 0.5})
    ri.Sphere(1, -1, 1, 360)
    ri.WorldEnd()


WHOLE = HEADER + BODY + b"\n"


class RawWriter(io.RawIOBase):
    """A raw binary stream that takes at most 7 bytes a write, as a raw
    stream may."""

    def __init__(self):
        self.taken = bytearray()

    def writable(self):
        return True

    def write(self, data):
        self.taken += bytes(data[:7])
        return min(len(data), 7)


# (name, how to make the destination in a folder, how to read what it got).
OBJECTS = {
    "BytesIO": (lambda folder: io.BytesIO(), lambda output, folder: output.getvalue()),
    "binary file": (lambda folder: open(folder / "a.rib", "wb"),
                    lambda output, folder: output.close() or (folder / "a.rib").read_bytes()),
    "buffered file": (lambda folder: open(folder / "a.rib", "wb", buffering=5),
                      lambda output, folder: output.close() or (folder / "a.rib").read_bytes()),
    "raw file": (lambda folder: open(folder / "a.rib", "wb", buffering=0),
                 lambda output, folder: output.close() or (folder / "a.rib").read_bytes()),
    "raw stream taking 7 bytes a write": (lambda folder: RawWriter(),
                                          lambda output, folder: bytes(output.taken)),
    "StringIO": (lambda folder: io.StringIO(),
                 lambda output, folder: output.getvalue().encode()),
    "text file": (lambda folder: open(folder / "a.rib", "w", encoding="utf-8"),
                  lambda output, folder: output.close() or (folder / "a.rib").read_bytes()),
}


@pytest.mark.parametrize("kind", OBJECTS)
def test_a_python_object_gets_what_a_file_gets(kind, tmp_path):
    make, read = OBJECTS[kind]
    output = make(tmp_path)
    ri = quastor.Ri(output)
    scene(ri)
    ri.End()
    assert read(output, tmp_path) == WHOLE


PATHS = {
    "str": lambda path: str(path),
    "bytes": lambda path: os.fsencode(path),
    "pathlib.Path": lambda path: path,
    "os.PathLike": lambda path: type("Named", (), {"__fspath__": lambda self: str(path)})(),
}


@pytest.mark.parametrize("kind", PATHS)
def test_every_kind_of_path_names_a_file(kind, tmp_path):
    path = tmp_path / "scene.rib"
    ri = quastor.Ri(PATHS[kind](path))
    scene(ri)
    ri.End()
    assert path.read_bytes() == WHOLE


def test_a_path_like_object_is_never_a_command(tmp_path, monkeypatch):
    monkeypatch.chdir(tmp_path)
    ri = quastor.Ri(pathlib.Path("|cat"))
    ri.End()
    assert (tmp_path / "|cat").read_bytes() == HEADER + b"\n"


def test_a_symbolic_link_keeps_being_one(tmp_path):
    target = tmp_path / "target.rib"
    target.write_bytes(b"old\n")
    link = tmp_path / "link.rib"
    link.symlink_to(target)
    ri = quastor.Ri(link)
    scene(ri)
    ri.End()
    assert link.is_symlink() and target.read_bytes() == WHOLE


def test_a_file_keeps_its_mode_and_a_new_one_gets_the_umask_s(tmp_path):
    kept = tmp_path / "kept.rib"
    kept.write_bytes(b"")
    kept.chmod(0o640)
    new = tmp_path / "new.rib"
    previous = os.umask(0o027)
    try:
        for path in (kept, new):
            quastor.Ri(path).End()
    finally:
        os.umask(previous)
    assert (kept.stat().st_mode & 0o777, new.stat().st_mode & 0o777) == (0o640, 0o640)


STANDARD_OUTPUT_SCRIPT = """
import quastor
print("before")
with quastor.Ri() as ri:
    ri.WorldBegin()
    ri.WorldEnd()
print("after")
"""


@pytest.mark.parametrize("buffering", ["pipe", "unbuffered"])
def test_none_writes_through_sys_stdout_in_print_order(buffering):
    environment = dict(os.environ)
    if buffering == "unbuffered":
        environment["PYTHONUNBUFFERED"] = "1"
    done = subprocess.run([sys.executable, "-c", STANDARD_OUTPUT_SCRIPT], capture_output=True,
                          env=environment, check=True)
    assert done.stdout == b"before\n" + HEADER + b"WorldBegin\nWorldEnd\n\nafter\n"


@pytest.mark.parametrize("target", ["StringIO", "BytesIO wrapped as text"])
def test_redirect_stdout_captures_the_rib(target):
    captured = io.StringIO() if target == "StringIO" else io.TextIOWrapper(io.BytesIO())
    with contextlib.redirect_stdout(captured):
        print("before")
        ri = quastor.Ri(None)
        scene(ri)
        ri.End()
        print("after")
    if target == "StringIO":
        text = captured.getvalue().encode()
    else:
        captured.flush()
        text = captured.buffer.getvalue()
    assert text == b"before\n" + WHOLE + b"after\n"


def test_binary_floats_reach_a_text_stream_unchanged():
    captured = io.StringIO()
    with contextlib.redirect_stdout(captured):
        ri = quastor.Ri(None, binary=True)
        ri.Color((1, 0, 0))
        ri.End()
    written = captured.getvalue().encode("utf-8", "surrogateescape")
    assert written == HEADER + b"Color \xc8\x03\x3f\x80\x00\x00" + bytes(8) + b"\n\n"


@pytest.mark.parametrize("name, option, compressed", [
    ("scene.rib.gz", None, True),
    ("scene.rib", True, True),
    ("scene.rib.gz", False, False),
    ("scene.rib", None, False),
])
def test_gzip_output_by_suffix_or_when_asked(name, option, compressed, tmp_path):
    path = tmp_path / name
    ri = quastor.Ri(str(path), gzip=option)
    scene(ri)
    ri.End()
    written = path.read_bytes()
    assert written[:2] == b"\x1f\x8b" if compressed else written == WHOLE
    if compressed:
        assert gzip.decompress(written) == WHOLE
    assert sorted(p.name for p in tmp_path.iterdir()) == [name]


def test_gzip_into_a_python_object_and_a_command(tmp_path):
    output = io.BytesIO()
    ri = quastor.Ri(output, gzip=True)
    scene(ri)
    ri.End()
    assert gzip.decompress(output.getvalue()) == WHOLE
    path = tmp_path / "piped.rib.gz"
    ri = quastor.Ri(f"|cat > {path}", gzip=True)
    scene(ri)
    ri.End()
    assert gzip.decompress(path.read_bytes()) == WHOLE


def test_a_large_export_reaches_an_object_whole_in_both_encodings(tmp_path):
    # More than the in-memory file holds before it is handed on, so the
    # object gets it in several parts.
    points = np.arange(3 * 100000, dtype=np.float32)
    for binary in (False, True):
        path = tmp_path / f"file{binary}.rib"
        output = io.BytesIO()
        for destination in (str(path), output):
            ri = quastor.Ri(destination, binary=binary)
            for _ in range(3):
                ri.Points(100000, {"P": points})
            for i in range(10000):
                ri.Translate(i, 0, 0)
            ri.End()
        assert output.getvalue() == path.read_bytes()
        compressed = io.BytesIO()
        ri = quastor.Ri(compressed, binary=binary, gzip=True)
        for _ in range(3):
            ri.Points(100000, {"P": points})
        for i in range(10000):
            ri.Translate(i, 0, 0)
        ri.End()
        assert zlib.decompress(compressed.getvalue(), 31) == path.read_bytes()


def test_the_object_gets_the_world_at_world_end():
    output = io.BytesIO()
    ri = quastor.Ri(output)
    ri.WorldBegin()
    ri.Sphere(1, -1, 1, 360)
    ri.WorldEnd()
    assert output.getvalue() == HEADER + b"WorldBegin\nSphere 1 -1 1 360\nWorldEnd\n"
    ri.End()
    assert output.getvalue() == HEADER + b"WorldBegin\nSphere 1 -1 1 360\nWorldEnd\n\n"


class Failing(io.RawIOBase):
    def writable(self):
        return True

    def write(self, data):
        raise OSError(28, "the object is full")


def test_an_object_whose_write_fails_raises_its_own_exception():
    ri = quastor.Ri(Failing())
    ri.WorldBegin()
    with pytest.raises(OSError, match="the object is full"):
        ri.WorldEnd()
    ri._abandon()
    assert not ri.open


WRONG_DESTINATIONS = [
    (3.5, TypeError, "Begin: the destination is None, a path (str, bytes, os.PathLike), "
                     '"|command" or an object with write(), not float'),
    ("a\0b", ValueError, "Begin: the destination holds a NUL character"),
    ("", ValueError, "Begin: the destination is empty"),
]


@pytest.mark.parametrize("name, exception, message", WRONG_DESTINATIONS,
                         ids=[m for _, _, m in WRONG_DESTINATIONS])
def test_a_wrong_destination_is_named(name, exception, message):
    ri = quastor.Ri()
    with pytest.raises(exception) as raised:
        ri.Begin(name)
    assert str(raised.value) == message
    assert not ri.open


def test_gzip_must_be_a_bool(tmp_path):
    ri = quastor.Ri()
    with pytest.raises(TypeError) as raised:
        ri.Begin(str(tmp_path / "a.rib"), gzip="yes")
    assert str(raised.value) == "Begin: gzip must be True, False or None, not str"
    assert list(tmp_path.iterdir()) == []


def test_the_version_is_the_project_s():
    source = os.environ.get("QUASTOR_SOURCE_DIR",
                            os.path.join(os.path.dirname(__file__), "..", ".."))
    cmake = open(os.path.join(source, "CMakeLists.txt")).read()
    import re
    declared = re.search(r"project\(quastor\s+VERSION\s+([0-9.]+)", cmake).group(1)
    assert quastor.__version__ == declared


def test_a_relative_path_is_finished_where_begin_meant_it(tmp_path, monkeypatch):
    (tmp_path / "first").mkdir()
    (tmp_path / "second").mkdir()
    monkeypatch.chdir(tmp_path / "first")
    ri = quastor.Ri("scene.rib")
    scene(ri)
    monkeypatch.chdir(tmp_path / "second")
    ri.End()
    assert (tmp_path / "first" / "scene.rib").read_bytes() == WHOLE
    assert [list(p.iterdir()) for p in (tmp_path / "first", tmp_path / "second")] == [
        [tmp_path / "first" / "scene.rib"], []]


WITHOUT_PROC_SCRIPT = """
import gzip, io, os, sys
import quastor
folder = sys.argv[1]
assert not os.path.exists("/proc/self")

def scene(ri):
    ri.WorldBegin()
    ri.Surface("plastic", {"Ka": 0.5})
    ri.Sphere(1, -1, 1, 360)
    ri.WorldEnd()

got = {}
for name, destination, gz in [("file", folder + "/a.rib", None),
                              ("gzip file", folder + "/a.rib.gz", None),
                              ("command", "|cat > " + folder + "/piped.rib", None),
                              ("gzip command", "|cat > " + folder + "/piped.rib.gz", True)]:
    ri = quastor.Ri(destination, gzip=gz)
    scene(ri)
    ri.End()
for path in ["a.rib", "a.rib.gz", "piped.rib", "piped.rib.gz"]:
    data = open(folder + "/" + path, "rb").read()
    got[path] = gzip.decompress(data) if path.endswith(".gz") else data
output = io.BytesIO()
ri = quastor.Ri(output)
scene(ri)
ri.End()
got["BytesIO"] = output.getvalue()
sys.stdout.buffer.write(repr(sorted(got.items())).encode())
"""


def test_every_destination_works_without_proc(tmp_path):
    # A process whose /proc is an empty tmpfs, as in a container without it:
    # the writer reaches every destination through descriptors of its own.
    # (A sanitizer's runtime needs /proc itself: the probe then fails too.)
    def without_proc(script, *arguments):
        return subprocess.run(
            ["unshare", "--mount", "--map-root-user", "sh", "-c",
             'mount -t tmpfs none /proc && exec "$0" -c "$@"', sys.executable, script,
             *arguments], capture_output=True, env=dict(os.environ), check=False)
    try:
        probe = without_proc("import quastor")
    except FileNotFoundError:
        pytest.skip("no unshare here")
    if probe.returncode != 0:
        pytest.skip("cannot run without /proc here: " +
                    probe.stderr.decode(errors="replace").strip()[-200:])
    done = without_proc(WITHOUT_PROC_SCRIPT, str(tmp_path))
    assert done.stderr == b""
    expected = sorted({name: WHOLE for name in
                       ["a.rib", "a.rib.gz", "piped.rib", "piped.rib.gz", "BytesIO"]}.items())
    assert done.stdout == repr(expected).encode()
