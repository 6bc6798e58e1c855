"""Writes the quastor package's type stub from the built module.

Run by the build once the extension is linked: python3 make_stub.py OUTPUT,
with the built package first on sys.path. Every function and method is
taken from the module itself (the signature line pybind11 puts first in
each docstring, whose argument types are the names defined below), every
constant from its value; only the Python methods of the package (the block
context managers) are described here, by their own annotations.
"""

import inspect
import os
import re
import sys

# The source folder beside this script holds the package without its
# extension: the built one is imported.
sys.path = [p for p in sys.path
            if os.path.abspath(p or ".") != os.path.dirname(os.path.abspath(__file__))]

import quastor  # noqa: E402
from quastor import _quastor  # noqa: E402

HEAD = '''"""Type stubs of the quastor package, written from the module by the build."""

import os
from typing import (IO, Any, Callable, ContextManager, Mapping, Optional, Sequence, Union,
                    overload)

# A number, or any sequence, nested sequence or buffer (array.array, numpy
# array) of numbers.
Floats = Any
Integers = Any
Strings = Union[str, bytes, Sequence[Union[str, bytes]]]
# A parameter list: token or inline declaration -> values (str values for
# string parameters).
ParamList = Optional[Mapping[Union[str, bytes], Any]]
Filter = Optional[Callable[[float, float, float, float], float]]
BasisValue = Union[str, bytes, Floats]
ErrorHandlerFunction = Callable[[int, int, str], None]
ProceduralFunction = Callable[[Any, float], None]
# None (sys.stdout), a path, "|command", or an object with write().
Destination = Union[None, str, bytes, "os.PathLike[str]", "os.PathLike[bytes]", IO[Any]]

class RiError(OSError): ...

class LightHandle:
    @property
    def number(self) -> Optional[int]: ...
    @property
    def name(self) -> Optional[str]: ...
    def __eq__(self, other: object) -> bool: ...
    def __hash__(self) -> int: ...

class ObjectHandle:
    @property
    def number(self) -> Optional[int]: ...
    @property
    def name(self) -> Optional[str]: ...
    def __eq__(self, other: object) -> bool: ...
    def __hash__(self) -> int: ...

__version__: str

class RibWarning(UserWarning): ...

class RibError(ValueError):
    errors: int
    messages: list[str]
    def __init__(self, errors: int, messages: list[str]) -> None: ...

def read(source: Union[str, bytes, "os.PathLike[str]", IO[bytes]],
         target: Any, *, strict: bool = False) -> int: ...

class Token(str):
    declaration: str
    def __new__(cls, text: str, declaration: str) -> "Token": ...

class Filter:
    OVERRIDABLE: tuple[str, ...]
    target: Any
    def __init__(self, target: Union["Ri", "Filter"]) -> None: ...
    def __getattr__(self, name: str) -> Any: ...
    def write_request(self, name: str, arguments: Sequence[Any]) -> None: ...
'''

# The methods of the package's Ri class that the extension's Ri has not, or
# has with another meaning (with no arguments they are blocks).
PYTHON_METHODS = '''    def __init__(self, name: Destination = ..., binary: Optional[bool] = None,
                 gzip: Optional[bool] = None) -> None: ...
    def __enter__(self) -> "Ri": ...
    def __exit__(self, kind: Any, error: Any, trace: Any) -> bool: ...
    @property
    def open(self) -> bool: ...
    def World(self) -> ContextManager["Ri"]: ...
    def Frame(self, frame: int) -> ContextManager["Ri"]: ...
    @overload
    def Attribute(self) -> ContextManager["Ri"]: ...
    @overload
    def Attribute(self, name: str, params: ParamList = None) -> None: ...
    @overload
    def Transform(self) -> ContextManager["Ri"]: ...
    @overload
    def Transform(self, transform: Floats) -> None: ...
    def Motion(self, *times: float) -> ContextManager["Ri"]: ...
    def Solid(self, operation: str) -> ContextManager["Ri"]: ...
    def Object(self, handle: Optional[Union[int, str]] = None) -> ContextManager[ObjectHandle]: ...
    def Archive(self, name: str, params: ParamList = None) -> ContextManager[str]: ...
    def If(self, expression: str, params: ParamList = None) -> ContextManager["Ri"]: ...
    @overload
    def Resource(self) -> ContextManager["Ri"]: ...
    @overload
    def Resource(self, handle: str, type: str, params: ParamList = None) -> None: ...
    def Edit(self, name: str, params: ParamList = None) -> ContextManager["Ri"]: ...
    def EditWorld(self, name: str, params: ParamList = None) -> ContextManager["Ri"]: ...
    def EditAttribute(self, name: str) -> ContextManager["Ri"]: ...
'''
WRITTEN_HERE = {"__init__", "__enter__", "__exit__", "open", "World", "Frame", "Attribute",
                "Transform", "Motion", "Solid", "Object", "Archive", "If", "Resource", "Edit",
                "EditWorld", "EditAttribute"}


def split_arguments(text):
    """The arguments of a signature, split at the commas outside brackets."""
    parts, depth, current = [], 0, ""
    for character in text:
        if character in "[(":
            depth += 1
        elif character in "])":
            depth -= 1
        if character == "," and depth == 0:
            parts.append(current.strip())
            current = ""
        else:
            current += character
    if current.strip():
        parts.append(current.strip())
    return parts


def stub_of(function, method):
    """The stub line of a pybind11 function from its docstring's first line."""
    first = function.__doc__.splitlines()[0]
    match = re.fullmatch(r"(\w+)\((.*)\) -> (.+)", first)
    if match is None:
        raise SystemExit(f"make_stub: no signature in the docstring of {function!r}: {first}")
    name, arguments, result = match.groups()
    written = []
    for argument in split_arguments(arguments):
        if argument.startswith("self:"):
            written.append("self")
            continue
        if argument == "*args":
            written.append("*args: Any")
            continue
        argument = re.sub(r" = .*$", " = ...", argument)
        written.append(argument)
    line = f"def {name}({', '.join(written)}) -> {result}: ..."
    return line.replace("quastor._quastor.", "")


def constants(names):
    lines = []
    for name in names:
        value = getattr(quastor, name)
        lines.append(f"{name}: {'None' if value is None else type(value).__name__}")
    return lines


def main(output):
    module_functions = sorted(
        name for name in dir(_quastor)
        if not name.startswith("_") and inspect.isbuiltin(getattr(_quastor, name)))
    # (read, RibWarning and RibError are the package's own, in HEAD.)
    constant_names = [name for name in dir(_quastor)
                      if name.isupper() and not callable(getattr(_quastor, name))]
    lines = [HEAD]
    lines += [stub_of(getattr(_quastor, name), False) for name in module_functions]
    lines += ["", "class Ri:", PYTHON_METHODS.rstrip("\n")]
    for name in sorted(vars(_quastor.Ri)):
        attribute = getattr(_quastor.Ri, name)
        if name.startswith("_") or name in WRITTEN_HERE or name in constant_names:
            continue
        if name in module_functions:
            lines.append(f"    {name} = {name}")
        elif callable(attribute):
            lines.append("    " + stub_of(attribute, True))
    lines += ["    " + line for line in constants(constant_names)]
    lines += [""] + constants(constant_names)
    with open(output, "w") as stub:
        stub.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main(sys.argv[1])
