/* quastor: the RenderMan Interface C binding.
 *
 * Every Ri call is forwarded to the current context, which writes it at once
 * as one statement of the RenderMan Interface Bytestream (RIB). RiBegin opens
 * a context on standard output, a file or a pipe; RiEnd closes it.
 *
 * Calls that take a parameter list come in two forms: RiSurface("plastic",
 * "Ka", &ka, RI_NULL) reads token/value pairs up to RI_NULL (at most 512
 * pairs), and RiSurfaceV("plastic", n, tokens, values) takes them as arrays.
 * Both write the same statement.
 *
 * Any call made without a current context is reported through RiErrorPrint
 * as a severe error, which ends the program with exit status -1.
 *
 * Threads: there is one current context for the whole process, and what
 * the contexts share (interned tokens, the error reporter's memory, the
 * "rib" option, RiLastError) is kept without locks. Call the binding from
 * one thread at a time. Threads that each write a context of their own
 * take turns under a lock of the client's, and begin every run of calls
 * with RiContext:
 *
 *     lock(&riLock); RiContext(mine); ... Ri calls ...; unlock(&riLock);
 *
 * (RiBegin, then RiGetContext, under the lock gives a thread its handle;
 * RiContext(mine) then RiEnd ends it.) Calls from two threads at once crash,
 * even on different contexts. A call takes up to about 28 KiB of the calling
 * thread's stack (the 8 KiB of collected pairs and a 16 KiB output buffer),
 * and up to about 36 KiB when it prints a diagnostic on standard error: give
 * threads that call the binding at least 64 KiB.
 *
 * Compiles as C99 and as C++; every function has C linkage. */
#ifndef QUASTOR_RI_H
#define QUASTOR_RI_H

#include <stdarg.h> /* va_list: RiVArchiveRecord */

#ifdef __cplusplus
extern "C" {
#endif

/* Everything declared here is the library's interface: a shared libquastor
 * exports these names and nothing else. */
#ifdef __GNUC__
#pragma GCC visibility push(default)
#endif

/* ---- Types ------------------------------------------------------------ */

typedef short RtBoolean; /* only the low 16 bits are used */
typedef int RtInt;
typedef float RtFloat;
typedef const char* RtToken;
typedef const char* RtString;
typedef void* RtPointer;
typedef void RtVoid;

typedef RtFloat RtColor[3];
typedef RtFloat RtPoint[3];
typedef RtFloat RtVector[3];
typedef RtFloat RtNormal[3];
typedef RtFloat RtHpoint[4];    /* x, y, z, w */
typedef RtFloat RtMatrix[4][4]; /* row after row */
typedef RtFloat RtBasis[4][4];
typedef RtFloat RtBound[6]; /* xmin, xmax, ymin, ymax, zmin, zmax */

typedef RtPointer RtLightHandle;
typedef RtPointer RtObjectHandle;
typedef RtPointer RtContextHandle; /* opaque: only hand it back to RiContext */

typedef RtFloat (*RtFilterFunc)(RtFloat x, RtFloat y, RtFloat xwidth, RtFloat ywidth);
typedef RtVoid (*RtErrorHandler)(RtInt code, RtInt severity, const char* message);
typedef RtVoid (*RtProcSubdivFunc)(RtPointer data, RtFloat detail);
typedef RtVoid (*RtProcFreeFunc)(RtPointer data);
typedef RtVoid (*RtArchiveCallback)(RtToken type, const char* format, ...);
typedef RtPointer RtArchiveHandle; /* an inline archive: its name */
/* The functions of RiProcedural2: the writer recognises the standard ones
 * by address and calls neither. */
typedef RtVoid (*RtProc2SubdivFunc)(RtContextHandle context, RtFloat detail, RtInt n,
                                    RtToken tokens[], RtPointer values[]);
typedef RtVoid (*RtProc2BoundFunc)(RtContextHandle context, RtBound bound, RtInt n,
                                   RtToken tokens[], RtPointer values[]);

/* ---- Constants -------------------------------------------------------- */

#ifdef __cplusplus
#define RI_NULL (static_cast<RtToken>(nullptr))
#else
#define RI_NULL ((RtToken)0)
#endif
#define RI_FALSE 0
#define RI_TRUE 1
#define RI_INFINITY 1.0e38f
#define RI_EPSILON 1.0e-10f

/* Standard basis matrices and their steps. The writer recognises these five
 * by address and writes their names; a copy of the values is written as
 * sixteen numbers. */
extern RtBasis RiBezierBasis, RiBSplineBasis, RiCatmullRomBasis, RiHermiteBasis, RiPowerBasis;
#define RI_BEZIERSTEP 3
#define RI_BSPLINESTEP 1
#define RI_CATMULLROMSTEP 1
#define RI_HERMITESTEP 2
#define RI_POWERSTEP 4

/* ---- Standard tokens ---------------------------------------------------- */
/* Each holds the text in its comment. Once a context has begun, most of them
 * point at the interned copy of that text, so they compare equal by address
 * with the tokens the library keeps. */

extern RtToken RI_MATTE;               /* "matte" */
extern RtToken RI_METAL;               /* "metal" */
extern RtToken RI_PLASTIC;             /* "plastic" */
extern RtToken RI_PAINTEDPLASTIC;      /* "paintedplastic" */
extern RtToken RI_SHINYMETAL;          /* "shinymetal" */
extern RtToken RI_BUMPY;               /* "bumpy" */
extern RtToken RI_KA;                  /* "Ka" */
extern RtToken RI_KD;                  /* "Kd" */
extern RtToken RI_KS;                  /* "Ks" */
extern RtToken RI_KR;                  /* "Kr" */
extern RtToken RI_ROUGHNESS;           /* "roughness" */
extern RtToken RI_SPECULARCOLOR;       /* "specularcolor" */
extern RtToken RI_DEPTHCUE;            /* "depthcue" */
extern RtToken RI_FOG;                 /* "fog" */
extern RtToken RI_MINDISTANCE;         /* "mindistance" */
extern RtToken RI_MAXDISTANCE;         /* "maxdistance" */
extern RtToken RI_BACKGROUND;          /* "background" */
extern RtToken RI_DISTANCE;            /* "distance" */
extern RtToken RI_TEXTURENAME;         /* "texturename" */
extern RtToken RI_AMPLITUDE;           /* "amplitude" */
extern RtToken RI_AMBIENTLIGHT;        /* "ambientlight" */
extern RtToken RI_POINTLIGHT;          /* "pointlight" */
extern RtToken RI_DISTANTLIGHT;        /* "distantlight" */
extern RtToken RI_SPOTLIGHT;           /* "spotlight" */
extern RtToken RI_INTENSITY;           /* "intensity" */
extern RtToken RI_LIGHTCOLOR;          /* "lightcolor" */
extern RtToken RI_FROM;                /* "from" */
extern RtToken RI_TO;                  /* "to" */
extern RtToken RI_CONEANGLE;           /* "coneangle" */
extern RtToken RI_CONEDELTAANGLE;      /* "conedeltaangle" */
extern RtToken RI_BEAMDISTRIBUTION;    /* "beamdistribution" */
extern RtToken RI_MERGE;               /* "merge" */
extern RtToken RI_HIDDEN;              /* "hidden" */
extern RtToken RI_PAINT;               /* "paint" */
extern RtToken RI_FLATNESS;            /* "flatness" */
extern RtToken RI_INSIDE;              /* "inside" */
extern RtToken RI_OUTSIDE;             /* "outside" */
extern RtToken RI_LH;                  /* "lh" */
extern RtToken RI_RH;                  /* "rh" */
extern RtToken RI_PERIODIC;            /* "periodic" */
extern RtToken RI_NONPERIODIC;         /* "nonperiodic" */
extern RtToken RI_CLAMP;               /* "clamp" */
extern RtToken RI_BLACK;               /* "black" */
extern RtToken RI_BILINEAR;            /* "bilinear" */
extern RtToken RI_BICUBIC;             /* "bicubic" */
extern RtToken RI_PRIMITIVE;           /* "primitive" */
extern RtToken RI_INTERSECTION;        /* "intersection" */
extern RtToken RI_UNION;               /* "union" */
extern RtToken RI_DIFFERENCE;          /* "difference" */
extern RtToken RI_FRAMEBUFFER;         /* "framebuffer" */
extern RtToken RI_FILE;                /* "file" */
extern RtToken RI_RGB;                 /* "rgb" */
extern RtToken RI_RGBA;                /* "rgba" */
extern RtToken RI_RGBZ;                /* "rgbz" */
extern RtToken RI_RGBAZ;               /* "rgbaz" */
extern RtToken RI_A;                   /* "a" */
extern RtToken RI_Z;                   /* "z" */
extern RtToken RI_AZ;                  /* "az" */
extern RtToken RI_PERSPECTIVE;         /* "perspective" */
extern RtToken RI_ORTHOGRAPHIC;        /* "orthographic" */
extern RtToken RI_FOV;                 /* "fov" */
extern RtToken RI_ORIGIN;              /* "origin" */
extern RtToken RI_RASTER;              /* "raster" */
extern RtToken RI_SCREEN;              /* "screen" */
extern RtToken RI_CAMERA;              /* "camera" */
extern RtToken RI_WORLD;               /* "world" */
extern RtToken RI_OBJECT;              /* "object" */
extern RtToken RI_CURRENT;             /* "current" */
extern RtToken RI_NDC;                 /* "NDC" */
extern RtToken RI_EYE;                 /* "eye" */
extern RtToken RI_SHADER;              /* "shader" */
extern RtToken RI_P;                   /* "P" */
extern RtToken RI_PZ;                  /* "Pz" */
extern RtToken RI_PW;                  /* "Pw" */
extern RtToken RI_N;                   /* "N" */
extern RtToken RI_NP;                  /* "Np" */
extern RtToken RI_CS;                  /* "Cs" */
extern RtToken RI_OS;                  /* "Os" */
extern RtToken RI_S;                   /* "s" */
extern RtToken RI_T;                   /* "t" */
extern RtToken RI_ST;                  /* "st" */
extern RtToken RI_CONSTANT;            /* "constant" */
extern RtToken RI_SMOOTH;              /* "smooth" */
extern RtToken RI_IGNORE;              /* "ignore" */
extern RtToken RI_PRINT;               /* "print" */
extern RtToken RI_ABORT;               /* "abort" */
extern RtToken RI_HANDLER;             /* "handler" */
extern RtToken RI_COMMENT;             /* "comment" */
extern RtToken RI_STRUCTURE;           /* "structure" */
extern RtToken RI_VERBATIM;            /* "verbatim" */
extern RtToken RI_IDENTIFIER;          /* "identifier" */
extern RtToken RI_NAME;                /* "name" */
extern RtToken RI_LINEAR;              /* "linear" */
extern RtToken RI_CUBIC;               /* "cubic" */
extern RtToken RI_WIDTH;               /* "width" */
extern RtToken RI_CONSTANTWIDTH;       /* "constantwidth" */
extern RtToken RI_HOLE;                /* "hole" */
extern RtToken RI_CREASE;              /* "crease" */
extern RtToken RI_CORNER;              /* "corner" */
extern RtToken RI_INTERPOLATEBOUNDARY; /* "interpolateboundary" */
extern RtToken RI_NONDIFFUSE;          /* "__nondiffuse" */
extern RtToken RI_NONSPECULAR;         /* "__nonspecular" */
extern RtToken RI_BOX;                 /* "box" */
extern RtToken RI_CATMULLROM;          /* "catmull-rom" */
extern RtToken RI_SINC;                /* "sinc" */
extern RtToken RI_GAUSSIAN;            /* "gaussian" */
extern RtToken RI_TRIANGLE;            /* "triangle" */
extern RtToken RI_FILTER;              /* "filter" */
extern RtToken RI_SWIDTH;              /* "swidth" */
extern RtToken RI_TWIDTH;              /* "twidth" */
extern RtToken RI_FILL;                /* "fill" */
extern RtToken RI_FIDELITY;            /* "fidelity" */
extern RtToken RI_SAMPLES;             /* "samples" */
extern RtToken RI_BLUR;                /* "blur" */
extern RtToken RI_SBLUR;               /* "sblur" */
extern RtToken RI_TBLUR;               /* "tblur" */
extern RtToken RI_BIAS;                /* "bias" */
extern RtToken RI_LERP;                /* "lerp" */
extern RtToken RI_GAPBIAS;             /* "gapbias" */
extern RtToken RI_SOURCE;              /* "source" */
extern RtToken RI_GAPOPT;              /* "gapopt" */
extern RtToken RI_REFBLUR;             /* "refblur" */
extern RtToken RI_SREFBLUR;            /* "srefblur" */
extern RtToken RI_TREFBLUR;            /* "trefblur" */
extern RtToken RI_IGNOREABOVE;         /* "ignoreabove" */
extern RtToken RI_CATEGORY;            /* "__category" */
extern RtToken RI_DOLLARW;             /* "_$w" */

/* ---- Error codes and severities ---------------------------------------- */

#define RIE_NOERROR 0
#define RIE_NOMEM 1        /* Memory allocation error */
#define RIE_SYSTEM 2       /* System error */
#define RIE_NOFILE 3       /* File not found */
#define RIE_BADFILE 4      /* Bad file */
#define RIE_INCAPABLE 11   /* Optional RI feature not implemented */
#define RIE_UNIMPLEMENT 12 /* Unimplemented feature */
#define RIE_LIMIT 13       /* Program limit */
#define RIE_BUG 14         /* Probable bug in renderer */
#define RIE_NOTSTARTED 23  /* RiBegin not called */
#define RIE_NESTING 24     /* Nesting error */
#define RIE_NOTOPTIONS 25  /* Invalid state for declaring options */
#define RIE_NOTATTRIBS 26  /* Invalid state for declaring attributes */
#define RIE_NOTPRIMS 27    /* Invalid state for declaring primitives */
#define RIE_ILLSTATE 28    /* Invalid state */
#define RIE_BADMOTION 29   /* Bad Motion block */
#define RIE_BADSOLID 30    /* Bad Solid block */
#define RIE_BADTOKEN 41    /* Invalid token */
#define RIE_RANGE 42       /* Parameter out of range */
#define RIE_CONSISTENCY 43 /* Parameters inconsistent */
#define RIE_BADHANDLE 44   /* Bad handle */
#define RIE_NOSHADER 45    /* Cannot load requested shader */
#define RIE_MISSINGDATA 46 /* Required parameters not provided */
#define RIE_SYNTAX 47      /* Syntax error */
#define RIE_MATH 61        /* Math error */

#define RIE_INFO 0
#define RIE_WARNING 1
#define RIE_ERROR 2
#define RIE_SEVERE 3

/* Code of the last error: set by RiErrorIgnore and RiErrorPrint, and to
 * RIE_SYSTEM when a context finds that its destination failed (a write that
 * failed, or a pipe's command that ended with a status other than 0 or by a
 * signal). A context looks in RiWorldEnd, which flushes, and in RiEnd; each
 * look that finds the failure sets RIE_SYSTEM again, so a failure is seen
 * after the RiWorldEnd or RiEnd that follows it at the latest. 0 at start and
 * never reset by the library: set it to 0 before the run you want to check. */
extern RtInt RiLastError;

/* ---- Contexts ----------------------------------------------------------- */
/* Every call below needs a current context, except RiBegin, RiContext,
 * RiGetContext, RiOption and RiOptionV with the name "rib", the error
 * handlers RiErrorIgnore, RiErrorPrint and RiErrorAbort, the filters and the
 * procedural functions. A call made without one prints on standard error
 *     SEVERE ERROR: RiBegin not called
 *         --> RiSphere
 * (the second line names the call; RiDeclare, RiTransformPoints and the
 * light source calls print the first line alone) and ends the program with
 * exit status -1, 255 to the shell, whatever RiErrorHandler was given. RiEnd
 * without a context, such as a second RiEnd, prints
 *     SEVERE ERROR: Nesting error
 *         --> RiEnd called at inappropriate level
 * and ends the program in the same way. A file that RiBegin cannot create
 * prints "Error making RIB file: bad filename", a pipe it cannot start
 * "Error opening pipe to " and the command, and the program ends with exit
 * status 1. A pipe command that does not exist is no failure to open: the
 * shell prints its own message, and RiEnd reports
 *     libquastor error: command "x" ended with exit status 127
 * Besides these and RiErrorPrint and RiErrorAbort, no call ends the program:
 * every other problem is reported on standard error, in a line that begins
 * "libquastor error: " (and one "quastor: unknown patch type"), and the
 * statement is left out or written without the offending part.
 *
 * Arrays are read unchecked: a call reads as many entries of each array
 * argument as its group's comment says, and the caller must supply them. A
 * count below 0 reads nothing. Arrays are read only during the call. A null
 * string, a statement's name included, is written as "". */

/* Opens a new context and makes it current. name null: standard output.
 * "korvel", "zel" or "prman": a pipe into that renderer. "|command": a pipe
 * into command, run by the shell. Anything else: a file of that name, created
 * or truncated. Files and pipes are opened close-on-exec: no program started
 * later (by system(), or as another context's pipe) inherits them. A
 * destination that cannot be opened prints a message on standard error and
 * ends the program with exit status 1. An earlier current context stays
 * alive; RiContext can make it current again. Each context writes with its
 * own declarations: the standard ones and those it made itself (RiDeclare
 * and inline). When memory runs out, a message is printed on standard error
 * and no context is begun: the current one stays. No call of the binding
 * throws. */
RtVoid RiBegin(RtToken name);
/* Closes the current context: writes a final newline and closes its file or
 * pipe (waiting for the command). A failed write, or a command that ended
 * badly, is reported once on standard error and sets RiLastError to
 * RIE_SYSTEM. Without a current context: severe error. */
RtVoid RiEnd(void);
/* Makes handle current, unchecked; null leaves no current context. */
RtVoid RiContext(RtContextHandle handle);
/* The current context, or null before RiBegin and after RiEnd. */
RtContextHandle RiGetContext(void);

/* ---- Frames and world --------------------------------------------------- */
/* Each writes its statement: FrameBegin with the frame number, FrameEnd,
 * WorldBegin, WorldEnd. None reads an array.
 *
 * Ends the program only when called without a context. */

RtVoid RiFrameBegin(RtInt frame);
RtVoid RiFrameEnd(void);
RtVoid RiWorldBegin(void);
/* Writes WorldEnd and flushes, so the destination holds the whole world; a
 * failed write is reported and sets RiLastError to RIE_SYSTEM. */
RtVoid RiWorldEnd(void);

/* ---- Options ------------------------------------------------------------ */
/* Each writes the statement of its name with its arguments, except where a
 * comment below says otherwise: integers in decimal, floats as "%g" writes
 * them (six significant digits) in both encodings, names quoted. The
 * parameter lists of RiProjection, RiDisplay, RiHider and RiOption (and those
 * of shaders, lights, RiAttribute, RiGeometry and RiReadArchive) read, for
 * each declared token, its type's values per element (1 for float, integer
 * and string; 3 for point, color, vector and normal; 4 for hpoint; 16 for
 * matrix) times its array length, whatever its class: RtFloats, RtInts or
 * RtStrings. An undeclared token is left out with "libquastor error:
 * undeclared parameter" and the token on standard error. Values of a float
 * type follow the context's encoding (see RiOption).
 *
 * Ends the program only when called without a context. */

RtVoid RiFormat(RtInt xresolution, RtInt yresolution, RtFloat pixelaspectratio);
RtVoid RiFrameAspectRatio(RtFloat frameaspectratio);
RtVoid RiScreenWindow(RtFloat left, RtFloat right, RtFloat bottom, RtFloat top);
RtVoid RiCropWindow(RtFloat xmin, RtFloat xmax, RtFloat ymin, RtFloat ymax);
RtVoid RiProjection(RtToken name, ...);
RtVoid RiProjectionV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]);
RtVoid RiClipping(RtFloat hither, RtFloat yon);
RtVoid RiDepthOfField(RtFloat fstop, RtFloat focallength, RtFloat focaldistance);
RtVoid RiShutter(RtFloat opentime, RtFloat closetime);
RtVoid RiPixelVariance(RtFloat variance);
RtVoid RiPixelSamples(RtFloat xsamples, RtFloat ysamples);
/* The five standard filters are written by name; any other filter, or null,
 * gives an empty name. Filters are never called. */
RtVoid RiPixelFilter(RtFilterFunc filter, RtFloat xwidth, RtFloat ywidth);
RtVoid RiExposure(RtFloat gain, RtFloat gamma);
RtVoid RiQuantize(RtToken type, RtInt one, RtInt min, RtInt max, RtFloat ditheramplitude);
RtVoid RiDisplay(RtToken name, RtToken type, RtToken mode, ...);
RtVoid RiDisplayV(RtToken name, RtToken type, RtToken mode, RtInt n, RtToken tokens[],
                  RtPointer values[]);
RtVoid RiHider(RtToken type, ...);
RtVoid RiHiderV(RtToken type, RtInt n, RtToken tokens[], RtPointer values[]);
/* Accepted and ignored: colours are always three floats. */
RtVoid RiColorSamples(RtInt n, RtFloat nRGB[], RtFloat RGBn[]);
RtVoid RiRelativeDetail(RtFloat relativedetail);
/* The option names "rib" and "RIB" are handled here, need no context and
 * write nothing: "format" pointing to the string "binary" (or "binary"
 * pointing to a nonzero RtInt) makes contexts begun afterwards write floats
 * in the binary encoding. Every other name is written as an Option. */
RtVoid RiOption(RtToken name, ...);
RtVoid RiOptionV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]);

/* ---- Attributes --------------------------------------------------------- */
/* Each writes the statement of its name. RiColor and RiOpacity read 3
 * floats, RiBound and RiDetail 6 (xmin, xmax, ymin, ymax, zmin, zmax), and
 * write them in the context's encoding; RiTextureCoordinates writes its
 * eight numbers as text. RiAttribute's list is read as RiOption's.
 *
 * Ends the program only when called without a context. */

RtVoid RiAttributeBegin(void);
RtVoid RiAttributeEnd(void);
RtVoid RiColor(RtColor color);
RtVoid RiOpacity(RtColor color);
RtVoid RiTextureCoordinates(RtFloat s1, RtFloat t1, RtFloat s2, RtFloat t2, RtFloat s3, RtFloat t3,
                            RtFloat s4, RtFloat t4);
RtVoid RiShadingRate(RtFloat size);
RtVoid RiShadingInterpolation(RtToken type);
RtVoid RiMatte(RtBoolean onoff);
RtVoid RiBound(RtBound bound);
RtVoid RiDetail(RtBound bound);
RtVoid RiDetailRange(RtFloat minvisible, RtFloat lowertransition, RtFloat uppertransition,
                     RtFloat maxvisible);
RtVoid RiGeometricApproximation(RtToken type, RtFloat value);
RtVoid RiGeometricRepresentation(RtToken type);
RtVoid RiSides(RtInt sides);
RtVoid RiOrientation(RtToken orientation);
RtVoid RiReverseOrientation(void);
RtVoid RiAttribute(RtToken name, ...);
RtVoid RiAttributeV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]);

/* ---- Transforms and motion ---------------------------------------------- */
/* Each writes the statement of its name; nothing is kept. RiConcatTransform
 * and RiTransform read 16 floats, row after row; these, and the numbers of
 * RiTranslate and RiRotate, follow the context's encoding, while RiScale,
 * RiSkew and RiPerspective write "%g" text. RiTransformPoints reads nothing.
 *
 * Ends the program only when called without a context. */

RtVoid RiIdentity(void);
RtVoid RiConcatTransform(RtMatrix transform);
RtVoid RiTransform(RtMatrix transform);
RtVoid RiPerspective(RtFloat fov);
RtVoid RiTranslate(RtFloat dx, RtFloat dy, RtFloat dz);
RtVoid RiRotate(RtFloat angle, RtFloat dx, RtFloat dy, RtFloat dz);
RtVoid RiScale(RtFloat sx, RtFloat sy, RtFloat sz);
RtVoid RiSkew(RtFloat angle, RtFloat dx1, RtFloat dy1, RtFloat dz1, RtFloat dx2, RtFloat dy2,
              RtFloat dz2);
RtVoid RiCoordinateSystem(RtToken space);
RtVoid RiCoordSysTransform(RtToken space);
/* A RIB stream cannot transform points: writes nothing and returns null. */
RtPoint* RiTransformPoints(RtToken fromspace, RtToken tospace, RtInt n, RtPoint points[]);
RtVoid RiTransformBegin(void);
RtVoid RiTransformEnd(void);
/* RiMotionBegin(n, t0, t1, ...): reads exactly n times, however many, each
 * as a double, and writes each as the nearest float whatever the rounding
 * mode. C passes a float argument as a double but an int as an int: write
 * RiMotionBegin(2, 0.0, 1.0), never RiMotionBegin(2, 0, 1), whose times are
 * undefined. RiMotionBeginV reads n floats of times. */
RtVoid RiMotionBegin(RtInt n, ...);
RtVoid RiMotionBeginV(RtInt n, RtFloat times[]);
RtVoid RiMotionEnd(void);

/* ---- Shaders and lights ------------------------------------------------- */
/* Each writes the statement of its name, the shader name quoted, then the
 * parameter list, whose tokens take one element set each (see Options); the
 * light sources write their handle after the name. RiIlluminate writes the
 * handle's number, whether or not this context issued it.
 *
 * Ends the program only when called without a context. */

RtVoid RiSurface(RtToken name, ...);
RtVoid RiSurfaceV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]);
RtVoid RiDisplacement(RtToken name, ...);
RtVoid RiDisplacementV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]);
RtVoid RiAtmosphere(RtToken name, ...);
RtVoid RiAtmosphereV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]);
RtVoid RiInterior(RtToken name, ...);
RtVoid RiInteriorV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]);
RtVoid RiExterior(RtToken name, ...);
RtVoid RiExteriorV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]);
RtVoid RiImager(RtToken name, ...);
RtVoid RiImagerV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]);
/* Writes LightSource with a new handle and returns it. Handles start at 1 in
 * each context; RiAreaLightSource draws from the same count. Without a
 * context the error report ends the program; should it return, 0. */
RtLightHandle RiLightSource(RtToken name, ...);
RtLightHandle RiLightSourceV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]);
RtLightHandle RiAreaLightSource(RtToken name, ...);
RtLightHandle RiAreaLightSourceV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]);
RtVoid RiIlluminate(RtLightHandle light, RtBoolean onoff);

/* ---- Quadrics and polygons ---------------------------------------------- */
/* The parameter lists of primitives read, for each declared token, its
 * type's values per element times its array length times the count of its
 * storage class on the primitive. constant is 1 on every primitive; the
 * counts of the other classes are given below for each call.
 *
 * Quadrics write their numbers as "%g" text in both encodings and read two
 * RtPoints (RiHyperboloid) and no other array. uniform 1; varying, vertex,
 * facevarying and facevertex 4.
 *
 * RiPolygon: vertex, varying, facevarying and facevertex nvertices, uniform
 * 1. RiGeneralPolygon reads nloops entries of nvertices; vertex, varying and
 * the face classes their sum, uniform 1. RiPointsPolygons reads npolys
 * entries of nvertices and their sum of vertices; uniform npolys, vertex and
 * varying the largest entry of vertices + 1 (at least 1), facevarying and
 * facevertex the sum of nvertices. RiPointsGeneralPolygons reads npolys
 * entries of nloops, their sum of nvertices and the sum of those of
 * vertices; its counts are those of RiPointsPolygons, the face classes
 * counting the corners of every loop. Entries below 0 count as 0.
 *
 * Ends the program only when called without a context. */

RtVoid RiCone(RtFloat height, RtFloat radius, RtFloat thetamax, ...);
RtVoid RiConeV(RtFloat height, RtFloat radius, RtFloat thetamax, RtInt n, RtToken tokens[],
               RtPointer values[]);
RtVoid RiCylinder(RtFloat radius, RtFloat zmin, RtFloat zmax, RtFloat thetamax, ...);
RtVoid RiCylinderV(RtFloat radius, RtFloat zmin, RtFloat zmax, RtFloat thetamax, RtInt n,
                   RtToken tokens[], RtPointer values[]);
RtVoid RiDisk(RtFloat height, RtFloat radius, RtFloat thetamax, ...);
RtVoid RiDiskV(RtFloat height, RtFloat radius, RtFloat thetamax, RtInt n, RtToken tokens[],
               RtPointer values[]);
RtVoid RiHyperboloid(RtPoint point1, RtPoint point2, RtFloat thetamax, ...);
RtVoid RiHyperboloidV(RtPoint point1, RtPoint point2, RtFloat thetamax, RtInt n, RtToken tokens[],
                      RtPointer values[]);
RtVoid RiParaboloid(RtFloat rmax, RtFloat zmin, RtFloat zmax, RtFloat thetamax, ...);
RtVoid RiParaboloidV(RtFloat rmax, RtFloat zmin, RtFloat zmax, RtFloat thetamax, RtInt n,
                     RtToken tokens[], RtPointer values[]);
RtVoid RiSphere(RtFloat radius, RtFloat zmin, RtFloat zmax, RtFloat thetamax, ...);
RtVoid RiSphereV(RtFloat radius, RtFloat zmin, RtFloat zmax, RtFloat thetamax, RtInt n,
                 RtToken tokens[], RtPointer values[]);
RtVoid RiTorus(RtFloat majorradius, RtFloat minorradius, RtFloat phimin, RtFloat phimax,
               RtFloat thetamax, ...);
RtVoid RiTorusV(RtFloat majorradius, RtFloat minorradius, RtFloat phimin, RtFloat phimax,
                RtFloat thetamax, RtInt n, RtToken tokens[], RtPointer values[]);
RtVoid RiPolygon(RtInt nvertices, ...);
RtVoid RiPolygonV(RtInt nvertices, RtInt n, RtToken tokens[], RtPointer values[]);
RtVoid RiGeneralPolygon(RtInt nloops, RtInt nvertices[], ...);
RtVoid RiGeneralPolygonV(RtInt nloops, RtInt nvertices[], RtInt n, RtToken tokens[],
                         RtPointer values[]);
RtVoid RiPointsPolygons(RtInt npolys, RtInt nvertices[], RtInt vertices[], ...);
RtVoid RiPointsPolygonsV(RtInt npolys, RtInt nvertices[], RtInt vertices[], RtInt n,
                         RtToken tokens[], RtPointer values[]);
RtVoid RiPointsGeneralPolygons(RtInt npolys, RtInt nloops[], RtInt nvertices[], RtInt vertices[],
                               ...);
RtVoid RiPointsGeneralPolygonsV(RtInt npolys, RtInt nloops[], RtInt nvertices[], RtInt vertices[],
                                RtInt n, RtToken tokens[], RtPointer values[]);

/* ---- Bases, patches, NURBS and trims ------------------------------------ */
/* RiBasis writes a standard basis (RiBezierBasis, ...), recognised by
 * address, by its name, and reads the 16 floats of any other.
 *
 * RiPatch: vertex 4 for "bilinear", 16 for any other type; varying and the
 * face classes 4; uniform 1.
 *
 * RiPatchMesh of nu x nv points: vertex nu x nv. A direction of n points has
 * n - 1 segments bilinear (n when its wrap is "periodic"), and bicubic
 * (n - 4) / step + 1 (n / step periodic), step being that direction's step
 * of the current basis (see RiBasis). uniform is u segments x v segments;
 * varying and the face classes (u segments + 1) x (v segments + 1), without
 * the + 1 in a periodic direction. A direction without points has neither
 * segments nor varying values.
 *
 * RiNuPatch reads nu + uorder floats of uknot and nv + vorder of vknot (none
 * for a negative count or order), writes umin, umax, vmin and vmax as "%f"
 * text, six decimals; vertex nu x nv, uniform (nu - uorder + 1) x
 * (nv - vorder + 1), varying and the face classes (nu - uorder + 2) x
 * (nv - vorder + 2), each factor at least 0.
 *
 * RiTrimCurve reads nloops entries of ncurves; their sum of order, min, max
 * and npoints; for each curve npoints + order floats of knot; and the sum of
 * npoints floats of each of u, v and w. It has no parameter list.
 *
 * Ends the program only when called without a context. */

/* The steps are attributes: they hold until the end of the innermost frame,
 * world or attribute block, which restores the steps it began with (3 and 3
 * outside every block and before any RiBasis). Transform, solid and object
 * blocks restore none. An end closes the blocks left open inside its own;
 * an end without its begin changes nothing. A step below 1 is written and
 * kept, but a bicubic patch mesh or cubic curves using it are refused with a
 * message on standard error. */
RtVoid RiBasis(RtBasis ubasis, RtInt ustep, RtBasis vbasis, RtInt vstep);
RtVoid RiPatch(RtToken type, ...);
RtVoid RiPatchV(RtToken type, RtInt n, RtToken tokens[], RtPointer values[]);
/* type must be "bilinear" or "bicubic"; any other is refused with a message
 * on standard error and nothing written. */
RtVoid RiPatchMesh(RtToken type, RtInt nu, RtToken uwrap, RtInt nv, RtToken vwrap, ...);
RtVoid RiPatchMeshV(RtToken type, RtInt nu, RtToken uwrap, RtInt nv, RtToken vwrap, RtInt n,
                    RtToken tokens[], RtPointer values[]);
RtVoid RiTrimCurve(RtInt nloops, RtInt ncurves[], RtInt order[], RtFloat knot[], RtFloat min[],
                   RtFloat max[], RtInt npoints[], RtFloat u[], RtFloat v[], RtFloat w[]);
RtVoid RiNuPatch(RtInt nu, RtInt uorder, RtFloat uknot[], RtFloat umin, RtFloat umax, RtInt nv,
                 RtInt vorder, RtFloat vknot[], RtFloat vmin, RtFloat vmax, ...);
RtVoid RiNuPatchV(RtInt nu, RtInt uorder, RtFloat uknot[], RtFloat umin, RtFloat umax, RtInt nv,
                  RtInt vorder, RtFloat vknot[], RtFloat vmin, RtFloat vmax, RtInt n,
                  RtToken tokens[], RtPointer values[]);

/* ---- Curves, points, subdivision meshes, blobbies ----------------------- */
/* RiCurves reads ncurves entries of nvertices; vertex the sum of nvertices,
 * uniform ncurves (one value set per curve), varying and the face classes
 * the sum over the curves of: "cubic" (nv - 4) / vstep + 2, or nv / vstep
 * when wrap is "periodic", vstep being the v step of the current basis (see
 * RiBasis); any other type is linear, nv. Cubic curves with a v step
 * below 1 are refused with "libquastor error: Curves needs a v step above 0"
 * and nothing is written.
 *
 * RiPoints: vertex, varying and the face classes npoints, uniform 1.
 *
 * RiSubdivisionMesh reads nfaces entries of nvertices and their sum of
 * vertices; when ntags is above 0, ntags of tags, 2 x ntags of nargs, the
 * sum of its entries 0, 2, 4, ... of intargs and the sum of its entries 1,
 * 3, 5, ... of floatargs (entries below 0 count as 0). uniform nfaces,
 * vertex and varying the largest entry of vertices + 1 (at least 1),
 * facevarying and facevertex the sum of nvertices.
 *
 * RiBlobby reads ncode entries of code, nflt floats of flt and nstr strings
 * of str, and writes them as given; every class count is nleaf. When the
 * leaves, floats or strings that the code uses differ from nleaf, nflt or
 * nstr, a message such as "libquastor error: RiBlobby nleaf [3] !=  leaf
 * count [2]" says so, and the statement is written all the same.
 *
 * Ends the program only when called without a context. */

RtVoid RiCurves(RtToken type, RtInt ncurves, RtInt nvertices[], RtToken wrap, ...);
RtVoid RiCurvesV(RtToken type, RtInt ncurves, RtInt nvertices[], RtToken wrap, RtInt n,
                 RtToken tokens[], RtPointer values[]);
RtVoid RiPoints(RtInt npoints, ...);
RtVoid RiPointsV(RtInt npoints, RtInt n, RtToken tokens[], RtPointer values[]);
RtVoid RiSubdivisionMesh(RtToken scheme, RtInt nfaces, RtInt nvertices[], RtInt vertices[],
                         RtInt ntags, RtToken tags[], RtInt nargs[], RtInt intargs[],
                         RtFloat floatargs[], ...);
RtVoid RiSubdivisionMeshV(RtToken scheme, RtInt nfaces, RtInt nvertices[], RtInt vertices[],
                          RtInt ntags, RtToken tags[], RtInt nargs[], RtInt intargs[],
                          RtFloat floatargs[], RtInt n, RtToken tokens[], RtPointer values[]);
RtVoid RiBlobby(RtInt nleaf, RtInt ncode, RtInt code[], RtInt nflt, RtFloat flt[], RtInt nstr,
                RtToken str[], ...);
RtVoid RiBlobbyV(RtInt nleaf, RtInt ncode, RtInt code[], RtInt nflt, RtFloat flt[], RtInt nstr,
                 RtToken str[], RtInt n, RtToken tokens[], RtPointer values[]);

/* ---- Procedurals, general geometry, solids and objects ------------------ */
/* RiSolidBegin writes the operation quoted, RiObjectBegin the new handle,
 * RiObjectInstance the handle's number, whether or not this context issued
 * it.
 *
 * Ends the program only when called without a context. */

/* Writes Procedural with the subdivide function's name, its data strings and
 * the 6 floats of bound. data is an array of one (DelayedReadArchive) or two
 * strings (RunProgram, DynamicLoad); null data gives empty strings. Only
 * the three standard subdivide functions can be written; any other is
 * refused with "libquastor error: procedural type" on standard error, and
 * nothing is read or written. Neither function is ever called. */
RtVoid RiProcedural(RtPointer data, RtBound bound, RtProcSubdivFunc subdivfunc,
                    RtProcFreeFunc freefunc);
/* Writes Geometry with type and the list, one element set per token. */
RtVoid RiGeometry(RtToken type, ...);
RtVoid RiGeometryV(RtToken type, RtInt n, RtToken tokens[], RtPointer values[]);
RtVoid RiSolidBegin(RtToken operation);
RtVoid RiSolidEnd(void);
/* Returns the new object's handle, counting from 1 in each context; 0 when
 * there is no context and the error report returns. */
RtObjectHandle RiObjectBegin(void);
RtVoid RiObjectEnd(void);
RtVoid RiObjectInstance(RtObjectHandle handle);

/* ---- Texture maps ------------------------------------------------------- */
/* Each writes the statement of its name with its file names quoted, the
 * filter's name (see RiPixelFilter) and its numbers as "%g" text. The
 * parameter lists are accepted and not written, and no token is looked up.
 * RiMakeCubeFaceEnvironment writes its faces in the order +x, -x, +y, -y,
 * +z, -z.
 *
 * Ends the program only when called without a context. */

RtVoid RiMakeTexture(RtString picturename, RtString texturename, RtToken swrap, RtToken twrap,
                     RtFilterFunc filterfunc, RtFloat swidth, RtFloat twidth, ...);
RtVoid RiMakeTextureV(RtString picturename, RtString texturename, RtToken swrap, RtToken twrap,
                      RtFilterFunc filterfunc, RtFloat swidth, RtFloat twidth, RtInt n,
                      RtToken tokens[], RtPointer values[]);
RtVoid RiMakeLatLongEnvironment(RtString picturename, RtString texturename, RtFilterFunc filterfunc,
                                RtFloat swidth, RtFloat twidth, ...);
RtVoid RiMakeLatLongEnvironmentV(RtString picturename, RtString texturename,
                                 RtFilterFunc filterfunc, RtFloat swidth, RtFloat twidth, RtInt n,
                                 RtToken tokens[], RtPointer values[]);
RtVoid RiMakeCubeFaceEnvironment(RtString px, RtString nx, RtString py, RtString ny, RtString pz,
                                 RtString nz, RtString texturename, RtFloat fov,
                                 RtFilterFunc filterfunc, RtFloat swidth, RtFloat twidth, ...);
RtVoid RiMakeCubeFaceEnvironmentV(RtString px, RtString nx, RtString py, RtString ny, RtString pz,
                                  RtString nz, RtString texturename, RtFloat fov,
                                  RtFilterFunc filterfunc, RtFloat swidth, RtFloat twidth, RtInt n,
                                  RtToken tokens[], RtPointer values[]);
RtVoid RiMakeShadow(RtString picturename, RtString texturename, ...);
RtVoid RiMakeShadowV(RtString picturename, RtString texturename, RtInt n, RtToken tokens[],
                     RtPointer values[]);

/* ---- Declarations and archives ------------------------------------------ */
/* Ends the program only when called without a context. */

/* Declares name in the current context with a declaration such as
 * "varying float[2]", writes Declare with both, and returns the interned
 * name, which stays valid for the whole run. An empty or null declaration
 * only interns the name (Declare is written with ""). A
 * declaration with no type word where the type belongs ("varying flaot",
 * "varying") is reported on standard error and refused: no Declare statement
 * is written, the name is only interned and keeps what declaration it had. A
 * null name is reported and refused, returning 0. Without a context: 0
 * (after the severe error report, should it return). */
RtToken RiDeclare(const char* name, const char* declaration);
/* Compilers that know printf formats check the format and arguments given
 * to RiArchiveRecord as they check printf's. */
#if defined(__GNUC__)
#define QUASTOR_PRINTF_FORMAT(string, first) __attribute__((__format__(__printf__, string, first)))
#else
#define QUASTOR_PRINTF_FORMAT(string, first)
#endif
/* Writes a printf-formatted record: type "comment" as "# text", "structure"
 * as "##text", "verbatim" as the bare text; other types write nothing. A
 * comment or structure record ends with a newline and repeats its prefix
 * after every newline of the text, so a text that ends in a newline gives an
 * empty comment line. Verbatim text gets no newline of its own: the next
 * statement follows it on the same line unless the text ends in one. A
 * record is written whole however long: one longer than 9999 characters is
 * formatted a second time, straight into the stream. */
RtVoid RiArchiveRecord(RtToken type, const char* format, ...) QUASTOR_PRINTF_FORMAT(2, 3);
RtVoid RiVArchiveRecord(RtToken type, const char* format, va_list args) QUASTOR_PRINTF_FORMAT(2, 0);
/* Writes ReadArchive with the name; the callback is not used. */
RtVoid RiReadArchive(RtToken name, RtArchiveCallback callback, ...);
RtVoid RiReadArchiveV(RtToken name, RtArchiveCallback callback, RtInt n, RtToken tokens[],
                      RtPointer values[]);

/* ---- Errors ------------------------------------------------------------- */
/* RiErrorPrint and RiErrorAbort end the program for the severities they
 * name, RiErrorHandler when called without a context. */

/* Writes an ErrorHandler statement naming one of the three standard
 * handlers, for the renderer that reads the stream; any other handler writes
 * nothing. It governs none of the library's own reports: a missing context
 * always goes to RiErrorPrint, and "libquastor error: " lines are printed
 * directly. */
RtVoid RiErrorHandler(RtErrorHandler handler);
/* Sets RiLastError to code; prints nothing. */
RtVoid RiErrorIgnore(RtInt code, RtInt severity, const char* message);
/* Prints the message on standard error (repeats of the last one are counted
 * instead) and ends the program with exit status -1 for severity 3. */
RtVoid RiErrorPrint(RtInt code, RtInt severity, const char* message);
/* As RiErrorPrint, then ends the program with exit status -1 for severity 2
 * or more. */
RtVoid RiErrorAbort(RtInt code, RtInt severity, const char* message);

/* ---- Requests of RIB after the RI 3.2 binding ---------------------------- */
/* Each writes the request of its name: names, handles and expressions
 * quoted, then the list, each token with its declared number of values (a
 * "reference" declaration takes one string an element). RiLight returns its
 * handle (the interned handle string) for RiIlluminate, RiArchiveBegin its
 * name for RiReadArchive. A "__handleid" pair in the list of
 * RiObjectBeginV, RiLightSource or RiAreaLightSource gives the handle to
 * write and return: a string ("__handleid" or "string __handleid"), written
 * quoted, which RiIlluminate and RiObjectInstance then write by name; or an
 * integer ("int __handleid"), written as its number.
 *
 * Ends the program only when called without a context. */

RtObjectHandle RiObjectBeginV(RtInt n, RtToken tokens[], RtPointer values[]);
/* Plugins: Bxdf, Pattern, Light, Integrator, DisplayFilter, SampleFilter
 * and Displace, and co-shaders (Shader): name, handle, list. */
RtVoid RiBxdf(RtToken name, RtToken handle, ...);
RtVoid RiBxdfV(RtToken name, RtToken handle, RtInt n, RtToken tokens[], RtPointer values[]);
RtVoid RiPattern(RtToken name, RtToken handle, ...);
RtVoid RiPatternV(RtToken name, RtToken handle, RtInt n, RtToken tokens[], RtPointer values[]);
RtLightHandle RiLight(RtToken name, RtToken handle, ...);
RtLightHandle RiLightV(RtToken name, RtToken handle, RtInt n, RtToken tokens[],
                       RtPointer values[]);
RtVoid RiIntegrator(RtToken name, RtToken handle, ...);
RtVoid RiIntegratorV(RtToken name, RtToken handle, RtInt n, RtToken tokens[], RtPointer values[]);
RtVoid RiDisplayFilter(RtToken name, RtToken handle, ...);
RtVoid RiDisplayFilterV(RtToken name, RtToken handle, RtInt n, RtToken tokens[],
                        RtPointer values[]);
RtVoid RiSampleFilter(RtToken name, RtToken handle, ...);
RtVoid RiSampleFilterV(RtToken name, RtToken handle, RtInt n, RtToken tokens[],
                       RtPointer values[]);
RtVoid RiDisplace(RtToken name, RtToken handle, ...);
RtVoid RiDisplaceV(RtToken name, RtToken handle, RtInt n, RtToken tokens[], RtPointer values[]);
RtVoid RiShader(RtToken name, RtToken handle, ...);
RtVoid RiShaderV(RtToken name, RtToken handle, RtInt n, RtToken tokens[], RtPointer values[]);
/* A camera projection plugin; a display channel (its inline declaration,
 * such as "varying color Ci"); a pixel sample imager. */
RtVoid RiCamera(RtToken name, ...);
RtVoid RiCameraV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]);
RtVoid RiDisplayChannel(RtToken channel, ...);
RtVoid RiDisplayChannelV(RtToken channel, RtInt n, RtToken tokens[], RtPointer values[]);
RtVoid RiPixelSampleImager(RtToken name, ...);
RtVoid RiPixelSampleImagerV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]);
/* Writes both numbers as "%g" text. */
RtVoid RiVolumePixelSamples(RtFloat xsamples, RtFloat ysamples);
/* Blocks: an inline archive (read later by RiReadArchive with its name),
 * conditional RIB, resources, and edits. */
RtArchiveHandle RiArchiveBegin(RtToken name, ...);
RtArchiveHandle RiArchiveBeginV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]);
RtVoid RiArchiveEnd(void);
RtVoid RiIfBegin(RtString expression, ...);
RtVoid RiIfBeginV(RtString expression, RtInt n, RtToken tokens[], RtPointer values[]);
RtVoid RiElseIf(RtString expression, ...);
RtVoid RiElseIfV(RtString expression, RtInt n, RtToken tokens[], RtPointer values[]);
RtVoid RiElse(void);
RtVoid RiIfEnd(void);
RtVoid RiResource(RtToken handle, RtToken type, ...);
RtVoid RiResourceV(RtToken handle, RtToken type, RtInt n, RtToken tokens[], RtPointer values[]);
RtVoid RiResourceBegin(void);
RtVoid RiResourceEnd(void);
RtVoid RiEditBegin(RtToken name, ...);
RtVoid RiEditBeginV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]);
RtVoid RiEditEnd(void);
RtVoid RiEditWorldBegin(RtToken name, ...);
RtVoid RiEditWorldBeginV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]);
RtVoid RiEditWorldEnd(void);
RtVoid RiEditAttributeBegin(RtToken name);
RtVoid RiEditAttributeEnd(void);
RtVoid RiScopedCoordinateSystem(RtToken space);
/* Writes the command quoted; nothing is run. */
RtVoid RiSystem(RtString command);
/* Writes Volume with type, the 6 floats of bound and the 3 dimensions; a
 * parameter takes 1 value set when constant or uniform, 8 when varying (the
 * bound's corners), nx*ny*nz when vertex. */
RtVoid RiVolume(RtToken type, RtBound bound, RtInt dimensions[3], ...);
RtVoid RiVolumeV(RtToken type, RtBound bound, RtInt dimensions[3], RtInt n, RtToken tokens[],
                 RtPointer values[]);
/* As RiSubdivisionMesh, with three counts per tag in nargs (integers,
 * floats, strings) and the tags' strings in stringargs; all seven arrays
 * are always written. */
RtVoid RiHierarchicalSubdivisionMesh(RtToken scheme, RtInt nfaces, RtInt nvertices[],
                                     RtInt vertices[], RtInt ntags, RtToken tags[], RtInt nargs[],
                                     RtInt intargs[], RtFloat floatargs[], RtToken stringargs[],
                                     ...);
RtVoid RiHierarchicalSubdivisionMeshV(RtToken scheme, RtInt nfaces, RtInt nvertices[],
                                      RtInt vertices[], RtInt ntags, RtToken tags[], RtInt nargs[],
                                      RtInt intargs[], RtFloat floatargs[], RtToken stringargs[],
                                      RtInt n, RtToken tokens[], RtPointer values[]);
/* Writes Procedural2 with the names of the standard functions
 * (RiProc2DelayedReadArchive, RiProc2DynamicLoad; RiSimpleBound) and the
 * list; any other function is refused with "libquastor error: procedural
 * type" on standard error, and nothing is written. */
RtVoid RiProcedural2(RtProc2SubdivFunc subdivfunc, RtProc2BoundFunc boundfunc, ...);
RtVoid RiProcedural2V(RtProc2SubdivFunc subdivfunc, RtProc2BoundFunc boundfunc, RtInt n,
                      RtToken tokens[], RtPointer values[]);
/* Writes MakeBrickMap with the nptc point cloud names and the brick map. */
RtVoid RiMakeBrickMap(RtInt nptc, RtString ptcnames[], RtString bkmname, ...);
RtVoid RiMakeBrickMapV(RtInt nptc, RtString ptcnames[], RtString bkmname, RtInt n,
                       RtToken tokens[], RtPointer values[]);

/* ---- Standard filters and procedurals ----------------------------------- */

RtFloat RiGaussianFilter(RtFloat x, RtFloat y, RtFloat xwidth, RtFloat ywidth);
RtFloat RiBoxFilter(RtFloat x, RtFloat y, RtFloat xwidth, RtFloat ywidth);
RtFloat RiTriangleFilter(RtFloat x, RtFloat y, RtFloat xwidth, RtFloat ywidth);
RtFloat RiCatmullRomFilter(RtFloat x, RtFloat y, RtFloat xwidth, RtFloat ywidth);
RtFloat RiSincFilter(RtFloat x, RtFloat y, RtFloat xwidth, RtFloat ywidth);

/* Written by name in Procedural statements; calling them does nothing. */
RtVoid RiProcDelayedReadArchive(RtPointer data, RtFloat detail);
RtVoid RiProcRunProgram(RtPointer data, RtFloat detail);
RtVoid RiProcDynamicLoad(RtPointer data, RtFloat detail);
/* Written by name in Procedural2 statements ("DelayedReadArchive2",
 * "DynamicLoad", "SimpleBound"); calling them does nothing. */
RtVoid RiProc2DelayedReadArchive(RtContextHandle context, RtFloat detail, RtInt n,
                                 RtToken tokens[], RtPointer values[]);
RtVoid RiProc2DynamicLoad(RtContextHandle context, RtFloat detail, RtInt n, RtToken tokens[],
                          RtPointer values[]);
RtVoid RiSimpleBound(RtContextHandle context, RtBound bound, RtInt n, RtToken tokens[],
                     RtPointer values[]);

#ifdef __GNUC__
#pragma GCC visibility pop
#endif

#ifdef __cplusplus
}
#endif

#endif /* QUASTOR_RI_H */
