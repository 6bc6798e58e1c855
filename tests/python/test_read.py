"""quastor.read: RIB from any source a Python user has, into an Ri object,
written as "quastor-rib convert" writes it; the stream's errors as warnings,
or raised."""

import gzip
import io
import os
import pathlib
import subprocess
import warnings

import pytest

import quastor
from conftest import HEADER, program

FIXTURE = os.path.join(os.path.dirname(__file__), "block_scene.rib")

# (kind, the source read from the fixture's bytes and path).
SOURCES = {
    "str path": lambda data, path: str(path),
    "pathlib.Path": lambda data, path: pathlib.Path(path),
    "bytes": lambda data, path: data,
    "bytearray": lambda data, path: bytearray(data),
    "memoryview": lambda data, path: memoryview(data),
    "binary file object": lambda data, path: open(path, "rb"),
    "BytesIO": lambda data, path: io.BytesIO(data),
    "gzip bytes": lambda data, path: gzip.compress(data),
}


def converted(arguments):
    """What quastor-rib convert writes for its arguments."""
    return subprocess.run([program("QUASTOR_RIBTOOL"), "convert"] + arguments,
                          capture_output=True, check=True).stdout


@pytest.mark.parametrize("binary", [False, True], ids=["ascii", "binary"])
@pytest.mark.parametrize("kind", SOURCES)
def test_read_writes_what_convert_writes(kind, binary, tmp_path):
    data = open(FIXTURE, "rb").read()
    expected = converted((["--binary"] if binary else []) + [FIXTURE])
    output = io.BytesIO()
    ri = quastor.Ri(output, binary=binary)
    assert quastor.read(SOURCES[kind](data, FIXTURE), ri) == 0
    ri.End()
    assert output.getvalue() == expected


def test_binary_rib_reads_back_as_the_ascii_it_came_from(tmp_path):
    binary = tmp_path / "binary.rib"
    ri = quastor.Ri(binary, binary=True)
    quastor.read(FIXTURE, ri)
    ri.End()
    output = io.BytesIO()
    ri = quastor.Ri(output)
    quastor.read(binary, ri)
    ri.End()
    assert output.getvalue() == converted([FIXTURE])


BROKEN = (b"##RenderMan RIB-Structure 1.0\nversion 3.03\nWorldBegin\n"
          b'Sphere 1 -1 1 360 "Cs" [1 0 0]\nSurface 3\nWorldEnd\n')
MESSAGES = ['<bytes>:4: Sphere: parameter "Cs" needs 12 values, not 3',
            "<bytes>:5: Surface: argument 1 must be a string, not an integer"]


def test_the_stream_s_errors_are_warnings_and_counted():
    output = io.BytesIO()
    ri = quastor.Ri(output)
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        assert quastor.read(BROKEN, ri) == 2
    assert [(w.category, str(w.message)) for w in caught] == [
        (quastor.RibWarning, message) for message in MESSAGES]
    ri.End()
    assert output.getvalue() == HEADER + b"WorldBegin\nWorldEnd\n\n"


def test_strict_reading_raises_after_writing_what_was_read():
    output = io.BytesIO()
    ri = quastor.Ri(output)
    with pytest.raises(quastor.RibError) as raised:
        quastor.read(BROKEN, ri, strict=True)
    assert (raised.value.errors, raised.value.messages) == (2, MESSAGES)
    assert str(raised.value) == "read: 2 errors in the stream\n" + "\n".join(MESSAGES)
    assert isinstance(raised.value, ValueError)
    ri.End()
    assert output.getvalue() == HEADER + b"WorldBegin\nWorldEnd\n\n"


def test_an_empty_source_writes_nothing():
    output = io.BytesIO()
    ri = quastor.Ri(output)
    assert quastor.read(b"", ri) == 0
    ri.End()
    assert output.getvalue() == HEADER + b"\n"


WRONG = [
    (lambda ri: quastor.read(FIXTURE, object()), TypeError,
     "read: the target is a quastor.Ri object with its context open, a quastor.Filter, or an "
     "object with methods named as the requests, not object"),
    (lambda ri: quastor.read(3, ri), TypeError,
     "read: the source is a path (str, os.PathLike), bytes or a binary file object, not int"),
    (lambda ri: quastor.read(io.StringIO("WorldBegin\n"), ri), TypeError,
     "read: the file object gave str, not bytes: open it in binary mode"),
    (lambda ri: quastor.read("/no/such.rib", ri), quastor.RiError,
     'read: cannot open "/no/such.rib": No such file or directory'),
    (lambda ri: quastor.read(FIXTURE, quastor.Ri()), quastor.RiError,
     "read: no context: Begin was not called, or End was"),
]


@pytest.mark.parametrize("call, exception, message", WRONG, ids=[m for _, _, m in WRONG])
def test_a_wrong_source_or_target_is_named_and_nothing_is_written(call, exception, message):
    output = io.BytesIO()
    ri = quastor.Ri(output)
    with pytest.raises(exception) as raised:
        call(ri)
    assert str(raised.value) == message
    ri.End()
    assert output.getvalue() == HEADER + b"\n"


SHADED = (b'WorldBegin\nDeclare "tint" "uniform color"\nColor [1 1 1]\n'
          b'Surface "plastic" "Ka" [0.5] "tint" [1 0 0] "uniform string[2] maps" ["a" "b"] '
          b'"uniform integer n" [3]\nSphere 1 -1 1 360\n# a comment\nWorldEnd\n')


class Keeping(quastor.Filter):
    """Keeps what its methods were given, and writes it on unchanged."""

    def __init__(self, target):
        super().__init__(target)
        self.given = []

    def Surface(self, name, params):
        self.given.append((name, params))
        self.target.Surface(name, params)

    def Color(self, color):
        self.given.append(color)
        self.target.Color(color)


@pytest.mark.parametrize("binary", [False, True], ids=["ascii", "binary"])
def test_a_filter_that_changes_nothing_writes_what_convert_writes(binary, tmp_path):
    source = tmp_path / "shaded.rib"
    source.write_bytes(SHADED)
    output = io.BytesIO()
    ri = quastor.Ri(output, binary=binary)
    assert quastor.read(source, Keeping(ri)) == 0
    ri.End()
    assert output.getvalue() == converted((["--binary"] if binary else []) + [str(source)])


def test_a_filter_gets_declared_keys_and_values_of_its_own():
    output = io.BytesIO()
    ri = quastor.Ri(output)
    keeping = Keeping(ri)
    quastor.read(SHADED, keeping)
    ri.End()
    color, (name, params) = keeping.given
    assert color.tolist() == [1, 1, 1] and color.flags.owndata
    assert name == "plastic"
    assert {(key, key.declaration): value.tolist() if hasattr(value, "tolist") else value
            for key, value in params.items()} == {
        ("Ka", "uniform float"): [0.5], ("tint", "uniform color"): [1, 0, 0],
        ("uniform string[2] maps", "uniform string[2]"): ["a", "b"],
        ("uniform integer n", "uniform integer"): [3]}
    assert all(value.flags.owndata for value in params.values() if hasattr(value, "flags"))


def test_requests_a_filter_does_not_override_never_reach_python():
    looked_up = []

    class Counting(quastor.Filter):
        def __getattribute__(self, name):
            looked_up.append(name)
            return super().__getattribute__(name)

        def Surface(self, name, params):
            pass

    output = io.BytesIO()
    ri = quastor.Ri(output)
    quastor.read(SHADED + b"Sphere 2 -2 2 360\n" * 100, Counting(ri))
    ri.End()
    requests = {name for name in dir(quastor.Ri) if name[:1].isupper()}
    assert [name for name in looked_up if name in requests] == ["Surface"]
    assert output.getvalue().count(b"Sphere") == 101 and b"Surface" not in output.getvalue()


def test_an_exception_in_a_filter_method_comes_through_and_the_export_is_given_up(tmp_path):
    calls = []

    class Failing(quastor.Filter):
        def Color(self, color):
            calls.append(color)
            raise LookupError("no such colour")

    path = tmp_path / "filtered.rib"
    with pytest.raises(LookupError, match="no such colour"):
        with quastor.Ri(path) as ri:
            quastor.read(SHADED + b"Color [0 0 0]\n", Failing(ri))
    assert len(calls) == 1
    assert list(tmp_path.iterdir()) == []


def test_a_filter_overriding_what_it_cannot_is_told_which_it_can():
    class Geometric(quastor.Filter):
        def TransformPoints(self, *arguments):
            pass

    ri = quastor.Ri(io.BytesIO())
    with pytest.raises(TypeError) as raised:
        quastor.read(SHADED, Geometric(ri))
    assert str(raised.value) == ("read: Geometric overrides TransformPoints; a Filter can override " +
                                 ", ".join(quastor.Filter.OVERRIDABLE))
    ri.End()


LATER = (b'WorldBegin\nShadowCache "shadow" "create" ["a" "b"] 1 2.5 [1 2 3] [0.5 1]\n'
         b"Lookahead 7\nWorldEnd\n")


def test_unknown_requests_reach_a_method_of_their_own_which_may_write_them():
    seen = []

    class Later(quastor.Filter):
        def UnknownRequest(self, name, arguments):
            seen.append((name, [a.tolist() if hasattr(a, "tolist") else a for a in arguments]))
            if name == "ShadowCache":
                self.write_request(name, arguments)

    output = io.BytesIO()
    ri = quastor.Ri(output)
    assert quastor.read(LATER, Later(ri)) == 0
    ri.End()
    assert seen == [("ShadowCache", ["shadow", "create", ["a", "b"], 1, 2.5, [1, 2, 3], [0.5, 1]]),
                    ("Lookahead", [7])]
    plain = io.BytesIO()
    ri = quastor.Ri(plain)
    quastor.read(LATER.replace(b"Lookahead 7\n", b""), ri)
    ri.End()
    assert output.getvalue() == plain.getvalue()


def passing_on(name):
    def method(self, *arguments):
        return getattr(self.target, name)(*arguments)
    return method


# A filter that overrides every request it can, each passing its arguments
# on to the target's method: what reaches Python is what the Ri methods take.
Everything = type("Everything", (quastor.Filter,),
                  {name: passing_on(name) for name in quastor.Filter.OVERRIDABLE})

EVERY_KIND = (b'FrameBegin 2\nFormat 640 480 1\nScreenWindow -1 1 -1 1\nClipping 0.1 100\n'
              b'Projection "perspective" "fov" [40]\nQuantize "rgba" 255 0 255 0.5\n'
              b'Option "limits" "uniform integer gridsize" [16]\nWorldBegin\n'
              b'LightSource "pointlight" 1 "intensity" [2]\nAreaLightSource "arealight" 2\n'
              b'AttributeBegin\nIlluminate 1 0\nIlluminate 2 1\n'
              b'Matte 1\nSides 2\nOrientation "rh"\nShadingInterpolation "smooth"\n'
              b'TextureCoordinates 0 0 1 0 0 1 1 1\nAttribute "identifier" "name" ["a"]\n'
              b'TransformBegin\nTranslate 1 2 3\nRotate 90 0 0 1\nScale 2 2 2\n'
              b'Skew 45 0 1 0 1 0 0\nSphere 1 -1 1 360 "uniform float s" [0.5]\n'
              b'Cone 2 1 360 "Cs" [1 0 0 0 1 0 0 0 1 1 1 1]\nTorus 1 0.25 0 360 360\n'
              b'Disk 0 1 360\nTransformEnd\nSolidBegin "union"\nCylinder 1 0 1 360\n'
              b'Paraboloid 1 0 1 360\nSolidEnd\nBound [0 1 0 1 0 1]\nDetail [0 1 0 1 0 1]\n'
              b'ConcatTransform [1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1]\n'
              b'Transform [2 0 0 0 0 2 0 0 0 0 2 0 1 2 3 1]\nMotionBegin [0 0.5 1]\n'
              b'Translate 1 0 0\nTranslate 2 0 0\nTranslate 3 0 0\nMotionEnd\n'
              b'Polygon "P" [0 0 0 1 0 0 1 1 0] "Cs" [1 0 0 0 1 0 0 0 1]\n'
              b'GeneralPolygon [3 3] "P" [0 0 0 4 0 0 0 4 0 1 1 0 2 1 0 1 2 0]\n'
              b'PointsPolygons [3 3] [0 1 2 0 2 3] "P" [0 0 0 1 0 0 1 1 0 0 1 0] '
              b'"facevarying float s" [0 1 2 3 4 5]\n'
              b'PointsGeneralPolygons [2] [3 3] [0 1 2 3 4 5] "P" [0 0 0 4 0 0 0 4 0 1 1 0 2 1 0 1 2 0]\n'
              b'Points "P" [0 0 0 1 1 1] "constantwidth" [0.1]\n'
              b'Patch "bilinear" "P" [0 0 0 1 0 0 0 1 0 1 1 0]\n'
              b'PatchMesh "bilinear" 2 "nonperiodic" 2 "nonperiodic" "P" [0 0 0 1 0 0 0 1 0 1 1 0]\n'
              b'Curves "linear" [2 3] "nonperiodic" "P" [0 0 0 1 0 0 0 1 0 1 1 0 2 2 0] '
              b'"constantwidth" [0.1]\n'
              b'Basis "bezier" 3 "b-spline" 1\nBasis [1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1] 2 "power" 4\n'
              b'Hyperboloid 0 0 0 1 1 1 360 "Cs" [1 0 0 0 1 0 0 0 1 1 1 1]\n'
              b'TrimCurve [1] [2] [0 0 1 1 0 0 1 1] [0 0] [1 1] [2 2] [0 1 0 1] [0 0 1 1] [1 1 1 1]\n'
              b'NuPatch 2 2 [0 0 1 1] 0 1 2 2 [0 0 1 1] 0 1 "Pw" [0 0 0 1 1 0 0 1 0 1 0 1 1 1 0 1]\n'
              b'SubdivisionMesh "catmull-clark" [4] [0 1 2 3] ["crease" "interpolateboundary"] '
              b'[2 1 0 0] [0 1] [2.5] "P" [0 0 0 1 0 0 1 1 0 0 1 0]\n'
              b'Blobby 2 [1000 0 1000 1 0 2 0 1] [0.5 0.25] [] "Cs" [1 0 0 0 1 0]\n'
              b'ObjectBegin 1\nSphere 1 -1 1 360\nObjectEnd\nObjectInstance 1\n'
              b'PixelFilter "gaussian" 2 2\nPixelFilter "box" 1 1\nColorSamples [1 0 0] [1 0 0]\n'
              b'ErrorHandler "print"\nDeclare "foo" "uniform float[2]"\nSurface "x" "foo" [1 2]\n'
              b'Procedural "DelayedReadArchive" ["a.rib"] [0 1 0 1 0 1]\n'
              b'Procedural "RunProgram" ["run" "x"] [0 1 0 1 0 1]\n'
              b'ReadArchive "other.rib"\n'
              b'MakeTexture "a.tif" "a.tx" "periodic" "clamp" "gaussian" 2 2\n'
              b'MakeLatLongEnvironment "b.tif" "b.tx" "box" 1 1\nMakeShadow "s.z" "s.tx"\n'
              b'MakeCubeFaceEnvironment "px" "nx" "py" "ny" "pz" "nz" "c.tx" 90 "sinc" 3 3\n'
              b'AttributeEnd\nWorldEnd\nDisplay "out.tif" "file" "rgba" "uniform float gain" [2]\n'
              b'FrameEnd\n')


PATH_TRACING = os.path.join(os.path.dirname(__file__), "..", "ribtool", "path_tracing.rib")

# The requests of RIB after 3.2 that the path-tracing scene leaves out, and
# handles given by name and by number.
LATER_KINDS = (b'DisplayFilter "exposure_filter" "grade" "float gain" [2]\n'
               b'SampleFilter "clamp_filter" "clamp"\n'
               b'PixelSampleImager "background" "float gain" [2]\nVolumePixelSamples 2 4\n'
               b'Resource "tex" "attributes" "string operation" ["crate.rib"]\n'
               b'ResourceBegin\nResourceEnd\nEditBegin "lights" "int levels" [2]\nEditEnd\n'
               b'EditWorldBegin "scene.rib"\nEditWorldEnd\nEditAttributeBegin "crate"\n'
               b'EditAttributeEnd\nWorldBegin\nScopedCoordinateSystem "lamp"\n'
               b'System "touch ready"\nLightSource "spotlight" "key"\n'
               b'AreaLightSource "arealight" 7\nIlluminate "key" 0\nIlluminate 7 1\n'
               b'ObjectBegin "ball"\nShader "glow" "glowing" "reference float amount" ["n:r"]\n'
               b'Displace "bumps" "bumpy" "float[4] radii" [0.5 1 1.5 2]\nObjectEnd\n'
               b'ObjectBegin 7\nObjectEnd\nObjectInstance "ball"\nObjectInstance 7\n'
               b'IfBegin "$pass == 1"\nElseIf "$pass == 2" "int levels" [2]\nElse\nIfEnd\n'
               b'Procedural2 "DelayedReadArchive2" "SimpleBound" "string filename" ["a.rib"]\n'
               b'Procedural2 "DynamicLoad" "SimpleBound"\n'
               b'MakeBrickMap ["a.ptc" "b.ptc"] "cloud.bkm" "float maxerror" [0.25]\nWorldEnd\n')


def later_kinds():
    return open(PATH_TRACING, "rb").read() + LATER_KINDS


INPUTS = {
    "every kind": lambda: EVERY_KIND,
    "block scene": lambda: open(FIXTURE, "rb").read(),
    "later requests": later_kinds,
}


@pytest.mark.parametrize("binary", [False, True], ids=["ascii", "binary"])
@pytest.mark.parametrize("source", INPUTS)
def test_a_filter_passing_everything_on_writes_what_convert_writes(source, binary, tmp_path):
    path = tmp_path / "input.rib"
    path.write_bytes(INPUTS[source]())
    output = io.BytesIO()
    ri = quastor.Ri(output, binary=binary)
    assert quastor.read(path, Everything(ri), strict=True) == 0
    ri.End()
    assert output.getvalue() == converted((["--binary"] if binary else []) + [str(path)])


def plain(value):
    """A filter's argument as plain Python: arrays as lists, handles as
    (kind, name or number), Tokens as (text, declaration)."""
    if hasattr(value, "tolist"):
        return value.tolist()
    if isinstance(value, (quastor.LightHandle, quastor.ObjectHandle)):
        return (type(value).__name__, value.name if value.name is not None else value.number)
    if isinstance(value, dict):
        return {(key, key.declaration): plain(item) for key, item in value.items()}
    if isinstance(value, list):
        return [plain(item) for item in value]
    return value


# What the later requests' methods get: the arguments the Ri methods take.
LATER_ARGUMENTS = [
    ("Light", ["rect_light", "key", {("float[2] size", "uniform float[2]"): [2, 1]}]),
    ("Bxdf", ["layered_surface", "woodSurface",
              {("reference color baseColor", "uniform string"): ["woodTex:resultRGB"],
               ("reference float presence", "uniform string"): ["woodTex:resultA"],
               ("float roughness", "uniform float"): [pytest.approx(0.35)]}]),
    ("ArchiveBegin", ["floor", {}]),
    ("ObjectBegin", ["tree"]),
    ("ObjectInstance", [("ObjectHandle", "tree")]),
    ("ObjectInstance", [("ObjectHandle", "tree")]),
    ("Volume", ["box", [-1, 1, 0, 2, -1, 1], [2, 2, 2],
                {("varying float density", "varying float"): [pytest.approx(v / 10)
                                                              for v in range(8)]}]),
    ("Illuminate", [("LightHandle", "fill"), False]),
    ("HierarchicalSubdivisionMesh",
     ["catmull-clark", [4, 4], [0, 1, 4, 3, 1, 2, 5, 4], ["crease", "faceedit"],
      [2, 1, 0, 1, 0, 1], [1, 4, 0], [3], ["hole"],
      {("P", "vertex point"): [0, 0, 0, 1, 0, 0, 2, 0, 0, 0, 1, 0, 1, 1, 0, 2, 1, 0]}]),
    ("ObjectBegin", [7]),
    ("Procedural2", [quastor.Proc2DynamicLoad, quastor.SimpleBound, {}]),
    ("MakeBrickMap", [["a.ptc", "b.ptc"], "cloud.bkm",
                      {("float maxerror", "uniform float"): [0.25]}]),
]


def test_the_later_requests_reach_a_filter_s_methods_as_the_ri_methods_take_them(tmp_path):
    seen = []

    def recording(name):
        def method(self, *arguments):
            # A bxdf's first in each archive, a rect light: enough to see
            # every kind of argument.
            if (name != "Bxdf" or arguments[1] == "woodSurface") and (
                    name != "Light" or arguments[0] == "rect_light") and (
                    name != "Procedural2" or arguments[0] is quastor.Proc2DynamicLoad):
                seen.append((name, plain(list(arguments))))
            return getattr(self.target, name)(*arguments)
        return method

    names = {name for name, _ in LATER_ARGUMENTS}
    Recording = type("Recording", (quastor.Filter,), {name: recording(name) for name in names})
    output = io.BytesIO()
    ri = quastor.Ri(output)
    assert quastor.read(later_kinds(), Recording(ri), strict=True) == 0
    ri.End()
    expected = [("Illuminate", [("LightHandle", "key"), False]),
                ("Illuminate", [("LightHandle", 7), True]),
                ("ObjectBegin", ["ball"]), ("ObjectInstance", [("ObjectHandle", "ball")]),
                ("ObjectInstance", [("ObjectHandle", 7)])]
    assert sorted(seen, key=repr) == sorted(LATER_ARGUMENTS + expected, key=repr)
    path = tmp_path / "later.rib"
    path.write_bytes(later_kinds())
    assert output.getvalue() == converted([str(path)])


def test_a_filter_dropping_a_light_has_its_illuminate_written_of_no_light():
    class NoPointLights(quastor.Filter):
        def LightSource(self, name, params):
            if name != "pointlight":
                return self.target.LightSource(name, params)

    output = io.BytesIO()
    ri = quastor.Ri(output)
    quastor.read(b'LightSource "pointlight" 1\nLightSource "spotlight" 2\nIlluminate 2 0\n'
                 b"Illuminate 1 0\n", NoPointLights(ri))
    ri.End()
    # The spot light keeps the stream's handle, which rides in its list as
    # the "__handleid" pair; the dropped one has no number.
    assert output.getvalue() == HEADER + (b'LightSource "spotlight" 2\nIlluminate 2 0\n'
                                          b"Illuminate 0 0\n\n")


@pytest.mark.parametrize("call, name", [
    (lambda ri: ri.End(), "End"),
    (lambda ri: ri._abandon(), "End"),
    (lambda ri: ri.Begin("other.rib"), "Begin"),
])
def test_a_filter_cannot_end_or_begin_the_context_it_writes_into(call, name):
    raised = []

    class Ending(quastor.Filter):
        def WorldBegin(self):
            try:
                call(self.target)
            except quastor.RiError as error:
                raised.append(str(error))
            self.target.WorldBegin()

    output = io.BytesIO()
    ri = quastor.Ri(output)
    quastor.read(b"WorldBegin\nSphere 1 -1 1 360\nWorldEnd\n", Ending(ri))
    ri.End()
    assert raised == [f"{name}: quastor.read is writing into this Ri object through a Filter; "
                      "end it once read has returned"]
    assert output.getvalue() == HEADER + b"WorldBegin\nSphere 1 -1 1 360\nWorldEnd\n\n"


def test_any_object_with_methods_named_as_the_requests_gets_those_requests():
    class Listing:
        def __init__(self):
            self.calls = []

        def Sphere(self, *arguments):
            self.calls.append(("Sphere",) + arguments[:4] + (dict(arguments[4]),))

        def Translate(self, *arguments):
            self.calls.append(("Translate",) + arguments)

        def UnknownRequest(self, name, arguments):
            self.calls.append((name, arguments))

    listing = Listing()
    errors = quastor.read(b'WorldBegin\nDeclare "k" "uniform float"\nTranslate 1 2 3\n'
                          b'Sphere 1 -1 1 360 "k" [0.5]\nLater "x"\nWorldEnd\n', listing)
    assert errors == 0
    (translate, sphere, later) = listing.calls
    assert translate == ("Translate", 1.0, 2.0, 3.0)
    assert sphere[:5] == ("Sphere", 1.0, -1.0, 1.0, 360.0)
    assert [(key, key.declaration, value.tolist()) for key, value in sphere[5].items()] == [
        ("k", "uniform float", [0.5])]
    assert later == ("Later", ["x"])
