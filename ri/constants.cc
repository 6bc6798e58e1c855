// The binding's global data: the standard token variables and basis matrices.
#include "ri/ri.h"

extern "C" {

// Each starts as its literal text; the standard declarations point most of
// them at the interned copy when a context begins.
RtToken RI_MATTE = "matte";
RtToken RI_METAL = "metal";
RtToken RI_PLASTIC = "plastic";
RtToken RI_PAINTEDPLASTIC = "paintedplastic";
RtToken RI_SHINYMETAL = "shinymetal";
RtToken RI_BUMPY = "bumpy";
RtToken RI_KA = "Ka";
RtToken RI_KD = "Kd";
RtToken RI_KS = "Ks";
RtToken RI_KR = "Kr";
RtToken RI_ROUGHNESS = "roughness";
RtToken RI_SPECULARCOLOR = "specularcolor";
RtToken RI_DEPTHCUE = "depthcue";
RtToken RI_FOG = "fog";
RtToken RI_MINDISTANCE = "mindistance";
RtToken RI_MAXDISTANCE = "maxdistance";
RtToken RI_BACKGROUND = "background";
RtToken RI_DISTANCE = "distance";
RtToken RI_TEXTURENAME = "texturename";
RtToken RI_AMPLITUDE = "amplitude";
RtToken RI_AMBIENTLIGHT = "ambientlight";
RtToken RI_POINTLIGHT = "pointlight";
RtToken RI_DISTANTLIGHT = "distantlight";
RtToken RI_SPOTLIGHT = "spotlight";
RtToken RI_INTENSITY = "intensity";
RtToken RI_LIGHTCOLOR = "lightcolor";
RtToken RI_FROM = "from";
RtToken RI_TO = "to";
RtToken RI_CONEANGLE = "coneangle";
RtToken RI_CONEDELTAANGLE = "conedeltaangle";
RtToken RI_BEAMDISTRIBUTION = "beamdistribution";
RtToken RI_MERGE = "merge";
RtToken RI_HIDDEN = "hidden";
RtToken RI_PAINT = "paint";
RtToken RI_FLATNESS = "flatness";
RtToken RI_INSIDE = "inside";
RtToken RI_OUTSIDE = "outside";
RtToken RI_LH = "lh";
RtToken RI_RH = "rh";
RtToken RI_PERIODIC = "periodic";
RtToken RI_NONPERIODIC = "nonperiodic";
RtToken RI_CLAMP = "clamp";
RtToken RI_BLACK = "black";
RtToken RI_BILINEAR = "bilinear";
RtToken RI_BICUBIC = "bicubic";
RtToken RI_PRIMITIVE = "primitive";
RtToken RI_INTERSECTION = "intersection";
RtToken RI_UNION = "union";
RtToken RI_DIFFERENCE = "difference";
RtToken RI_FRAMEBUFFER = "framebuffer";
RtToken RI_FILE = "file";
RtToken RI_RGB = "rgb";
RtToken RI_RGBA = "rgba";
RtToken RI_RGBZ = "rgbz";
RtToken RI_RGBAZ = "rgbaz";
RtToken RI_A = "a";
RtToken RI_Z = "z";
RtToken RI_AZ = "az";
RtToken RI_PERSPECTIVE = "perspective";
RtToken RI_ORTHOGRAPHIC = "orthographic";
RtToken RI_FOV = "fov";
RtToken RI_ORIGIN = "origin";
RtToken RI_RASTER = "raster";
RtToken RI_SCREEN = "screen";
RtToken RI_CAMERA = "camera";
RtToken RI_WORLD = "world";
RtToken RI_OBJECT = "object";
RtToken RI_CURRENT = "current";
// This text is upper case, unlike the lower-case space names around it; a comparison by characters
// such as strcmp tells "NDC" from "ndc".
RtToken RI_NDC = "NDC";
RtToken RI_EYE = "eye";
RtToken RI_SHADER = "shader";
RtToken RI_P = "P";
RtToken RI_PZ = "Pz";
RtToken RI_PW = "Pw";
RtToken RI_N = "N";
RtToken RI_NP = "Np";
RtToken RI_CS = "Cs";
RtToken RI_OS = "Os";
RtToken RI_S = "s";
RtToken RI_T = "t";
RtToken RI_ST = "st";
RtToken RI_CONSTANT = "constant";
RtToken RI_SMOOTH = "smooth";
RtToken RI_IGNORE = "ignore";
RtToken RI_PRINT = "print";
RtToken RI_ABORT = "abort";
RtToken RI_HANDLER = "handler";
RtToken RI_COMMENT = "comment";
RtToken RI_STRUCTURE = "structure";
RtToken RI_VERBATIM = "verbatim";
RtToken RI_IDENTIFIER = "identifier";
RtToken RI_NAME = "name";
RtToken RI_LINEAR = "linear";
RtToken RI_CUBIC = "cubic";
RtToken RI_WIDTH = "width";
RtToken RI_CONSTANTWIDTH = "constantwidth";
RtToken RI_HOLE = "hole";
RtToken RI_CREASE = "crease";
RtToken RI_CORNER = "corner";
RtToken RI_INTERPOLATEBOUNDARY = "interpolateboundary";
// The text is not just the variable's name in lower case: it starts with two underscores, as do
// the next token and RI_CATEGORY. A string typed by hand must include them to match.
RtToken RI_NONDIFFUSE = "__nondiffuse";
RtToken RI_NONSPECULAR = "__nonspecular";
RtToken RI_BOX = "box";
// The hyphen belongs to the text; a C++ identifier can't hold one, so the variable's name drops
// it.
RtToken RI_CATMULLROM = "catmull-rom";
RtToken RI_SINC = "sinc";
RtToken RI_GAUSSIAN = "gaussian";
RtToken RI_TRIANGLE = "triangle";
RtToken RI_FILTER = "filter";
RtToken RI_SWIDTH = "swidth";
RtToken RI_TWIDTH = "twidth";
RtToken RI_FILL = "fill";
RtToken RI_FIDELITY = "fidelity";
RtToken RI_SAMPLES = "samples";
RtToken RI_BLUR = "blur";
RtToken RI_SBLUR = "sblur";
RtToken RI_TBLUR = "tblur";
RtToken RI_BIAS = "bias";
RtToken RI_LERP = "lerp";
RtToken RI_GAPBIAS = "gapbias";
RtToken RI_SOURCE = "source";
RtToken RI_GAPOPT = "gapopt";
RtToken RI_REFBLUR = "refblur";
RtToken RI_SREFBLUR = "srefblur";
RtToken RI_TREFBLUR = "trefblur";
RtToken RI_IGNOREABOVE = "ignoreabove";
RtToken RI_CATEGORY = "__category";
RtToken RI_DOLLARW = "_$w";
// Rows run from the cubic power down to the constant, and columns over the four control points, so
// the weights are (u^3, u^2, u, 1) times the matrix. At u = 0 the last row gives 1 0 0 0, the
// first point; at u = 1 the column sums give 0 0 0 1, the last point.
RtBasis RiBezierBasis = {{-1, 3, -3, 1}, {3, -6, 3, 0}, {-3, 3, 0, 0}, {1, 0, 0, 0}};
// The f suffix keeps the divisions in floating point; 1 / 6 in integers would be 0. At u = 0 the
// weights are 1/6, 4/6, 1/6 and 0, which sum to 1.
RtBasis RiBSplineBasis = {{-1.0f / 6, 3.0f / 6, -3.0f / 6, 1.0f / 6},
                          {3.0f / 6, -6.0f / 6, 3.0f / 6, 0},
                          {-3.0f / 6, 0, 3.0f / 6, 0},
                          {1.0f / 6, 4.0f / 6, 1.0f / 6, 0}};
// The last row gives 0 1 0 0 at u = 0 and the column sums give 0 0 1 0 at u = 1, so a segment runs
// from its second control point to its third, and the outer two shape its slopes.
RtBasis RiCatmullRomBasis = {{-0.5f, 1.5f, -1.5f, 0.5f},
                             {1, -2.5f, 2, -0.5f},
                             {-0.5f, 0, 0.5f, 0},
                             {0, 1, 0, 0}};
// The columns stand for start point, start tangent, end point and end tangent. At u = 1 the column
// sums are 0 0 1 0, the end point; the third row, 0 1 0 0, is the slope at u = 0.
RtBasis RiHermiteBasis = {{2, 1, -2, 1}, {-3, -2, 3, -1}, {0, 1, 0, 0}, {1, 0, 0, 0}};
// The identity matrix: the four control values serve directly as the coefficients of u^3, u^2, u
// and 1.
RtBasis RiPowerBasis = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

}  // extern "C"
