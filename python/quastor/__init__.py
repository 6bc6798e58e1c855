"""Writes RIB, the RenderMan Interface Bytestream, from Python.

One Ri object is one context: Begin opens it on sys.stdout, a file, a pipe
or a Python file object, every other method writes one RIB statement at
once, End closes it. read() writes RIB it reads into one, through a Filter
where requests are to change.
Parameter lists are dicts from token (or inline declaration) to values::

    import quastor
    with quastor.Ri("scene.rib") as ri:
        ri.Projection(ri.PERSPECTIVE, {ri.FOV: 40})
        with ri.World():
            ri.Sphere(1, -1, 1, 360, {"constant color Cs": (1, 0, 0)})

Every value count is checked against its declaration and the primitive's
class counts before anything is written: a wrong count raises ValueError,
and a call without a context, End twice, a destination that cannot be
opened or a failed write raise RiError (an OSError, with the errno where
there is one).

An export cut short by an exception is never left looking whole: a block
(World, Attribute, Archive, If, ...) left by an exception does not write its end, and
its context gives the export up. A file is written under a temporary name
beside it and renamed only at a successful End, so the file's name holds
either a whole export or whatever it held before; a command sees its input
end without the block's end.
"""

import contextlib as _contextlib
import warnings as _warnings


def _built_for():
    """The Python versions the extension beside this file was built for,
    from its file names (_quastor.cpython-311-....so: 3.11)."""
    import os
    import re
    folder = os.path.dirname(os.path.abspath(__file__))
    found = (re.match(r"_quastor\.cpython-(\d)(\d+)", name) for name in os.listdir(folder))
    return sorted({f"{m.group(1)}.{m.group(2)}" for m in found if m})


try:
    from quastor import _quastor
except ImportError as _error:
    import sys as _sys
    _versions = _built_for()
    _running = f"{_sys.version_info[0]}.{_sys.version_info[1]}"
    if _versions and _running not in _versions:
        raise ImportError(
            f"quastor was built for Python {' and '.join(_versions)}, not for this Python "
            f"{_running} ({_sys.executable}): run it with python{_versions[0]}, or build it for "
            f"this interpreter (cmake -DPython3_EXECUTABLE={_sys.executable})") from None
    raise
from quastor._quastor import *  # noqa: F401,F403 the constants, handles and standard functions
from quastor._quastor import RiError, __version__  # noqa: F401

_unset = object()


class Ri(_quastor.Ri):
    """One RIB context, and the block statements as context managers.

    Ri() opens nothing; Ri(name) begins at once on name (None for Python's
    sys.stdout), as Begin(name, binary, gzip) does. "with Ri(...) as ri:"
    begins on sys.stdout if nothing is open yet, and ends the context when
    the block ends normally; left by an exception, it gives the export up.
    """

    def __init__(self, name=_unset, binary=None, gzip=None):
        super().__init__()
        self._binary = binary
        self._gzip = gzip
        self._cut_short = None
        if name is not _unset:
            self.Begin(name, binary, gzip)

    def Begin(self, name=None, binary=None, gzip=None):
        super().Begin(name, binary, gzip)
        self._cut_short = None

    Begin.__doc__ = _quastor.Ri.Begin.__doc__

    def End(self):
        """Writes the final newline, closes the destination (waiting for a command, renaming a
        file written under a temporary name into place) and raises RiError when the output did
        not reach it whole. After a block was left by an exception, gives the export up instead
        and raises RiError."""
        # A block left by an exception wrote no end: the export is given up
        # rather than finished as if it were whole.
        if self._cut_short is not None and self.open:
            block, self._cut_short = self._cut_short, None
            self._abandon()
            raise RiError(f"End: the export was cut short by an exception that left a {block} "
                          "block; nothing was finished under the destination's name")
        super().End()

    def __enter__(self):
        if not self.open:
            self.Begin(None, self._binary, self._gzip)
        return self

    def __exit__(self, kind, error, trace):
        if not self.open:
            return False
        if error is None:
            self.End()
        else:
            # The block's own exception says more than a second one would.
            self._abandon()
        return False

    @_contextlib.contextmanager
    def _block(self, name, begin, end, result=None):
        begin()
        try:
            yield result
        except BaseException:
            if self._cut_short is None:
                self._cut_short = name
            raise
        end()

    def World(self):
        """with ri.World(): writes WorldBegin, and WorldEnd when the block ends normally."""
        return self._block("World", self.WorldBegin, self.WorldEnd, self)

    def Frame(self, frame):
        """with ri.Frame(n): writes FrameBegin n, and FrameEnd when the block ends normally."""
        return self._block("Frame", lambda: self.FrameBegin(frame), self.FrameEnd, self)

    def Attribute(self, *args, **kwargs):
        """with ri.Attribute(): writes AttributeBegin, and AttributeEnd when the block ends normally.

        With arguments, writes an Attribute statement instead:
        ri.Attribute(name, params).
        """
        if args or kwargs:
            return super().Attribute(*args, **kwargs)
        return self._block("Attribute", self.AttributeBegin, self.AttributeEnd, self)

    def Transform(self, *args, **kwargs):
        """with ri.Transform(): writes TransformBegin, and TransformEnd when the block ends normally.

        With a matrix, writes a Transform statement instead: ri.Transform(matrix).
        """
        if args or kwargs:
            return super().Transform(*args, **kwargs)
        return self._block("Transform", self.TransformBegin, self.TransformEnd, self)

    def Motion(self, *times):
        """with ri.Motion(0, 1): writes MotionBegin with the times, and MotionEnd when the block ends normally."""
        return self._block("Motion", lambda: self.MotionBegin(*times), self.MotionEnd, self)

    def Solid(self, operation):
        """with ri.Solid(op): writes SolidBegin op, and SolidEnd when the block ends normally."""
        return self._block("Solid", lambda: self.SolidBegin(operation), self.SolidEnd, self)

    def Object(self, handle=None):
        """with ri.Object() as handle: writes ObjectBegin, gives its handle, and ObjectEnd when the block ends normally.

        ri.Object("tree") names the object "tree", as ObjectBegin(handle="tree") does.
        """
        handle = self.ObjectBegin(handle)
        return self._block("Object", lambda: None, self.ObjectEnd, handle)

    def Archive(self, name, params=None):
        """with ri.Archive(name) as name: writes ArchiveBegin, gives the archive's name (for ReadArchive), and ArchiveEnd when the block ends normally."""
        archive = self.ArchiveBegin(name, params)
        return self._block("Archive", lambda: None, self.ArchiveEnd, archive)

    def If(self, expression, params=None):
        """with ri.If(expression): writes IfBegin, and IfEnd when the block ends normally; ElseIf and Else go inside."""
        return self._block("If", lambda: self.IfBegin(expression, params), self.IfEnd, self)

    def Resource(self, *args, **kwargs):
        """with ri.Resource(): writes ResourceBegin, and ResourceEnd when the block ends normally.

        With arguments, writes a Resource statement instead:
        ri.Resource(handle, type, params).
        """
        if args or kwargs:
            return super().Resource(*args, **kwargs)
        return self._block("Resource", self.ResourceBegin, self.ResourceEnd, self)

    def Edit(self, name, params=None):
        """with ri.Edit(name): writes EditBegin, and EditEnd when the block ends normally."""
        return self._block("Edit", lambda: self.EditBegin(name, params), self.EditEnd, self)

    def EditWorld(self, name, params=None):
        """with ri.EditWorld(name): writes EditWorldBegin, and EditWorldEnd when the block ends normally."""
        return self._block("EditWorld", lambda: self.EditWorldBegin(name, params),
                           self.EditWorldEnd, self)

    def EditAttribute(self, name):
        """with ri.EditAttribute(name): writes EditAttributeBegin, and EditAttributeEnd when the block ends normally."""
        return self._block("EditAttribute", lambda: self.EditAttributeBegin(name),
                           self.EditAttributeEnd, self)


class RibWarning(UserWarning):
    """A message of the RIB parser about its input (a malformed or unknown
    request), naming the input and the line or byte offset."""


class RibError(ValueError):
    """Raised by read(..., strict=True) for a stream that held errors:
    errors is their count, messages the parser's messages."""

    def __init__(self, errors, messages):
        super().__init__(f"read: {errors} error{'s' if errors != 1 else ''} in the stream" +
                         "".join("\n" + message for message in messages))
        self.errors = errors
        self.messages = messages


def read(source, target, *, strict=False):
    """Reads RIB and writes it into target, an Ri object with its context
    open, as "quastor-rib convert" writes it: every request in target's
    encoding, comments kept, the input's own header left out. A Filter as
    target has the requests its class overrides pass through its methods;
    any other object gets a call of its method of the request's name, with
    the arguments the Ri method takes, for every request it has one for.

    source is a path (str or os.PathLike), bytes, or a binary file object;
    ASCII, binary or gzip-compressed RIB. Returns the number of errors in
    the stream; each parser message is a RibWarning, or, with strict=True,
    a stream with errors raises RibError (after what was read is written).
    """
    if isinstance(target, Filter):
        errors, messages = _quastor._read(source, target._writing_ri(), target,
                                          target._overridden())
    elif isinstance(target, _quastor.Ri):
        errors, messages = _quastor._read(source, target)
    else:
        # Any other object gets the requests it has methods for, as a
        # Filter's methods get them; the rest are left out. A context on
        # the null device keeps the declarations and bases it reads by.
        import os
        requests = [name for name in Filter.OVERRIDABLE + ("UnknownRequest",)
                    if callable(getattr(target, name, None))]
        if not requests:
            raise TypeError("read: the target is a quastor.Ri object with its context open, a "
                            "quastor.Filter, or an object with methods named as the requests, "
                            "not " + type(target).__name__)
        keeper = Ri(os.devnull)
        try:
            errors, messages = _quastor._read(source, keeper, target, requests)
        finally:
            keeper._abandon()
    if strict and errors:
        raise RibError(errors, messages)
    for message in messages:
        _warnings.warn(message, RibWarning, stacklevel=2)
    return errors


class Token(str):
    """A parameter name as a Filter's method gets it: the text the stream
    gave ("Ka", or "uniform float Ka" inline), which the Ri methods write
    as it is, and its declaration ("uniform float")."""

    def __new__(cls, text, declaration):
        token = super().__new__(cls, text)
        token.declaration = declaration
        return token


class Filter:
    """A filter of the RIB quastor.read reads: every request goes on to
    target (an Ri object, or another Filter, with its context open) as it
    was read, except those a subclass overrides, which reach its method
    with the arguments the Ri method takes. Parameter lists come as dicts
    whose keys are Tokens, which carry their declaration (key.declaration:
    "uniform float"), values as numpy arrays (or lists of str) of their
    own, which the method may keep. An exception a method raises is raised
    by read once the stream is read (the rest written as read)::

        class NoSurfaces(quastor.Filter):
            def Surface(self, name, params):
                pass                      # dropped
            def Color(self, color):
                self.target.Color(color * 0.5)

        with quastor.Ri("out.rib") as ri:
            quastor.read("in.rib", NoSurfaces(ri))

    The requests that can be overridden are those of OVERRIDABLE; the rest
    are written at the speed of a conversion, without Python. The handle
    the stream wrote reaches ObjectBegin as its handle (a str or an int),
    and LightSource and AreaLightSource in their parameter list as the
    "string __handleid" or "int __handleid" pair: passed on to the target,
    either writes the stream's handle again. A request the
    writer has no operation for (a later RI request) is written as read,
    or, when the subclass defines UnknownRequest(self, name, arguments),
    reaches that method instead, which may write it with write_request.
    """

    OVERRIDABLE = tuple(_quastor._overridable)

    def __init__(self, target):
        self.target = target

    def __getattr__(self, name):
        # The requests a subclass does not override, when its own methods
        # call them on self: the target's.
        return getattr(self.target, name)

    def write_request(self, name, arguments):
        """Writes a request of the name with the arguments (as UnknownRequest
        gets them: int, float, str, arrays of numbers, lists of str) as the
        stream would have it."""
        _quastor._write_request(self._writing_ri(), name, arguments)

    def _writing_ri(self):
        target = self.target
        while isinstance(target, Filter):
            target = target.target
        if not isinstance(target, _quastor.Ri):
            raise TypeError("read: a Filter's target is a quastor.Ri object or another Filter, "
                            "not " + type(target).__name__)
        return target

    def _overridden(self):
        requests = {name for name in dir(_quastor.Ri) if name[:1].isupper()} | {"UnknownRequest"}
        defined = set()
        for kind in type(self).__mro__:
            if kind in (Filter, object):
                break
            defined.update(name for name in vars(kind) if name in requests)
        beyond = sorted(defined - set(self.OVERRIDABLE) - {"UnknownRequest"})
        if beyond:
            raise TypeError(f"read: {type(self).__name__} overrides {', '.join(beyond)}; a Filter "
                            f"can override {', '.join(self.OVERRIDABLE)}")
        if isinstance(self.target, Filter):
            raise TypeError("read: a Filter reads into an Ri object; chain filters by calling "
                            "the next one's methods from your own")
        return sorted(defined)
