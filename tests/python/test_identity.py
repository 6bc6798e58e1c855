"""Each scene makes through an Ri object the calls that the scene of the same
name in c_scenes.c makes through the C binding; both must write the same
bytes, in ASCII and in binary."""

import array
import os

import numpy as np
import pytest

import quastor


def blocks(ri):
    ri.FrameBegin(2)
    ri.WorldBegin()
    ri.AttributeBegin()
    ri.AttributeEnd()
    ri.TransformBegin()
    ri.TransformEnd()
    ri.SolidBegin("union")
    ri.SolidEnd()
    ri.MotionBegin(0, 0.5, 1)
    for x in (1, 2, 3):
        ri.Translate(x, 0, 0)
    ri.MotionEnd()
    ri.WorldEnd()
    ri.FrameEnd()


def blocks_as_context_managers(ri):
    with ri.Frame(2), ri.World():
        with ri.Attribute():
            pass
        with ri.Transform():
            pass
        with ri.Solid("union"):
            pass
        with ri.Motion([0, 0.5, 1]):
            for x in (1, 2, 3):
                ri.Translate(x, 0, 0)


def camera_options(ri):
    ri.Format(640, 480, 1)
    ri.FrameAspectRatio(1.333)
    ri.ScreenWindow(-1, 1, -0.75, 0.75)
    ri.CropWindow(0, 1, 0, 0.5)
    ri.Projection(ri.PERSPECTIVE, {ri.FOV: 45.5})
    ri.Clipping(0.1, 1000)
    ri.DepthOfField(8, 0.05, 10)
    ri.Shutter(0, 0.5)
    ri.PixelVariance(0.01)
    ri.PixelSamples(4, 4)
    ri.PixelFilter(quastor.CatmullRomFilter, 3, 3)
    ri.PixelFilter(ri.SincFilter, 4, 4)
    ri.PixelFilter(lambda x, y, xwidth, ywidth: 1.0, 1, 1)
    ri.Exposure(1, 2.2)
    ri.Quantize(ri.RGBA, 255, 0, 255, 0.5)
    ri.Display("out.tif", ri.FILE, ri.RGBA, {"origin": (10, 20)})
    ri.Hider(ri.HIDDEN, {"jitter": 1})
    ri.ColorSamples([1, 0, 0], [1, 0, 0])
    ri.RelativeDetail(0.5)
    ri.Option("limits", {"bucketsize": [16, 16], "gridsize": 256})
    ri.Option("user", {"uniform string name": "ball"})


def attributes(ri):
    ri.Color((1, 0, 0))
    ri.Opacity([0.5, 0.5, 0.5])
    ri.TextureCoordinates(0, 0, 1, 0, 0, 1, 1, 1)
    ri.ShadingRate(0.25)
    ri.ShadingInterpolation(ri.SMOOTH)
    ri.Matte(True)
    ri.Matte(False)
    box = (-1, 1, -2, 2, -3, 3)
    ri.Bound(box)
    ri.Detail(np.array(box, dtype=np.float64))
    ri.DetailRange(0, 1, 10, 20)
    ri.GeometricApproximation(ri.FLATNESS, 0.5)
    ri.GeometricRepresentation("points")
    ri.Sides(2)
    ri.Orientation(ri.RH)
    ri.ReverseOrientation()
    ri.Attribute(ri.IDENTIFIER, {ri.NAME: 'a "quoted"\nname'})
    ri.Attribute("user", {"uniform float[2] pair": (0.25, 0.75)})


def transforms(ri):
    m = [[1, 0, 0, 0], [0, 2, 0, 0], [0, 0, 3, 0], [4, 5, 6, 1]]
    ri.Identity()
    ri.ConcatTransform(m)
    ri.Transform(np.array(m, dtype=np.float32))
    ri.Perspective(30)
    ri.Translate(1, -2, 3.5)
    ri.Rotate(90, 0, 0, 1)
    ri.Scale(2, 2, 0.5)
    ri.Skew(45, 0, 1, 0, 1, 0, 0)
    ri.CoordinateSystem("lamp")
    ri.CoordSysTransform("lamp")
    assert ri.TransformPoints(ri.CURRENT, ri.WORLD, [(1, 2, 3)]) is None


def shaders(ri):
    ri.Surface(ri.PLASTIC, {ri.KA: 0.5, ri.KD: 0.75, ri.ROUGHNESS: 0.1,
                            ri.SPECULARCOLOR: (1, 1, 0.5)})
    ri.Surface(ri.PAINTEDPLASTIC, {ri.TEXTURENAME: "bricks.tx"})
    ri.Displacement(ri.BUMPY, {ri.AMPLITUDE: 2})
    ri.Atmosphere(ri.FOG, {ri.DISTANCE: 5})
    ri.Interior("water")
    ri.Exterior("smoke", {})
    ri.Imager(ri.BACKGROUND, {ri.BACKGROUND: (0, 0, 0.25)})
    point = ri.LightSource(ri.POINTLIGHT, {ri.INTENSITY: 10, ri.FROM: (0, 5, -5)})
    area = ri.AreaLightSource("arealight")
    assert (point.number, area.number) == (1, 2)
    ri.Illuminate(point, False)
    ri.Illuminate(area, True)


def quadrics(ri):
    ri.Cone(2, 1, 360)
    ri.Cylinder(1, -1, 1, 270, {ri.ST: [0, 0, 1, 0, 0, 1, 1, 1]})
    ri.Disk(0.5, 2, 180)
    ri.Hyperboloid((0, 0, -1), (1, 1, 1), 360)
    ri.Paraboloid(1, 0, 2, 360)
    ri.Sphere(1, -1, 1, 360, {ri.CS: [(1, 0, 0), (0, 1, 0), (0, 0, 1), (1, 1, 1)]})
    ri.Torus(2, 0.5, 0, 360, 360, {"constant float width": 0.5})


def polygons(ri):
    square = [(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0)]
    holed = [(0, 0, 0), (4, 0, 0), (4, 4, 0), (0, 4, 0), (1, 1, 0), (2, 1, 0), (1, 2, 0)]
    ri.Polygon(4, {ri.P: square, ri.N: [(0, 0, 1)] * 4})
    ri.GeneralPolygon([4, 3], {ri.P: holed})
    ri.PointsPolygons([3, 3], [0, 1, 2, 0, 2, 3],
                      {ri.P: square, "uniform color Cs": [(1, 0, 0), (0, 1, 0)]})
    # One st pair per face corner: six corners of two triangles.
    ri.PointsPolygons([3, 3], [0, 1, 2, 0, 2, 3],
                      {ri.P: square, "facevarying float[2] st": np.array(
                          [[0, 0], [1, 0], [1, 1], [0, 0], [1, 1], [0, 1]], np.float32)})
    ri.PointsGeneralPolygons([2], [4, 3], range(7), {ri.P: holed})


def patches(ri):
    bicubic = [(i % 7) * 0.5 for i in range(48)]
    identity = np.eye(4)
    ri.Basis(ri.BEZIERBASIS, ri.BEZIERSTEP, ri.BSPLINEBASIS, ri.BSPLINESTEP)
    ri.Basis(identity, 2, ri.CATMULLROMBASIS, ri.CATMULLROMSTEP)
    ri.Basis(quastor.HERMITEBASIS, quastor.HERMITESTEP, quastor.POWERBASIS, quastor.POWERSTEP)
    ri.Basis("bezier", 3, "bezier", 3)
    ri.Patch(ri.BILINEAR, {ri.P: [0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0]})
    ri.Patch(ri.BICUBIC, {ri.P: bicubic, ri.CS: [i % 2 for i in range(12)]})
    ri.PatchMesh(ri.BILINEAR, 3, ri.NONPERIODIC, 2, ri.NONPERIODIC, {ri.P: range(18)})
    ri.PatchMesh(ri.BICUBIC, 4, ri.NONPERIODIC, 4, ri.NONPERIODIC,
                 {ri.P: bicubic, ri.CS: [i % 2 for i in range(12)]})
    ri.TrimCurve([1], [3], [0, 0, 0, 1, 1, 1], [0], [1], [3], [0, 1, 0.5], [0, 0, 1], [1, 1, 1])
    knots = [0, 0, 0, 0, 1, 1, 1, 1]
    ri.NuPatch(4, 4, knots, 0, 1, 4, 4, knots, 0, 1, {ri.P: bicubic})
    ri.AttributeBegin()
    ri.Basis(ri.BSPLINEBASIS, 1, ri.BSPLINEBASIS, 1)
    ri.AttributeEnd()
    # The steps are 3 again: 1 x 1 segments of 5 x 4 points, 4 varying values.
    ri.PatchMesh(ri.BICUBIC, 5, ri.NONPERIODIC, 4, ri.NONPERIODIC,
                 {ri.PZ: range(20), "varying float t": [1, 2, 3, 4]})


def curves_points(ri):
    p = [0, 0, 0, 1, 0, 0, 2, 0, 0, 0, 1, 0, 1, 1, 0]
    widths = [0.1, 0.2, 0.3, 0.4, 0.5]
    ri.Curves(ri.LINEAR, [3, 2], ri.NONPERIODIC, {ri.P: p, ri.CONSTANTWIDTH: 0.1})
    ri.Curves(ri.LINEAR, [3, 2], ri.NONPERIODIC, {ri.P: p, "uniform color Cs": [1, 0, 0, 0, 1, 0]})
    ri.Basis(ri.BSPLINEBASIS, ri.BSPLINESTEP, ri.BSPLINEBASIS, ri.BSPLINESTEP)
    # Two segments of a b-spline: 3 varying values (the C scene passes 5).
    ri.Curves(ri.CUBIC, [5], ri.NONPERIODIC, {ri.P: p, ri.WIDTH: widths[:3]})
    ri.Points(5, {ri.P: p, ri.WIDTH: widths})


def subdivision(ri):
    p = [0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1]
    ri.SubdivisionMesh("catmull-clark", [4, 4], range(8), [ri.CREASE, ri.INTERPOLATEBOUNDARY],
                       [2, 1, 0, 0], [0, 1], [2.5], {ri.P: p, "uniform float id": [1, 2]})
    ri.SubdivisionMesh("loop", [4, 4], range(8), params={ri.P: p})


def blobbies(ri):
    code = [1001, 0, 1001, 16, 0, 2, 0, 1]
    flt = [1.0 if i % 5 == 0 else 0.0 for i in range(32)]
    ri.Blobby(2, code, flt, [])
    ri.Blobby(2, code, flt, [], {ri.CS: [(1, 0, 0), (0, 0, 1)]})


def objects(ri):
    bound = (-1, 1, -1, 1, 0, 5)
    with ri.Object() as ball:
        ri.Sphere(1, -1, 1, 360)
    cone = ri.ObjectBegin()
    ri.Cone(1, 1, 360)
    ri.ObjectEnd()
    assert (ball.number, cone.number) == (1, 2)
    ri.ObjectInstance(ball)
    ri.ObjectInstance(cone)
    ri.Procedural(["tree.rib"], bound, quastor.ProcDelayedReadArchive)
    ri.Procedural(("grow", "12"), bound, ri.ProcRunProgram, None)
    ri.Procedural(["forest.so", "oak"], bound, ri.ProcDynamicLoad)
    ri.Geometry("teapot", {"constant float radius": 2})


def textures(ri):
    ri.MakeTexture("brick.tif", "brick.tx", ri.PERIODIC, ri.CLAMP, ri.GaussianFilter, 2, 2,
                   {ri.FILL: 1})
    ri.MakeLatLongEnvironment("sky.tif", "sky.env", quastor.BoxFilter, 1, 1)
    ri.MakeCubeFaceEnvironment("px.tif", "nx.tif", "py.tif", "ny.tif", "pz.tif", "nz.tif",
                               "cube.env", 95, quastor.TriangleFilter, 2, 2)
    ri.MakeShadow("depth.z", "shadow.tx")


def declarations_archives(ri):
    assert ri.Declare("triple", "uniform float[3]") == "triple"
    ri.Declare("count", "integer")
    ri.Surface("custom", {"triple": (1, 2, 3), "count": 7})
    ri.ArchiveRecord(ri.COMMENT, "frame %d of %s", 3, "ten")
    ri.ArchiveRecord(ri.STRUCTURE, "Scene %s", "test")
    ri.ArchiveRecord(ri.COMMENT, "two\nlines")
    ri.ArchiveRecord(ri.VERBATIM, "Sphere 1 -1 1 360\n")
    ri.ReadArchive("teapot.rib")
    ri.ErrorHandler(quastor.ErrorPrint)
    ri.ErrorHandler(ri.ErrorIgnore)
    ri.ErrorHandler(quastor.ErrorAbort)


GRID = [(0, 0, 0), (1, 0, 0), (2, 0, 0), (0, 1, 0), (1, 1, 0), (2, 1, 0)]


def path_tracing_options(ri):
    ri.Integrator("path_tracer", "main", {"int maxPathLength": 6})
    ri.Display("beauty.exr", "openexr", "rgba")
    ri.DisplayChannel("varying color diffuse")
    ri.DisplayChannel("varying float z", {"string source": "rgba"})
    ri.Hider("raytrace", {"int maxsamples": 64})
    ri.Format(960, 540, 1)
    ri.Camera("fisheye", {"float fov": 50})
    ri.Projection("perspective", {"fov": 50})
    ri.Translate(0, -1, 6)


def path_tracing_lights(ri):
    ri.AttributeBegin()
    ri.Light("dome_light", "sky", {"string lightColorMap": "sky.tex", "float exposure": 0.5})
    ri.AttributeEnd()
    ri.AttributeBegin()
    ri.Translate(0, 4, 0)
    ri.Light("rect_light", "key", {"float[2] size": [2, 1]})
    ri.AttributeEnd()


def path_tracing_floor(ri):
    ri.Pattern("texture_lookup", "woodTex", {"string filename": "wood.tex"})
    ri.Bxdf("layered_surface", "woodSurface", {"reference color baseColor": "woodTex:resultRGB",
                                               "reference float presence": "woodTex:resultA",
                                               "float roughness": 0.35})
    ri.Patch("bilinear", {"P": GRID[:4]})


def path_tracing_tree(ri):
    ri.Bxdf("diffuse", "bark", {"color baseColor": (1, 0.9, 0.8),
                                "float[4] weights": np.array([0.1, 0.2, 0.3, 0.4])})
    ri.Sphere(0.5, -0.5, 0.5, 360)


def path_tracing_mesh(ri):
    ri.AttributeBegin()
    ri.HierarchicalSubdivisionMesh("catmull-clark", [4, 4], [0, 1, 4, 3, 1, 2, 5, 4],
                                   ["crease", "faceedit"], [2, 1, 0, 1, 0, 1], [1, 4, 0], [3],
                                   ["hole"], {"P": GRID})
    ri.AttributeEnd()


def path_tracing(ri):
    path_tracing_options(ri)
    ri.WorldBegin()
    path_tracing_lights(ri)
    floor = ri.ArchiveBegin("floor")
    assert floor == "floor"
    path_tracing_floor(ri)
    ri.ArchiveEnd()
    ri.AttributeBegin()
    ri.ReadArchive(floor)
    ri.Translate(0, 0, 2)
    ri.ReadArchive(floor)
    ri.AttributeEnd()
    tree = ri.ObjectBegin("tree")
    assert (tree.name, tree.number) == ("tree", None)
    path_tracing_tree(ri)
    ri.ObjectEnd()
    ri.AttributeBegin()
    ri.Translate(-2, 0, 0)
    ri.ObjectInstance(tree)
    ri.Translate(4, 0, 0)
    ri.ObjectInstance(tree)
    ri.AttributeEnd()
    ri.IfBegin("$user:preview == 0")
    ri.AttributeBegin()
    ri.Volume("box", (-1, 1, 0, 2, -1, 1), (2, 2, 2),
              {"varying float density": [0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7]})
    ri.AttributeEnd()
    ri.Else()
    ri.Illuminate(ri.Light("dome_light", "fill"), False)
    ri.IfEnd()
    path_tracing_mesh(ri)
    ri.WorldEnd()


def path_tracing_as_context_managers(ri):
    path_tracing_options(ri)
    with ri.World():
        path_tracing_lights(ri)
        with ri.Archive("floor") as floor:
            path_tracing_floor(ri)
        with ri.Attribute():
            ri.ReadArchive(floor)
            ri.Translate(0, 0, 2)
            ri.ReadArchive(floor)
        with ri.Object("tree") as tree:
            path_tracing_tree(ri)
        with ri.Attribute():
            ri.Translate(-2, 0, 0)
            ri.ObjectInstance(tree)
            ri.Translate(4, 0, 0)
            ri.ObjectInstance(tree)
        with ri.If("$user:preview == 0"):
            with ri.Attribute():
                ri.Volume("box", np.array([-1, 1, 0, 2, -1, 1]), np.array([2, 2, 2]),
                          {"varying float density": np.arange(8) / 10})
            ri.Else()
            fill = ri.Light("dome_light", "fill")
            assert (fill.name, fill.number) == ("fill", None)
            ri.Illuminate(fill, False)
        path_tracing_mesh(ri)


CORNERS = [(x, y, z) for z in (0, 1) for y in (0, 1) for x in (0, 1)]


def later_options(ri):
    ri.DisplayFilter("exposure_filter", "grade", {"float gain": 2})
    ri.SampleFilter("clamp_filter", "clamp")
    ri.PixelSampleImager("background", {"float gain": 2})
    ri.VolumePixelSamples(2, 4)
    ri.Resource("tex", "attributes", {"string operation": "crate.rib"})


def later_lights_and_objects(ri):
    ri.ScopedCoordinateSystem("lamp")
    ri.System("touch ready")
    key = ri.LightSource("spotlight", handle="key")
    area = ri.AreaLightSource("arealight")
    fill = ri.AreaLightSource("arealight", None, 7)
    assert (key.name, key.number, area.name, fill.number) == ("key", None, None, 7)
    ri.Illuminate(key, False)
    ri.Illuminate(area, True)
    ri.Illuminate(fill, True)
    return key


def later_geometry(ri):
    ri.Procedural2(quastor.Proc2DelayedReadArchive, quastor.SimpleBound,
                   {"string filename": "crate.rib", "float[6] bound": (-1, 1, -1, 1, -1, 1)})
    ri.Procedural2(ri.Proc2DynamicLoad, ri.SimpleBound)
    ri.MakeBrickMap(("a.ptc", "b.ptc"), "cloud.bkm", {"float maxerror": 0.25})


def later_volume(ri):
    ri.Volume("sphere", (0, 1, 0, 1, 0, 1), [2, 2, 2],
              {"vertex point P": CORNERS, "constant float density": 0.25})


def later_requests(ri):
    later_options(ri)
    ri.ResourceBegin()
    ri.ResourceEnd()
    ri.EditBegin("lights", {"int levels": 2})
    ri.EditEnd()
    ri.EditWorldBegin("scene.rib")
    ri.EditWorldEnd()
    ri.EditAttributeBegin("crate")
    ri.EditAttributeEnd()
    ri.WorldBegin()
    later_lights_and_objects(ri)
    ball = ri.ObjectBegin(handle="ball")
    ri.Shader("glow", "glowing", {"reference float amount": "noise:result"})
    ri.Displace("bumps", "bumpy", {"float[4] radii": (0.5, 1, 1.5, 2)})
    ri.ObjectEnd()
    seven = ri.ObjectBegin(7)
    ri.ObjectEnd()
    ri.ObjectInstance(ball)
    ri.ObjectInstance(seven)
    ri.IfBegin("$pass == 'beauty'")
    ri.ElseIf("$pass == 'shadow'", {"int levels": 2})
    later_volume(ri)
    ri.IfEnd()
    later_geometry(ri)
    ri.WorldEnd()


def later_requests_as_context_managers(ri):
    later_options(ri)
    with ri.Resource():
        pass
    with ri.Edit("lights", {"int levels": 2}):
        pass
    with ri.EditWorld("scene.rib"):
        pass
    with ri.EditAttribute("crate"):
        pass
    with ri.World():
        later_lights_and_objects(ri)
        with ri.Object("ball") as ball:
            ri.Shader("glow", "glowing", {"reference float amount": ["noise:result"]})
            ri.Displace("bumps", "bumpy", {"float[4] radii": np.array([0.5, 1, 1.5, 2])})
        with ri.Object(7) as seven:
            pass
        ri.ObjectInstance(ball)
        ri.ObjectInstance(seven)
        with ri.If("$pass == 'beauty'"):
            ri.ElseIf("$pass == 'shadow'", {"int levels": 2})
            later_volume(ri)
        later_geometry(ri)


SIDE = 10  # 363 floats of "P": binary arrays of more than 255 values


def grid():
    """The mesh of c_scenes.c's Mesh, as numpy arrays."""
    i = np.arange((SIDE + 1) ** 2)
    p = np.stack([(i % (SIDE + 1)) * 0.5, (i // (SIDE + 1)) * 0.25, i % 3], axis=1)
    st = np.stack([(i % (SIDE + 1)) / 16, (i // (SIDE + 1)) / 16], axis=1)
    corner = (np.arange(SIDE)[:, None] * (SIDE + 1) + np.arange(SIDE)[None, :]).ravel()
    verts = np.stack([corner, corner + 1, corner + SIDE + 2, corner + SIDE + 1], axis=1)
    return np.full(SIDE * SIDE, 4), verts, p, st


def mesh_arrays(convert):
    def scene(ri):
        nverts, verts, p, st = grid()
        ri.PointsPolygons(convert(nverts, "i"), convert(verts, "i"),
                          {ri.P: convert(p, "f"), ri.ST: convert(st, "f")})
    return scene


# How the mesh's arrays reach the writer: in place, converted, or read from
# Python objects.
MESH_FORMS = {
    "mesh float32 int32": lambda a, kind: a.astype(np.float32 if kind == "f" else np.int32),
    "mesh float64 int64": lambda a, kind: a.astype(np.float64 if kind == "f" else np.int64),
    "mesh strided": lambda a, kind: np.asfortranarray(
        a.astype(np.float32 if kind == "f" else np.int32)),
    "mesh uint16 indices": lambda a, kind: a.astype(np.float32 if kind == "f" else np.uint16),
    "mesh nested lists": lambda a, kind: a.tolist(),
    "mesh array.array": lambda a, kind: array.array(kind, a.ravel().tolist()),
    "mesh big-endian": lambda a, kind: a.astype(">f4" if kind == "f" else ">i4"),
}

# (C scene, Python scene): each pair writes the same bytes.
SCENE_PAIRS = [
    ("blocks", blocks),
    ("blocks", blocks_as_context_managers),
    ("camera_options", camera_options),
    ("attributes", attributes),
    ("transforms", transforms),
    ("shaders", shaders),
    ("quadrics", quadrics),
    ("polygons", polygons),
    ("patches", patches),
    ("curves_points", curves_points),
    ("subdivision", subdivision),
    ("blobbies", blobbies),
    ("objects", objects),
    ("textures", textures),
    ("declarations_archives", declarations_archives),
    ("path_tracing", path_tracing),
    ("path_tracing", path_tracing_as_context_managers),
    ("later_requests", later_requests),
    ("later_requests", later_requests_as_context_managers),
]
PAIRS = SCENE_PAIRS + [("mesh", mesh_arrays(convert)) for convert in MESH_FORMS.values()]

IDS = [f"{name}-{scene.__name__}" for name, scene in SCENE_PAIRS] + list(MESH_FORMS)


@pytest.mark.parametrize("binary", [False, True], ids=["ascii", "binary"])
@pytest.mark.parametrize("name, scene", PAIRS, ids=IDS)
def test_python_writes_the_bytes_of_c(name, scene, binary, python_rib, c_rib):
    expected = c_rib(name, binary)
    assert python_rib(scene, binary) == expected


def test_every_c_scene_has_a_python_twin(scene_names):
    assert sorted(scene_names) == sorted({name for name, _ in PAIRS})


def test_the_path_tracing_scene_is_the_example_s(python_rib):
    # c_scenes.c's path_tracing makes the calls of examples/path_tracing.c,
    # whose RIB the tool's tests pin: the Python scene writes those bytes.
    pinned = os.path.join(os.path.dirname(__file__), "..", "ribtool", "path_tracing.rib")
    assert python_rib(path_tracing) == open(pinned, "rb").read()


def test_handles_are_equal_by_kind_and_by_name_or_number():
    ri = quastor.Ri(os.devnull)
    named = ri.LightSource("spotlight", handle="key")
    numbered = ri.AreaLightSource("arealight")
    plugin = ri.Light("rect_light", "key")
    given = ri.LightSource("spotlight", None, 1)
    tree = ri.ObjectBegin("key")
    ri.ObjectEnd()
    assert (named, given) == (plugin, numbered)
    assert len({named, numbered, plugin, given}) == 2
    assert named != numbered and named != tree
    assert [repr(h) for h in (named, numbered, tree)] == [
        "LightHandle('key')", "LightHandle(1)", "ObjectHandle('key')"]
    ri.End()


def test_binary_floats_follow_the_encoding(python_rib):
    # Color's three floats are a binary array; the statement stays text.
    rib = python_rib(lambda ri: ri.Color((1, 0, 0)), binary=True)
    assert rib.endswith(b"Color \xc8\x03\x3f\x80\x00\x00" + bytes(8) + b"\n\n")
