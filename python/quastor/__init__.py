"""Writes RIB, the RenderMan Interface Bytestream, from Python.

One Ri object is one context: Begin opens it on standard output, a file or a
pipe, every other method writes one RIB statement at once, End closes it.
Parameter lists are dicts from token (or inline declaration) to values::

    import quastor
    with quastor.Ri("scene.rib") as ri:
        ri.Projection(ri.PERSPECTIVE, {ri.FOV: 40})
        with ri.World():
            ri.Sphere(1, -1, 1, 360, {"constant color Cs": (1, 0, 0)})

Every value count is checked against its declaration and the primitive's
class counts before anything is written: a wrong count raises ValueError,
and a call without a context, End twice, a destination that cannot be
opened or a failed write raise RiError.
"""

import contextlib as _contextlib

from quastor import _quastor
from quastor._quastor import *  # noqa: F401,F403 the constants, handles and standard functions
from quastor._quastor import RiError

_unset = object()


class Ri(_quastor.Ri):
    """One RIB context, and the block statements as context managers.

    Ri() opens nothing; Ri(name) begins at once on name (None for standard
    output), as Begin(name, binary) does. "with Ri(...) as ri:" begins on
    standard output if nothing is open yet, and ends the context when the
    block is left.
    """

    def __init__(self, name=_unset, binary=None):
        super().__init__()
        self._binary = binary
        if name is not _unset:
            self.Begin(name, binary)

    def __enter__(self):
        if not self.open:
            self.Begin(None, self._binary)
        return self

    def __exit__(self, kind, error, trace):
        if not self.open:
            return False
        if error is None:
            self.End()
        else:
            # The block's own exception says more than a second one would.
            try:
                self.End()
            except RiError:
                pass
        return False

    @_contextlib.contextmanager
    def _block(self, begin, end, result=None):
        begin()
        try:
            yield result
        except BaseException:
            try:
                end()
            except RiError:
                pass
            raise
        end()

    def World(self):
        """with ri.World(): writes WorldBegin, and WorldEnd when the block is left."""
        return self._block(self.WorldBegin, self.WorldEnd, self)

    def Frame(self, frame):
        """with ri.Frame(n): writes FrameBegin n, and FrameEnd when the block is left."""
        return self._block(lambda: self.FrameBegin(frame), self.FrameEnd, self)

    def Attribute(self, *args, **kwargs):
        """with ri.Attribute(): writes AttributeBegin, and AttributeEnd when the block is left.

        With arguments, writes an Attribute statement instead:
        ri.Attribute(name, params).
        """
        if args or kwargs:
            return super().Attribute(*args, **kwargs)
        return self._block(self.AttributeBegin, self.AttributeEnd, self)

    def Transform(self, *args, **kwargs):
        """with ri.Transform(): writes TransformBegin, and TransformEnd when the block is left.

        With a matrix, writes a Transform statement instead: ri.Transform(matrix).
        """
        if args or kwargs:
            return super().Transform(*args, **kwargs)
        return self._block(self.TransformBegin, self.TransformEnd, self)

    def Motion(self, *times):
        """with ri.Motion(0, 1): writes MotionBegin with the times, and MotionEnd when the block is left."""
        return self._block(lambda: self.MotionBegin(*times), self.MotionEnd, self)

    def Solid(self, operation):
        """with ri.Solid(op): writes SolidBegin op, and SolidEnd when the block is left."""
        return self._block(lambda: self.SolidBegin(operation), self.SolidEnd, self)

    def Object(self):
        """with ri.Object() as handle: writes ObjectBegin, gives its handle, and ObjectEnd when the block is left."""
        handle = self.ObjectBegin()
        return self._block(lambda: None, self.ObjectEnd, handle)
