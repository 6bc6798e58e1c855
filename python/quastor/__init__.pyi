"""Type stubs of the quastor package: the Ri class, its block context
managers, the token constants and the standard functions."""

from typing import Any, Callable, ContextManager, Mapping, Optional, Sequence, Union, overload

# A number, or any sequence, nested sequence or buffer (array.array, numpy
# array) of numbers.
Values = Any
# A parameter list: token or inline declaration -> values (str values for
# string parameters).
ParamList = Optional[Mapping[str, Any]]
Filter = Optional[Callable[[float, float, float, float], float]]
Basis = Union[str, Values]

class RiError(Exception): ...

class LightHandle:
    @property
    def number(self) -> int: ...

class ObjectHandle:
    @property
    def number(self) -> int: ...

def GaussianFilter(x: float, y: float, xwidth: float, ywidth: float) -> float: ...
def BoxFilter(x: float, y: float, xwidth: float, ywidth: float) -> float: ...
def TriangleFilter(x: float, y: float, xwidth: float, ywidth: float) -> float: ...
def CatmullRomFilter(x: float, y: float, xwidth: float, ywidth: float) -> float: ...
def SincFilter(x: float, y: float, xwidth: float, ywidth: float) -> float: ...
def ErrorIgnore(code: int, severity: int, message: str) -> None: ...
def ErrorPrint(code: int, severity: int, message: str) -> None: ...
def ErrorAbort(code: int, severity: int, message: str) -> None: ...
def ProcDelayedReadArchive(data: Any, detail: float) -> None: ...
def ProcRunProgram(data: Any, detail: float) -> None: ...
def ProcDynamicLoad(data: Any, detail: float) -> None: ...

class Ri:
    def __init__(self, name: Optional[str] = ..., binary: Optional[bool] = None) -> None: ...
    def __enter__(self) -> "Ri": ...
    def __exit__(self, kind: Any, error: Any, trace: Any) -> bool: ...
    @property
    def open(self) -> bool: ...

    # Block statements as context managers.
    def World(self) -> ContextManager["Ri"]: ...
    def Frame(self, frame: int) -> ContextManager["Ri"]: ...
    @overload
    def Attribute(self) -> ContextManager["Ri"]: ...
    @overload
    def Attribute(self, name: str, params: ParamList = None) -> None: ...
    @overload
    def Transform(self) -> ContextManager["Ri"]: ...
    @overload
    def Transform(self, transform: Values) -> None: ...
    def Motion(self, *times: float) -> ContextManager["Ri"]: ...
    def Solid(self, operation: str) -> ContextManager["Ri"]: ...
    def Object(self) -> ContextManager[ObjectHandle]: ...

    # Contexts, frames and world.
    def Begin(self, name: Optional[str] = None, binary: Optional[bool] = None) -> None: ...
    def End(self) -> None: ...
    def FrameBegin(self, frame: int) -> None: ...
    def FrameEnd(self) -> None: ...
    def WorldBegin(self) -> None: ...
    def WorldEnd(self) -> None: ...

    # Options.
    def Format(self, xresolution: int, yresolution: int, pixelaspectratio: float) -> None: ...
    def FrameAspectRatio(self, frameaspectratio: float) -> None: ...
    def ScreenWindow(self, left: float, right: float, bottom: float, top: float) -> None: ...
    def CropWindow(self, xmin: float, xmax: float, ymin: float, ymax: float) -> None: ...
    def Projection(self, name: str, params: ParamList = None) -> None: ...
    def Clipping(self, hither: float, yon: float) -> None: ...
    def DepthOfField(self, fstop: float, focallength: float, focaldistance: float) -> None: ...
    def Shutter(self, opentime: float, closetime: float) -> None: ...
    def PixelVariance(self, variance: float) -> None: ...
    def PixelSamples(self, xsamples: float, ysamples: float) -> None: ...
    def PixelFilter(self, filter: Filter, xwidth: float, ywidth: float) -> None: ...
    def Exposure(self, gain: float, gamma: float) -> None: ...
    def Quantize(self, type: str, one: int, min: int, max: int, ditheramplitude: float) -> None: ...
    def Display(self, name: str, type: str, mode: str, params: ParamList = None) -> None: ...
    def Hider(self, name: str, params: ParamList = None) -> None: ...
    def ColorSamples(self, nRGB: Values, RGBn: Values) -> None: ...
    def RelativeDetail(self, relativedetail: float) -> None: ...
    def Option(self, name: str, params: ParamList = None) -> None: ...

    # Attributes.
    def AttributeBegin(self) -> None: ...
    def AttributeEnd(self) -> None: ...
    def Color(self, color: Values) -> None: ...
    def Opacity(self, color: Values) -> None: ...
    def TextureCoordinates(self, s1: float, t1: float, s2: float, t2: float, s3: float, t3: float,
                           s4: float, t4: float) -> None: ...
    def ShadingRate(self, size: float) -> None: ...
    def ShadingInterpolation(self, type: str) -> None: ...
    def Matte(self, onoff: bool) -> None: ...
    def Bound(self, bound: Values) -> None: ...
    def Detail(self, bound: Values) -> None: ...
    def DetailRange(self, minvisible: float, lowertransition: float, uppertransition: float,
                    maxvisible: float) -> None: ...
    def GeometricApproximation(self, type: str, value: float) -> None: ...
    def GeometricRepresentation(self, type: str) -> None: ...
    def Sides(self, sides: int) -> None: ...
    def Orientation(self, orientation: str) -> None: ...
    def ReverseOrientation(self) -> None: ...

    # Transforms and motion.
    def Identity(self) -> None: ...
    def ConcatTransform(self, transform: Values) -> None: ...
    def Perspective(self, fov: float) -> None: ...
    def Translate(self, dx: float, dy: float, dz: float) -> None: ...
    def Rotate(self, angle: float, dx: float, dy: float, dz: float) -> None: ...
    def Scale(self, sx: float, sy: float, sz: float) -> None: ...
    def Skew(self, angle: float, dx1: float, dy1: float, dz1: float, dx2: float, dy2: float,
             dz2: float) -> None: ...
    def CoordinateSystem(self, space: str) -> None: ...
    def CoordSysTransform(self, space: str) -> None: ...
    def TransformPoints(self, fromspace: str, tospace: str, points: Values) -> None: ...
    def TransformBegin(self) -> None: ...
    def TransformEnd(self) -> None: ...
    def MotionBegin(self, *times: Union[float, Values]) -> None: ...
    def MotionEnd(self) -> None: ...

    # Shaders and lights.
    def Surface(self, name: str, params: ParamList = None) -> None: ...
    def Displacement(self, name: str, params: ParamList = None) -> None: ...
    def Atmosphere(self, name: str, params: ParamList = None) -> None: ...
    def Interior(self, name: str, params: ParamList = None) -> None: ...
    def Exterior(self, name: str, params: ParamList = None) -> None: ...
    def Imager(self, name: str, params: ParamList = None) -> None: ...
    def LightSource(self, name: str, params: ParamList = None) -> LightHandle: ...
    def AreaLightSource(self, name: str, params: ParamList = None) -> LightHandle: ...
    def Illuminate(self, light: LightHandle, onoff: bool) -> None: ...

    # Quadrics and polygons.
    def Cone(self, height: float, radius: float, thetamax: float, params: ParamList = None) -> None: ...
    def Cylinder(self, radius: float, zmin: float, zmax: float, thetamax: float,
                 params: ParamList = None) -> None: ...
    def Disk(self, height: float, radius: float, thetamax: float, params: ParamList = None) -> None: ...
    def Hyperboloid(self, point1: Values, point2: Values, thetamax: float,
                    params: ParamList = None) -> None: ...
    def Paraboloid(self, rmax: float, zmin: float, zmax: float, thetamax: float,
                   params: ParamList = None) -> None: ...
    def Sphere(self, radius: float, zmin: float, zmax: float, thetamax: float,
               params: ParamList = None) -> None: ...
    def Torus(self, majorradius: float, minorradius: float, phimin: float, phimax: float,
              thetamax: float, params: ParamList = None) -> None: ...
    def Polygon(self, nvertices: int, params: ParamList = None) -> None: ...
    def GeneralPolygon(self, nvertices: Values, params: ParamList = None) -> None: ...
    def PointsPolygons(self, nvertices: Values, vertices: Values, params: ParamList = None) -> None: ...
    def PointsGeneralPolygons(self, nloops: Values, nvertices: Values, vertices: Values,
                              params: ParamList = None) -> None: ...

    # Bases, patches, NURBS and trims.
    def Basis(self, ubasis: Basis, ustep: int, vbasis: Basis, vstep: int) -> None: ...
    def Patch(self, type: str, params: ParamList = None) -> None: ...
    def PatchMesh(self, type: str, nu: int, uwrap: str, nv: int, vwrap: str,
                  params: ParamList = None) -> None: ...
    def TrimCurve(self, ncurves: Values, order: Values, knot: Values, min: Values, max: Values,
                  n: Values, u: Values, v: Values, w: Values) -> None: ...
    def NuPatch(self, nu: int, uorder: int, uknot: Values, umin: float, umax: float, nv: int,
                vorder: int, vknot: Values, vmin: float, vmax: float,
                params: ParamList = None) -> None: ...

    # Curves, points, subdivision meshes, blobbies.
    def Curves(self, type: str, nvertices: Values, wrap: str, params: ParamList = None) -> None: ...
    def Points(self, npoints: int, params: ParamList = None) -> None: ...
    def SubdivisionMesh(self, scheme: str, nvertices: Values, vertices: Values,
                        tags: Sequence[str] = (), nargs: Values = (), intargs: Values = (),
                        floatargs: Values = (), params: ParamList = None) -> None: ...
    def Blobby(self, nleaf: int, code: Values, flt: Values, str: Sequence[str],
               params: ParamList = None) -> None: ...

    # Procedurals, general geometry, solids and objects.
    def Procedural(self, data: Sequence[str], bound: Values, subdivfunc: Callable[..., Any],
                   freefunc: Optional[Callable[..., Any]] = None) -> None: ...
    def Geometry(self, type: str, params: ParamList = None) -> None: ...
    def SolidBegin(self, operation: str) -> None: ...
    def SolidEnd(self) -> None: ...
    def ObjectBegin(self) -> ObjectHandle: ...
    def ObjectEnd(self) -> None: ...
    def ObjectInstance(self, handle: ObjectHandle) -> None: ...

    # Texture maps.
    def MakeTexture(self, picturename: str, texturename: str, swrap: str, twrap: str,
                    filterfunc: Filter, swidth: float, twidth: float,
                    params: ParamList = None) -> None: ...
    def MakeLatLongEnvironment(self, picturename: str, texturename: str, filterfunc: Filter,
                               swidth: float, twidth: float, params: ParamList = None) -> None: ...
    def MakeCubeFaceEnvironment(self, px: str, nx: str, py: str, ny: str, pz: str, nz: str,
                                texturename: str, fov: float, filterfunc: Filter, swidth: float,
                                twidth: float, params: ParamList = None) -> None: ...
    def MakeShadow(self, picturename: str, texturename: str, params: ParamList = None) -> None: ...

    # Declarations, archives and errors.
    def Declare(self, name: str, declaration: str) -> str: ...
    def ArchiveRecord(self, type: str, format: str, *args: Any) -> None: ...
    def ReadArchive(self, name: str, callback: Optional[Callable[..., Any]] = None,
                    params: ParamList = None) -> None: ...
    def ErrorHandler(self, handler: Callable[[int, int, str], None]) -> None: ...

    # The standard functions, also as attributes of Ri.
    GaussianFilter = GaussianFilter
    BoxFilter = BoxFilter
    TriangleFilter = TriangleFilter
    CatmullRomFilter = CatmullRomFilter
    SincFilter = SincFilter
    ErrorIgnore = ErrorIgnore
    ErrorPrint = ErrorPrint
    ErrorAbort = ErrorAbort
    ProcDelayedReadArchive = ProcDelayedReadArchive
    ProcRunProgram = ProcRunProgram
    ProcDynamicLoad = ProcDynamicLoad

    # Constants, as on the module.
    NULL: None
    TRUE: bool
    FALSE: bool
    INFINITY: float
    EPSILON: float
    BEZIERBASIS: str
    BSPLINEBASIS: str
    CATMULLROMBASIS: str
    HERMITEBASIS: str
    POWERBASIS: str
    BEZIERSTEP: int
    BSPLINESTEP: int
    CATMULLROMSTEP: int
    HERMITESTEP: int
    POWERSTEP: int
    # The token constants, each holding its token's text: P is "P", PLASTIC "plastic".
    MATTE: str
    METAL: str
    PLASTIC: str
    PAINTEDPLASTIC: str
    SHINYMETAL: str
    BUMPY: str
    KA: str
    KD: str
    KS: str
    KR: str
    ROUGHNESS: str
    SPECULARCOLOR: str
    DEPTHCUE: str
    FOG: str
    MINDISTANCE: str
    MAXDISTANCE: str
    BACKGROUND: str
    DISTANCE: str
    TEXTURENAME: str
    AMPLITUDE: str
    AMBIENTLIGHT: str
    POINTLIGHT: str
    DISTANTLIGHT: str
    SPOTLIGHT: str
    INTENSITY: str
    LIGHTCOLOR: str
    FROM: str
    TO: str
    CONEANGLE: str
    CONEDELTAANGLE: str
    BEAMDISTRIBUTION: str
    MERGE: str
    HIDDEN: str
    PAINT: str
    FLATNESS: str
    INSIDE: str
    OUTSIDE: str
    LH: str
    RH: str
    PERIODIC: str
    NONPERIODIC: str
    CLAMP: str
    BLACK: str
    BILINEAR: str
    BICUBIC: str
    PRIMITIVE: str
    INTERSECTION: str
    UNION: str
    DIFFERENCE: str
    FRAMEBUFFER: str
    FILE: str
    RGB: str
    RGBA: str
    RGBZ: str
    RGBAZ: str
    A: str
    Z: str
    AZ: str
    PERSPECTIVE: str
    ORTHOGRAPHIC: str
    FOV: str
    ORIGIN: str
    RASTER: str
    SCREEN: str
    CAMERA: str
    WORLD: str
    OBJECT: str
    CURRENT: str
    NDC: str
    EYE: str
    SHADER: str
    P: str
    PZ: str
    PW: str
    N: str
    NP: str
    CS: str
    OS: str
    S: str
    T: str
    ST: str
    CONSTANT: str
    SMOOTH: str
    IGNORE: str
    PRINT: str
    ABORT: str
    HANDLER: str
    COMMENT: str
    STRUCTURE: str
    VERBATIM: str
    IDENTIFIER: str
    NAME: str
    LINEAR: str
    CUBIC: str
    WIDTH: str
    CONSTANTWIDTH: str
    HOLE: str
    CREASE: str
    CORNER: str
    INTERPOLATEBOUNDARY: str
    NONDIFFUSE: str
    NONSPECULAR: str
    BOX: str
    CATMULLROM: str
    SINC: str
    GAUSSIAN: str
    TRIANGLE: str
    FILTER: str
    SWIDTH: str
    TWIDTH: str
    FILL: str
    FIDELITY: str
    SAMPLES: str
    BLUR: str
    SBLUR: str
    TBLUR: str
    BIAS: str
    LERP: str
    GAPBIAS: str
    SOURCE: str
    GAPOPT: str
    REFBLUR: str
    SREFBLUR: str
    TREFBLUR: str
    IGNOREABOVE: str
    CATEGORY: str
    DOLLARW: str

# The same constants on the module.
NULL: None
TRUE: bool
FALSE: bool
INFINITY: float
EPSILON: float
BEZIERBASIS: str
BSPLINEBASIS: str
CATMULLROMBASIS: str
HERMITEBASIS: str
POWERBASIS: str
BEZIERSTEP: int
BSPLINESTEP: int
CATMULLROMSTEP: int
HERMITESTEP: int
POWERSTEP: int
MATTE: str
METAL: str
PLASTIC: str
PAINTEDPLASTIC: str
SHINYMETAL: str
BUMPY: str
KA: str
KD: str
KS: str
KR: str
ROUGHNESS: str
SPECULARCOLOR: str
DEPTHCUE: str
FOG: str
MINDISTANCE: str
MAXDISTANCE: str
BACKGROUND: str
DISTANCE: str
TEXTURENAME: str
AMPLITUDE: str
AMBIENTLIGHT: str
POINTLIGHT: str
DISTANTLIGHT: str
SPOTLIGHT: str
INTENSITY: str
LIGHTCOLOR: str
FROM: str
TO: str
CONEANGLE: str
CONEDELTAANGLE: str
BEAMDISTRIBUTION: str
MERGE: str
HIDDEN: str
PAINT: str
FLATNESS: str
INSIDE: str
OUTSIDE: str
LH: str
RH: str
PERIODIC: str
NONPERIODIC: str
CLAMP: str
BLACK: str
BILINEAR: str
BICUBIC: str
PRIMITIVE: str
INTERSECTION: str
UNION: str
DIFFERENCE: str
FRAMEBUFFER: str
FILE: str
RGB: str
RGBA: str
RGBZ: str
RGBAZ: str
A: str
Z: str
AZ: str
PERSPECTIVE: str
ORTHOGRAPHIC: str
FOV: str
ORIGIN: str
RASTER: str
SCREEN: str
CAMERA: str
WORLD: str
OBJECT: str
CURRENT: str
NDC: str
EYE: str
SHADER: str
P: str
PZ: str
PW: str
N: str
NP: str
CS: str
OS: str
S: str
T: str
ST: str
CONSTANT: str
SMOOTH: str
IGNORE: str
PRINT: str
ABORT: str
HANDLER: str
COMMENT: str
STRUCTURE: str
VERBATIM: str
IDENTIFIER: str
NAME: str
LINEAR: str
CUBIC: str
WIDTH: str
CONSTANTWIDTH: str
HOLE: str
CREASE: str
CORNER: str
INTERPOLATEBOUNDARY: str
NONDIFFUSE: str
NONSPECULAR: str
BOX: str
CATMULLROM: str
SINC: str
GAUSSIAN: str
TRIANGLE: str
FILTER: str
SWIDTH: str
TWIDTH: str
FILL: str
FIDELITY: str
SAMPLES: str
BLUR: str
SBLUR: str
TBLUR: str
BIAS: str
LERP: str
GAPBIAS: str
SOURCE: str
GAPOPT: str
REFBLUR: str
SREFBLUR: str
TREFBLUR: str
IGNOREABOVE: str
CATEGORY: str
DOLLARW: str
