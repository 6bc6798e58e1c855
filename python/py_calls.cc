// The Ri methods that are not geometry: frames and the world, options,
// attributes, transforms and motion, shaders and lights, declarations,
// archives and error handlers.
#include <pybind11/pybind11.h>

#include <cstring>  // strcmp: the "rib" options
#include <deque>    // the plugins' docstrings
#include <vector>

#include "python/py_ri.h"
#include "symtab/declarations.h"  // FindUnknownDeclarationWord

namespace quastor {
namespace python {
namespace {

// Adds to the Python class Ri the calls that carry no geometry, each a lambda handed to
// DefineCall. A lambda turns its number lists and parameter dict into C arrays first and then
// calls one RibWriter method inside call.Write; names go through Token, often right in that
// method's argument list. Calls of one shape share a helper that takes the writer method as a
// member pointer. Option departs from this path for the names "rib" and "RIB", which set a flag on
// the Ri object and write nothing. DefineCalls at the end runs the groups one after the other.
bool IsRibOption(const std::string& name) { return name == "rib" || name == "RIB"; }

// Shader-like calls: a name, then a parameter list of no primitive.
using NamedListCall = RtVoid (RibWriter::*)(RtToken, RtInt, RtToken[], RtPointer[]);

// The argument text becomes the Python keyword of the first parameter, so changing it breaks
// scripts that pass that parameter by keyword. Most callers keep "name"; DisplayChannel uses
// "channel", and IfBegin and ElseIf use "expression".
void DefineNamedList(py::class_<Ri>& ri, const char* name, NamedListCall write, const char* doc,
                     const char* argument = "name") {
  // The member pointer is captured by value because the lambda runs when Python makes the call,
  // long after this function has returned; a reference to the parameter would dangle by then.
  DefineCall(
      ri, name,
      [write](Call& call, const std::string& shader, ParamList params) {
        // The dict is converted outside call.Write, so whatever the conversion raises comes before
        // the writer method is reached. The list must stay alive until Write returns, since the
        // writer is handed its token and value arrays as bare pointers.
        ParamDict list(call.Writer(), params, call.name);
        call.Write(
            [&](RibWriter& w) {
              (w.*write)(Token(shader, call.name), list.Size(), list.Tokens(), list.Values());
            },
            list.ValueCount());
      },
      py::arg(argument), py::arg("params") = py::none(), doc);
}

void DefineNoArguments(py::class_<Ri>& ri, const char* name, RtVoid (RibWriter::*write)(),
                       const char* doc) {
  // The outer lambda holds write by value, as it outlives this function. The inner one may capture
  // by reference, because it is used up within the single call.
  DefineCall(
      ri, name, [write](Call& call) { call.Write([&](RibWriter& w) { (w.*write)(); }); }, doc);
}

void DefineOneToken(py::class_<Ri>& ri, const char* name, RtVoid (RibWriter::*write)(RtToken),
                    const char* argument, const char* doc) {
  DefineCall(
      ri, name,
      [write](Call& call, const std::string& token) {
        // Token is evaluated as an argument, so it has finished before the body of the writer
        // method starts. An exception from it therefore leaves nothing of this request half
        // written by that method.
        call.Write([&](RibWriter& w) { (w.*write)(Token(token, call.name)); });
      },
      py::arg(argument), doc);
}

// Calls that take one array of a fixed number of floats (a colour, a bound,
// a matrix): the values are read whole before anything is written. Array is
// the writer's parameter type (RtFloat* or a matrix's RtFloat (*)[4]).
template <typename Array>
void DefineFixedFloats(py::class_<Ri>& ri, const char* name, RtVoid (RibWriter::*write)(Array),
                       size_t count, const char* argument, const char* doc) {
  // The argument pointer is kept, not the text behind it, and is used again in each later call.
  // The callers pass string literals, which last as long as the program; the c_str() of a
  // temporary string would dangle.
  DefineCall(
      ri, name,
      [write, count, argument](Call& call, FloatArray given) {
        Values<RtFloat> values;
        // Takes count from the definition: 3 for a colour, 6 for a bound, 16 for a matrix. The
        // writer method receives no length, so this is the place where the number of values is
        // tied to what the method reads.
        ReadExactly(values, given, count, call.name, argument);
        // For a plain RtFloat* the cast changes nothing. For a matrix it views the 16 values in a
        // row as four rows of four, so the value at index 5 is read as row 1, column 1, and index
        // 12 starts the last row.
        call.Write([&](RibWriter& w) { (w.*write)(reinterpret_cast<Array>(values.Data())); });
      },
      py::arg(argument), doc);
}

// Light sources return their handle: a new number, or the name handle=
// gives.
using LightCall = RtLightHandle (RibWriter::*)(RtToken, RtInt, RtToken[], RtPointer[]);

void DefineLight(py::class_<Ri>& ri, const char* name, LightCall write, const char* doc) {
  DefineCall(
      ri, name,
      [write](Call& call, const std::string& shader, ParamList params,
              const GivenHandleArg& handle) {
        // The dict is declared before the list because the list is built over it by pointer:
        // locals are destroyed in reverse order, so the dict outlives the list. Tokens and values
        // for the writer come from the list, the value count from the dict.
        ParamDict dict(call.Writer(), params, call.name);
        HandledList list(handle, call.name, &dict);
        RtLightHandle written = call.Write(
            [&](RibWriter& w) {
              return (w.*write)(Token(shader, call.name), list.Size(), list.Tokens(),
                                list.Values());
            },
            dict.ValueCount());
        // The writer's own handle is turned into a Python LightHandle only after the write has
        // succeeded. Illuminate goes the other way, through WriterHandle.
        return HandleOf<LightHandle>(call.Writer(), written);
      },
      py::arg("name"), py::arg("params") = py::none(), py::arg("handle") = py::none(), doc);
}

// The "rib" options as the binding reads them: "format" with a str,
// "binary" with an integer; other tokens are passed over.
void SetRibOptions(Ri& self, py::handle params) {
  // None is the default of Option's params, so Option("rib") alone is accepted and leaves the flag
  // as it was.
  if (params.is_none()) return;
  if (!PyDict_Check(params.ptr())) {
    throw py::type_error("Option: the parameter list must be a dict");
  }
  // Entries are applied in the dict's order, so the later one decides when both are given:
  // {"format": "binary", "binary": 0} first sets ribBinary to true and then to false, and ends as
  // text.
  for (auto item : py::reinterpret_borrow<py::dict>(params)) {
    // A key that is neither str nor bytes cannot name an option here and is skipped like an
    // unknown token. The test comes before TextOf, so such a key raises no error.
    if (!PyUnicode_Check(item.first.ptr()) && !PyBytes_Check(item.first.ptr())) continue;
    std::string token = TextOf(item.first, "Option: a parameter name");
    if (token == "format") {
      Strings format;
      format.Read(item.second, "Option: \"format\"");
      // Only a single string equal to "binary", in lower case, turns the flag on. "ascii" turns it
      // off, and so does any other value that reads as strings, including a list of two.
      self.ribBinary = format.Size() == 1 && std::strcmp(format.Data()[0], "binary") == 0;
    } else if (token == "binary") {
      Values<RtInt> binary;
      binary.Read(item.second, "Option: \"binary\"");
      // Checked before Data()[0] is used, as an empty list has no first element. A list of two is
      // refused too, where reading just the first would drop the second in silence.
      if (binary.Size() != 1) {
        throw py::value_error("Option: \"binary\" takes 1 values, given " +
                              std::to_string(binary.Size()));
      }
      self.ribBinary = binary.Data()[0] != 0;
    }
  }
}

// Of these four calls only WorldEnd does more than write. Frames and worlds are not paired or
// counted in the definitions, which keep no state between calls.
void DefineFrames(py::class_<Ri>& ri) {
  DefineCall(
      ri, "FrameBegin",
      [](Call& call, RtInt frame) { call.Write([&](RibWriter& w) { w.FrameBegin(frame); }); },
      py::arg("frame"), "Writes FrameBegin and the frame number.");
  DefineNoArguments(ri, "FrameEnd", &RibWriter::FrameEnd, "Writes FrameEnd.");
  DefineNoArguments(ri, "WorldBegin", &RibWriter::WorldBegin, "Writes WorldBegin.");
  DefineCall(
      ri, "WorldEnd",
      [](Call& call) {
        call.Write([&](RibWriter& w) { w.WorldEnd(); });
        // Deliver has to follow the write: called first, it would leave the WorldEnd request
        // itself out of what is delivered. An exception from Write skips it.
        call.ri.Deliver(call.name);
      },
      "Writes WorldEnd and flushes the stream, so the destination holds the whole world; "
      "RiError if writing failed.");
}

// The py::arg names are matched by position to the lambda's parameters after Call&. Their order
// must follow the lambda's, because two swapped names still compile and would cross the values of
// a caller who uses keywords.
void DefineCamera(py::class_<Ri>& ri) {
  DefineCall(
      ri, "Format",
      [](Call& call, RtInt xres, RtInt yres, Real aspect) {
        call.Write([&](RibWriter& w) { w.Format(xres, yres, aspect); });
      },
      py::arg("xresolution"), py::arg("yresolution"), py::arg("pixelaspectratio"),
      "Writes Format with the resolution and the pixel aspect ratio.");
  DefineCall(
      ri, "FrameAspectRatio",
      [](Call& call, Real aspect) {
        call.Write([&](RibWriter& w) { w.FrameAspectRatio(aspect); });
      },
      py::arg("frameaspectratio"), "Writes FrameAspectRatio.");
  // The order is horizontal pair, then vertical pair, not corner by corner: a window from (-2, -1)
  // to (2, 1) is given as -2, 2, -1, 1. CropWindow orders its numbers the same way.
  DefineCall(
      ri, "ScreenWindow",
      [](Call& call, Real left, Real right, Real bottom, Real top) {
        call.Write([&](RibWriter& w) { w.ScreenWindow(left, right, bottom, top); });
      },
      py::arg("left"), py::arg("right"), py::arg("bottom"), py::arg("top"),
      "Writes ScreenWindow left right bottom top.");
  DefineCall(
      ri, "CropWindow",
      [](Call& call, Real xmin, Real xmax, Real ymin, Real ymax) {
        call.Write([&](RibWriter& w) { w.CropWindow(xmin, xmax, ymin, ymax); });
      },
      py::arg("xmin"), py::arg("xmax"), py::arg("ymin"), py::arg("ymax"),
      "Writes CropWindow xmin xmax ymin ymax.");
  // Goes through the shared helper although it belongs to the camera: a projection is a name with
  // a parameter list, just as a shader is.
  DefineNamedList(ri, "Projection", &RibWriter::ProjectionV,
                  "Writes Projection with the projection's name (PERSPECTIVE, ORTHOGRAPHIC, ...) "
                  "and its parameters, each with its declared number of values.");
  DefineCall(
      ri, "Clipping",
      [](Call& call, Real hither, Real yon) {
        call.Write([&](RibWriter& w) { w.Clipping(hither, yon); });
      },
      py::arg("hither"), py::arg("yon"), "Writes Clipping hither yon.");
  DefineCall(
      ri, "DepthOfField",
      [](Call& call, Real fstop, Real focallength, Real focaldistance) {
        call.Write([&](RibWriter& w) { w.DepthOfField(fstop, focallength, focaldistance); });
      },
      py::arg("fstop"), py::arg("focallength"), py::arg("focaldistance"),
      "Writes DepthOfField fstop focallength focaldistance.");
  DefineCall(
      ri, "Shutter",
      [](Call& call, Real open, Real close) {
        call.Write([&](RibWriter& w) { w.Shutter(open, close); });
      },
      py::arg("opentime"), py::arg("closetime"), "Writes Shutter opentime closetime.");
}

void DefineImage(py::class_<Ri>& ri) {
  DefineCall(
      ri, "PixelVariance",
      [](Call& call, Real variance) {
        call.Write([&](RibWriter& w) { w.PixelVariance(variance); });
      },
      py::arg("variance"), "Writes PixelVariance.");
  DefineCall(
      ri, "PixelSamples",
      [](Call& call, Real x, Real y) { call.Write([&](RibWriter& w) { w.PixelSamples(x, y); }); },
      py::arg("xsamples"), py::arg("ysamples"), "Writes PixelSamples xsamples ysamples.");
  DefineCall(
      ri, "PixelFilter",
      [](Call& call, FilterArg filter, Real xwidth, Real ywidth) {
        // The Python filter is mapped to a C function pointer before the write begins. The writer
        // sees only that pointer, never the Python object.
        RtFilterFunc function = FilterOf(filter, call.name);
        call.Write([&](RibWriter& w) { w.PixelFilter(function, xwidth, ywidth); });
      },
      py::arg("filter"), py::arg("xwidth"), py::arg("ywidth"),
      "Writes PixelFilter with the filter's name and widths. The five standard filters "
      "(GaussianFilter, BoxFilter, ...) are written by name; any other function, or None, "
      "as \"\". The filter is never called.");
  DefineCall(
      ri, "Exposure",
      [](Call& call, Real gain, Real gamma) {
        call.Write([&](RibWriter& w) { w.Exposure(gain, gamma); });
      },
      py::arg("gain"), py::arg("gamma"), "Writes Exposure gain gamma.");
  DefineCall(
      ri, "Quantize",
      [](Call& call, const std::string& type, RtInt one, RtInt min, RtInt max, Real dither) {
        call.Write(
            [&](RibWriter& w) { w.Quantize(Token(type, call.name), one, min, max, dither); });
      },
      py::arg("type"), py::arg("one"), py::arg("min"), py::arg("max"), py::arg("ditheramplitude"),
      "Writes Quantize with the type (\"rgba\" or \"z\") and its four numbers.");
  DefineCall(
      ri, "Display",
      [](Call& call, const std::string& name, const std::string& type, const std::string& mode,
         ParamList params) {
        // Display has its own lambda because DefineNamedList handles one leading name and this
        // call has three. The dict is still converted first, and the three texts go through Token
        // in the argument list.
        ParamDict list(call.Writer(), params, call.name);
        call.Write([&](RibWriter& w) {
          w.DisplayV(Token(name, call.name), Token(type, call.name), Token(mode, call.name),
                     list.Size(), list.Tokens(), list.Values());
        });
      },
      py::arg("name"), py::arg("type"), py::arg("mode"), py::arg("params") = py::none(),
      "Writes Display with the image name, the display type (FILE, FRAMEBUFFER, ...), the mode "
      "(RGB, RGBA, ...) and the parameters.");
  DefineNamedList(ri, "Hider", &RibWriter::HiderV,
                  "Writes Hider with the hider's type (HIDDEN, PAINT, ...) and its parameters.");
  DefineCall(
      ri, "ColorSamples",
      [](Call& call, FloatArray nRGB, FloatArray RGBn) {
        Values<RtFloat> toRgb, fromRgb;
        toRgb.Read(nRGB, call.Named("nRGB"));
        fromRgb.Read(RGBn, call.Named("RGBn"));
        // The two arrays are of equal length when they pass, so testing one of them for a multiple
        // of 3 covers both. Lengths 6 and 6 pass as 2 samples; 6 and 3 fail for being unequal, 4
        // and 4 for the remainder. Two empty arrays pass as 0 samples.
        if (toRgb.Size() % 3 != 0 || toRgb.Size() != fromRgb.Size()) {
          throw py::value_error(
              "ColorSamples: nRGB and RGBn take 3 values per sample each, given " +
              std::to_string(toRgb.Size()) + " and " + std::to_string(fromRgb.Size()));
        }
        // The writer method is called all the same, with the number of samples and not of values:
        // 6 floats in each array give 2.
        call.Write([&](RibWriter& w) {
          w.ColorSamples(static_cast<RtInt>(toRgb.Size() / 3), toRgb.Data(), fromRgb.Data());
        });
      },
      py::arg("nRGB"), py::arg("RGBn"),
      "Accepted and ignored, as colours are always three floats: writes nothing. nRGB and RGBn "
      "take 3 values per sample each.");
  DefineCall(
      ri, "RelativeDetail",
      [](Call& call, Real detail) { call.Write([&](RibWriter& w) { w.RelativeDetail(detail); }); },
      py::arg("relativedetail"), "Writes RelativeDetail.");
}

void DefineOptions(py::class_<Ri>& ri) {
  DefineCall(
      ri, "Option",
      [](Call& call, const std::string& name, ParamList params) {
        // This test has to come before ParamDict, whose first argument is call.Writer(). These
        // options choose the form of the next Begin, so they must work while there is no writer
        // yet. The raw params go to SetRibOptions, which reads them without any declaration.
        if (IsRibOption(name)) {
          SetRibOptions(call.ri, params);
          return;
        }
        // Every other option name takes the common path, spelled out here instead of using
        // DefineNamedList because of the branch above. The comparison is exact, so "Rib" comes
        // this way as well.
        ParamDict list(call.Writer(), params, call.name);
        call.Write([&](RibWriter& w) {
          w.OptionV(Token(name, call.name), list.Size(), list.Tokens(), list.Values());
        });
      },
      py::arg("name"), py::arg("params") = py::none(),
      "Writes Option with the option's name and its parameters. The names \"rib\" and \"RIB\" "
      "write nothing and need no context: {\"format\": \"binary\"} (or {\"binary\": 1}) makes "
      "the next Begin of this object write binary floats, {\"format\": \"ascii\"} text.");
}

// Color and Opacity demand exactly 3 values, so a single grey number is refused and not spread
// over the channels. The Begin and End calls are separate requests, and nothing here checks that
// they match.
void DefineShadingAttributes(py::class_<Ri>& ri) {
  DefineNoArguments(ri, "AttributeBegin", &RibWriter::AttributeBegin, "Writes AttributeBegin.");
  DefineNoArguments(ri, "AttributeEnd", &RibWriter::AttributeEnd, "Writes AttributeEnd.");
  DefineFixedFloats(ri, "Color", &RibWriter::Color, 3, "color",
                    "Writes Color with the 3 values of color.");
  DefineFixedFloats(ri, "Opacity", &RibWriter::Opacity, 3, "color",
                    "Writes Opacity with the 3 values of color.");
  DefineCall(
      ri, "TextureCoordinates",
      [](Call& call, Real s1, Real t1, Real s2, Real t2, Real s3, Real t3, Real s4, Real t4) {
        call.Write(
            [&](RibWriter& w) { w.TextureCoordinates(s1, t1, s2, t2, s3, t3, s4, t4); });
      },
      py::arg("s1"), py::arg("t1"), py::arg("s2"), py::arg("t2"), py::arg("s3"), py::arg("t3"),
      py::arg("s4"), py::arg("t4"), "Writes TextureCoordinates with the eight numbers.");
  DefineCall(
      ri, "ShadingRate",
      [](Call& call, Real size) { call.Write([&](RibWriter& w) { w.ShadingRate(size); }); },
      py::arg("size"), "Writes ShadingRate.");
  DefineOneToken(ri, "ShadingInterpolation", &RibWriter::ShadingInterpolation, "type",
                 "Writes ShadingInterpolation with the type (CONSTANT or SMOOTH).");
  DefineCall(
      ri, "Matte",
      [](Call& call, bool onoff) {
        // The Python bool is mapped to the interface's own constants, as in Illuminate, so the
        // writer gets one of two known values.
        call.Write([&](RibWriter& w) { w.Matte(onoff ? RI_TRUE : RI_FALSE); });
      },
      py::arg("onoff"), "Writes Matte 1 or Matte 0.");
  DefineNamedList(ri, "Attribute", &RibWriter::AttributeV,
                  "Writes Attribute with the attribute's name and its parameters, each with its "
                  "declared number of values.");
}

// Bounds are given axis by axis, not as two corners. A box from (0, 0, 0) to (1, 2, 3) is the six
// values 0, 1, 0, 2, 0, 3; the corner order 0, 0, 0, 1, 2, 3 has the right count and would pass
// the length check with another meaning.
void DefineGeometryAttributes(py::class_<Ri>& ri) {
  DefineFixedFloats(ri, "Bound", &RibWriter::Bound, 6, "bound",
                    "Writes Bound with the 6 values xmin xmax ymin ymax zmin zmax.");
  DefineFixedFloats(ri, "Detail", &RibWriter::Detail, 6, "bound",
                    "Writes Detail with the 6 values xmin xmax ymin ymax zmin zmax.");
  // The four numbers go to the writer as given; this definition does not check that they ascend.
  DefineCall(
      ri, "DetailRange",
      [](Call& call, Real minvisible, Real lower, Real upper, Real maxvisible) {
        call.Write([&](RibWriter& w) { w.DetailRange(minvisible, lower, upper, maxvisible); });
      },
      py::arg("minvisible"), py::arg("lowertransition"), py::arg("uppertransition"),
      py::arg("maxvisible"), "Writes DetailRange with the four numbers.");
  DefineCall(
      ri, "GeometricApproximation",
      [](Call& call, const std::string& type, Real value) {
        call.Write([&](RibWriter& w) { w.GeometricApproximation(Token(type, call.name), value); });
      },
      py::arg("type"), py::arg("value"), "Writes GeometricApproximation type value.");
  DefineOneToken(ri, "GeometricRepresentation", &RibWriter::GeometricRepresentation, "type",
                 "Writes GeometricRepresentation with the type.");
  DefineCall(
      ri, "Sides", [](Call& call, RtInt sides) { call.Write([&](RibWriter& w) { w.Sides(sides); }); },
      py::arg("sides"), "Writes Sides 1 or Sides 2.");
  DefineOneToken(ri, "Orientation", &RibWriter::Orientation, "orientation",
                 "Writes Orientation with INSIDE, OUTSIDE, LH or RH.");
  DefineNoArguments(ri, "ReverseOrientation", &RibWriter::ReverseOrientation,
                    "Writes ReverseOrientation.");
}

// The two matrix calls share DefineFixedFloats with the colours: Array is deduced from the writer
// method's parameter, which for them is a pointer to rows of four. The other transforms take their
// numbers one by one, so each needs a lambda of its own.
void DefineTransforms(py::class_<Ri>& ri) {
  DefineNoArguments(ri, "Identity", &RibWriter::Identity, "Writes Identity.");
  // The 16 values are taken row after row and are not transposed on the way. Index 3 is the end of
  // the first row, and indices 12 to 14 are the first three values of the last.
  DefineFixedFloats(
      ri, "ConcatTransform", &RibWriter::ConcatTransform, 16, "transform",
      "Writes ConcatTransform with the 16 values of the matrix, row after row (a 4x4 nested "
      "sequence or 16 numbers).");
  DefineFixedFloats(ri, "Transform", &RibWriter::Transform, 16, "transform",
                    "Writes Transform with the 16 values of the matrix, row after row.");
  DefineCall(
      ri, "Perspective",
      [](Call& call, Real fov) { call.Write([&](RibWriter& w) { w.Perspective(fov); }); },
      py::arg("fov"), "Writes Perspective fov.");
  DefineCall(
      ri, "Translate",
      [](Call& call, Real dx, Real dy, Real dz) {
        call.Write([&](RibWriter& w) { w.Translate(dx, dy, dz); });
      },
      py::arg("dx"), py::arg("dy"), py::arg("dz"), "Writes Translate dx dy dz.");
  DefineCall(
      ri, "Rotate",
      [](Call& call, Real angle, Real dx, Real dy, Real dz) {
        call.Write([&](RibWriter& w) { w.Rotate(angle, dx, dy, dz); });
      },
      py::arg("angle"), py::arg("dx"), py::arg("dy"), py::arg("dz"),
      "Writes Rotate angle dx dy dz (angle in degrees).");
  DefineCall(
      ri, "Scale",
      [](Call& call, Real sx, Real sy, Real sz) {
        call.Write([&](RibWriter& w) { w.Scale(sx, sy, sz); });
      },
      py::arg("sx"), py::arg("sy"), py::arg("sz"), "Writes Scale sx sy sz.");
  DefineCall(
      ri, "Skew",
      [](Call& call, Real angle, Real dx1, Real dy1, Real dz1, Real dx2, Real dy2, Real dz2) {
        call.Write([&](RibWriter& w) { w.Skew(angle, dx1, dy1, dz1, dx2, dy2, dz2); });
      },
      py::arg("angle"), py::arg("dx1"), py::arg("dy1"), py::arg("dz1"), py::arg("dx2"),
      py::arg("dy2"), py::arg("dz2"), "Writes Skew with the angle and the two vectors.");
  DefineOneToken(ri, "CoordinateSystem", &RibWriter::CoordinateSystem, "space",
                 "Writes CoordinateSystem with the space's name.");
  DefineOneToken(ri, "CoordSysTransform", &RibWriter::CoordSysTransform, "space",
                 "Writes CoordSysTransform with the space's name.");
  DefineCall(
      ri, "TransformPoints",
      [](Call& call, const std::string&, const std::string&, FloatArray) -> py::object {
        // The writer is asked for and then dropped, so the call needs a context just as the
        // writing calls do, although it writes nothing. The two space names and the points are
        // converted by type only and not used.
        call.Writer();
        return py::none();
      },
      py::arg("fromspace"), py::arg("tospace"), py::arg("points"),
      "A RIB stream cannot transform points: writes nothing and returns None.");
  DefineNoArguments(ri, "TransformBegin", &RibWriter::TransformBegin, "Writes TransformBegin.");
  DefineNoArguments(ri, "TransformEnd", &RibWriter::TransformEnd, "Writes TransformEnd.");
  DefineCall(
      ri, "MotionBegin",
      [](Call& call, py::args times) {
        Values<RtFloat> values;
        // Tells the two call forms apart. MotionBegin(0.5) has one argument that is a number, so
        // the argument tuple itself is read and gives one time; MotionBegin([0, 1]) has one
        // argument that is not, so that list is read and gives two. With no arguments the tuple is
        // empty and the count is 0.
        if (times.size() == 1 && !PyNumber_Check(times[0].ptr())) {
          values.Read(times[0], call.Named("times"));
        } else {
          values.Read(times, call.Named("times"));
        }
        // The writer takes the count as an RtInt, so the size is compared as size_t before the
        // cast below. Past the limit the cast could turn the count negative.
        if (values.Size() > static_cast<size_t>(INT32_MAX)) {
          throw py::value_error("MotionBegin: more than 2147483647 times");
        }
        call.Write([&](RibWriter& w) {
          w.MotionBeginV(static_cast<RtInt>(values.Size()), values.Data());
        });
      },
      "MotionBegin(t0, t1, ...) or MotionBegin([t0, t1, ...]): writes MotionBegin with the "
      "times, as many as given.");
  DefineNoArguments(ri, "MotionEnd", &RibWriter::MotionEnd, "Writes MotionEnd.");
}

// The six shader calls differ only in the writer method and the help text. Lights need DefineLight
// because they return a handle and accept handle=, and Illuminate is the call that uses such a
// handle again.
void DefineShaders(py::class_<Ri>& ri) {
  DefineNamedList(ri, "Surface", &RibWriter::SurfaceV,
                  "Writes Surface with the shader's name and its parameters, each with its "
                  "declared number of values (constant and uniform alike: one element).");
  DefineNamedList(ri, "Displacement", &RibWriter::DisplacementV,
                  "Writes Displacement with the shader's name and its parameters.");
  DefineNamedList(ri, "Atmosphere", &RibWriter::AtmosphereV,
                  "Writes Atmosphere with the shader's name and its parameters.");
  DefineNamedList(ri, "Interior", &RibWriter::InteriorV,
                  "Writes Interior with the shader's name and its parameters.");
  DefineNamedList(ri, "Exterior", &RibWriter::ExteriorV,
                  "Writes Exterior with the shader's name and its parameters.");
  DefineNamedList(ri, "Imager", &RibWriter::ImagerV,
                  "Writes Imager with the shader's name and its parameters.");
  DefineLight(ri, "LightSource", &RibWriter::LightSourceV,
              "Writes LightSource with the shader's name, a new handle and the parameters, and "
              "returns the handle. Handles count from 1 in each context, shared with "
              "AreaLightSource; handle=\"key\" names the light instead: written as \"key\", "
              "which Illuminate then writes (an int handle= is written as that number).");
  DefineLight(ri, "AreaLightSource", &RibWriter::AreaLightSourceV,
              "Writes AreaLightSource with the shader's name, a new handle (or the name "
              "handle= gives, quoted) and the parameters, and returns the handle.");
  DefineCall(
      ri, "Illuminate",
      [](Call& call, const LightHandle& light, bool onoff) {
        // The Python handle is turned back into the writer's own before call.Write, so a name that
        // this context gave out no handle for raises ValueError with nothing written.
        RtLightHandle handle = WriterHandle(call.Writer(), light, call.name);
        call.Write([&](RibWriter& w) { w.Illuminate(handle, onoff ? RI_TRUE : RI_FALSE); });
      },
      py::arg("light"), py::arg("onoff"),
      "Writes Illuminate with a handle LightSource, AreaLightSource or Light returned (its "
      "number, or its name quoted), and 1 or 0. ValueError for a name this context gave out "
      "no handle of.");
}

// A declaration the writer would refuse is refused here, before anything is
// written: a wrong word would otherwise leave the name undeclared and every
// later use of it an error of its own.
void RequireDeclaration(const std::string& name, const std::string& declaration) {
  // Both are filled in by FindUnknownDeclarationWord and are read only after it has reported a
  // problem, which is why they start without a value.
  const char* word;
  int length;
  // An empty declaration is let through without a look at its words and is left to the writer. The
  // test stands first, so the word search never sees an empty text.
  if (declaration.empty() || !FindUnknownDeclarationWord(declaration.c_str(), &word, &length)) {
    return;
  }
  std::string head = "Declare: \"" + Shown(name) + "\" \"" + Shown(declaration) + "\": ";
  // Length 0 marks a declaration that lacks a type, where there is no word to quote. Otherwise the
  // word is copied by its length, since it need not end in a zero byte.
  if (length == 0) throw py::value_error(head + "no type");
  throw py::value_error(head + "unknown word \"" + std::string(word, length) + "\"");
}

void DefineDeclarations(py::class_<Ri>& ri) {
  DefineCall(
      ri, "Declare",
      [](Call& call, const std::string& name, const std::string& declaration) {
        // Both texts are passed through Token first. The pointers must stay good until Declare
        // returns, which holds because name and declaration are references that last for the whole
        // call.
        const char* token = Token(name, call.name);
        const char* text = Token(declaration, call.name);
        // Fetched before the declaration is examined, so a missing context is reported ahead of a
        // wrong word. The check in turn has to come before call.Write, or the request could go out
        // with a declaration that the writer does not accept.
        RibWriter& writer = call.Writer();
        RequireDeclaration(name, declaration);
        RtToken declared = call.Write([&](RibWriter&) { return writer.Declare(token, text); });
        // Copies the returned text into a string of its own, from which pybind11 makes the Python
        // str, so the result does not depend on how long the writer's token lives.
        return std::string(declared);
      },
      py::arg("name"), py::arg("declaration"),
      "Writes Declare with the name and the declaration (such as \"varying float[2]\"), which "
      "then decides how many values the name takes; returns the name. ValueError for a "
      "declaration of no known type.");
}

void DefineArchives(py::class_<Ri>& ri) {
  DefineCall(
      ri, "ArchiveRecord",
      [](Call& call, const std::string& type, TextArg format, py::args args) {
        // The comparison is exact and comes first, so an unknown type is refused before the format
        // is read or any formatting code of the arguments runs.
        if (type != "comment" && type != "structure" && type != "verbatim") {
          throw py::value_error(
              "ArchiveRecord: the type is \"comment\", \"structure\" or "
              "\"verbatim\", not \"" +
              Shown(type) + "\"");
        }
        // A bytes format is its UTF-8 text, as a str one would be.
        std::string text = TextOf(format, call.Named("format"));
        // Without further arguments the text is left as it is, so a lone percent sign is kept:
        // "50% done" is written just so. With arguments it is a Python format, in which a literal
        // percent sign must be doubled.
        if (args.size() > 0) {
          // The % operator on bytes would follow the rules for bytes and give bytes, so such a
          // format is decoded to str first. Decoding returns a new reference, which steal takes
          // over; a str format belongs to the caller, so borrow adds a reference of its own.
          py::object pattern = PyBytes_Check(format.ptr())
                                   ? py::reinterpret_steal<py::object>(PyUnicode_DecodeUTF8(
                                         text.data(), static_cast<Py_ssize_t>(text.size()), nullptr))
                                   : py::reinterpret_borrow<py::object>(format.object);
          // Decoding gives null and leaves a Python exception set when the bytes are not valid
          // UTF-8. It has to be passed on here, before an attribute is looked up on the null
          // object.
          if (!pattern) throw py::error_already_set();
          // The arguments go in as one tuple, as in format % args: "frame %d of %d" with 3 and 10
          // becomes "frame 3 of 10". The result replaces text, which from here on is the finished
          // record.
          text = py::str(pattern.attr("__mod__")(args));
        }
        // The result is dropped, as the write below uses text itself. The call stands after the
        // formatting so that it covers what the arguments brought in and not just the format.
        Token(text, call.name);
        // ArchiveRecord takes a printf format of its own. The finished text is passed as the value
        // of "%s", so a percent sign in it is written as it stands and does not start a
        // conversion.
        call.Write([&](RibWriter& w) { w.ArchiveRecord(type.c_str(), "%s", text.c_str()); });
      },
      py::arg("type"), py::arg("format"),
      "Writes a record: \"comment\" as \"# text\", \"structure\" as \"##text\", \"verbatim\" as "
      "the bare text (no newline added). With further arguments the text is format % args, "
      "as printf would give it.");
  DefineCall(
      ri, "ReadArchive",
      [](Call& call, const std::string& name, CallbackArg callback, ParamList params) {
        // The callback is checked so that a wrong argument shows up at the call, but it goes no
        // further: the writer is given nullptr in its place below.
        if (!callback.is_none() && !PyCallable_Check(callback.ptr())) {
          throw py::type_error("ReadArchive: the callback must be callable or None");
        }
        ParamDict list(call.Writer(), params, call.name);
        call.Write([&](RibWriter& w) {
          w.ReadArchiveV(Token(name, call.name), nullptr, list.Size(), list.Tokens(),
                         list.Values());
        });
      },
      py::arg("name"), py::arg("callback") = py::none(), py::arg("params") = py::none(),
      "Writes ReadArchive with the archive's name and the parameters; the callback is never "
      "called.");
  DefineCall(
      ri, "ErrorHandler",
      [](Call& call, HandlerArg handler) {
        RtErrorHandler standard = StandardHandlerOf(handler);
        // A null pointer means that the handler is not one of the three standard ones. RIB names a
        // handler by a word, so there would be nothing to write for a function of the caller's.
        if (standard == nullptr) {
          throw py::value_error(
              "ErrorHandler: only ErrorIgnore, ErrorPrint and ErrorAbort can be written");
        }
        call.Write([&](RibWriter& w) { w.ErrorHandler(standard); });
      },
      py::arg("handler"),
      "Writes ErrorHandler \"ignore\", \"print\" or \"abort\" for ErrorIgnore, ErrorPrint or "
      "ErrorAbort; the library's own errors raise RiError whatever the handler.");
}

// The plugins of path-tracing renderers and co-shaders: a name, a handle
// and a parameter list of no primitive.
using PluginCall = RtVoid (RibWriter::*)(RtToken, RtToken, RtInt, RtToken[], RtPointer[]);

void DefinePlugin(py::class_<Ri>& ri, const char* name, PluginCall write, const char* what) {
  // Keeps the help texts alive for the whole program, as their c_str() pointers are handed out
  // below. A deque leaves its elements in place when it grows at the end; a vector would move
  // them, and pointers to short strings stored inside the elements would go stale.
  static std::deque<std::string> docs;
  docs.push_back(std::string("Writes ") + name + " with the " + what +
                 "'s name, its handle (a str, by which other nodes name it) and its parameters, "
                 "each with its declared number of values (a \"reference\" declaration takes "
                 "one str per element, naming another node's output).");
  // The handle is a required text and is passed on as given. These calls return nothing, since the
  // script already holds the name by which other nodes refer to this one.
  DefineCall(
      ri, name,
      [write](Call& call, const std::string& plugin, const std::string& handle,
              ParamList params) {
        ParamDict list(call.Writer(), params, call.name);
        call.Write(
            [&](RibWriter& w) {
              (w.*write)(Token(plugin, call.name), Token(handle, call.name), list.Size(),
                         list.Tokens(), list.Values());
            },
            list.ValueCount());
      },
      py::arg("name"), py::arg("handle"), py::arg("params") = py::none(), docs.back().c_str());
}

void DefinePlugins(py::class_<Ri>& ri) {
  DefinePlugin(ri, "Bxdf", &RibWriter::BxdfV, "bxdf");
  DefinePlugin(ri, "Pattern", &RibWriter::PatternV, "pattern");
  DefinePlugin(ri, "Integrator", &RibWriter::IntegratorV, "integrator");
  DefinePlugin(ri, "DisplayFilter", &RibWriter::DisplayFilterV, "display filter");
  DefinePlugin(ri, "SampleFilter", &RibWriter::SampleFilterV, "sample filter");
  DefinePlugin(ri, "Displace", &RibWriter::DisplaceV, "displacement plugin");
  DefinePlugin(ri, "Shader", &RibWriter::ShaderV, "co-shader");
  // Has the same arguments as the plugins above but needs its own lambda: LightV returns a light
  // handle, which does not fit PluginCall, and the script needs it for Illuminate.
  DefineCall(
      ri, "Light",
      [](Call& call, const std::string& plugin, const std::string& handle, ParamList params) {
        ParamDict list(call.Writer(), params, call.name);
        RtLightHandle written = call.Write(
            [&](RibWriter& w) {
              return w.LightV(Token(plugin, call.name), Token(handle, call.name), list.Size(),
                              list.Tokens(), list.Values());
            },
            list.ValueCount());
        // Gives the same Python type as LightSource and AreaLightSource do, so Illuminate takes
        // the lights of both styles without telling them apart.
        return HandleOf<LightHandle>(call.Writer(), written);
      },
      py::arg("name"), py::arg("handle"), py::arg("params") = py::none(),
      "Writes Light with the light plugin's name, its handle and its parameters, and returns "
      "the handle as a LightHandle of that name, which Illuminate writes quoted.");
  DefineNamedList(ri, "Camera", &RibWriter::CameraV,
                  "Writes Camera with the camera projection plugin's name and its parameters.");
  // The first argument holds a whole inline declaration, type and name together, and not a bare
  // name, hence the other keyword. It is passed on as one text and is not taken apart here.
  DefineNamedList(ri, "DisplayChannel", &RibWriter::DisplayChannelV,
                  "Writes DisplayChannel with the channel (its inline declaration, such as "
                  "\"varying color Ci\") and its parameters.",
                  "channel");
  DefineNamedList(ri, "PixelSampleImager", &RibWriter::PixelSampleImagerV,
                  "Writes PixelSampleImager with the imager's name and its parameters.");
  DefineCall(
      ri, "VolumePixelSamples",
      [](Call& call, Real x, Real y) {
        call.Write([&](RibWriter& w) { w.VolumePixelSamples(x, y); });
      },
      py::arg("xsamples"), py::arg("ysamples"), "Writes VolumePixelSamples xsamples ysamples.");
}

// The blocks of RIB after 3.2: inline archives, conditional RIB,
// resources and edits.
void DefineModernBlocks(py::class_<Ri>& ri) {
  DefineCall(
      ri, "ArchiveBegin",
      [](Call& call, const std::string& name, ParamList params) {
        ParamDict list(call.Writer(), params, call.name);
        // The lambda returns the writer's handle through call.Write, as the light calls do.
        RtArchiveHandle archive = call.Write([&](RibWriter& w) {
          return w.ArchiveBeginV(Token(name, call.name), list.Size(), list.Tokens(),
                                 list.Values());
        });
        // The handle is an untyped pointer that is read here as the archive's name, ending in a
        // zero byte. It is copied into a string, so Python gets a plain str that ReadArchive takes
        // as its name.
        return std::string(static_cast<const char*>(archive));
      },
      py::arg("name"), py::arg("params") = py::none(),
      "Writes ArchiveBegin with the archive's name and the parameters, and returns the name, "
      "by which ReadArchive reads the archive later in the stream.");
  DefineNoArguments(ri, "ArchiveEnd", &RibWriter::ArchiveEnd, "Writes ArchiveEnd.");
  // The condition is passed on as text and is not evaluated here. The calls between IfBegin and
  // IfEnd therefore all run in Python and are all written, whichever branch the reader of the
  // stream will choose.
  DefineNamedList(ri, "IfBegin", &RibWriter::IfBeginV,
                  "Writes IfBegin with the condition's expression and the parameters.",
                  "expression");
  DefineNamedList(ri, "ElseIf", &RibWriter::ElseIfV,
                  "Writes ElseIf with the condition's expression and the parameters.",
                  "expression");
  DefineNoArguments(ri, "Else", &RibWriter::Else, "Writes Else.");
  DefineNoArguments(ri, "IfEnd", &RibWriter::IfEnd, "Writes IfEnd.");
  // The handle comes first and the type second, the reverse of Bxdf and its kind, where the
  // plugin's name leads. That is why DefinePlugin, with its fixed keywords, is not used for it.
  DefineCall(
      ri, "Resource",
      [](Call& call, const std::string& handle, const std::string& type, ParamList params) {
        ParamDict list(call.Writer(), params, call.name);
        call.Write([&](RibWriter& w) {
          w.ResourceV(Token(handle, call.name), Token(type, call.name), list.Size(),
                      list.Tokens(), list.Values());
        });
      },
      py::arg("handle"), py::arg("type"), py::arg("params") = py::none(),
      "Writes Resource with the resource's handle, its type and the parameters.");
  DefineNoArguments(ri, "ResourceBegin", &RibWriter::ResourceBegin, "Writes ResourceBegin.");
  DefineNoArguments(ri, "ResourceEnd", &RibWriter::ResourceEnd, "Writes ResourceEnd.");
  // The edit blocks are built from the same three helpers as the rest: a name with parameters, a
  // single name or no argument at all. Each End is a request of its own, which the script has to
  // write.
  DefineNamedList(ri, "EditBegin", &RibWriter::EditBeginV,
                  "Writes EditBegin with the edit's name and the parameters.");
  DefineNoArguments(ri, "EditEnd", &RibWriter::EditEnd, "Writes EditEnd.");
  DefineNamedList(ri, "EditWorldBegin", &RibWriter::EditWorldBeginV,
                  "Writes EditWorldBegin with the edit's name and the parameters.");
  DefineNoArguments(ri, "EditWorldEnd", &RibWriter::EditWorldEnd, "Writes EditWorldEnd.");
  DefineOneToken(ri, "EditAttributeBegin", &RibWriter::EditAttributeBegin, "name",
                 "Writes EditAttributeBegin with the name of the attribute block edited.");
  DefineNoArguments(ri, "EditAttributeEnd", &RibWriter::EditAttributeEnd,
                    "Writes EditAttributeEnd.");
  DefineOneToken(ri, "ScopedCoordinateSystem", &RibWriter::ScopedCoordinateSystem, "space",
                 "Writes ScopedCoordinateSystem with the space's name.");
  DefineCall(
      ri, "System",
      [](Call& call, const std::string& command) {
        call.Write([&](RibWriter& w) { w.System(Token(command, call.name)); });
      },
      py::arg("command"),
      "Writes System with the command, quoted, for the renderer to run; nothing is run here.");
}

}  // namespace

// Each group only adds methods to ri and reads nothing that another group added, so their order is
// free. A new group has to be called here, or its methods never reach Python.
void DefineCalls(py::class_<Ri>& ri) {
  DefineFrames(ri);
  DefineCamera(ri);
  DefineImage(ri);
  DefineOptions(ri);
  DefineShadingAttributes(ri);
  DefineGeometryAttributes(ri);
  DefineTransforms(ri);
  DefineShaders(ri);
  DefineDeclarations(ri);
  DefineArchives(ri);
  DefinePlugins(ri);
  DefineModernBlocks(ri);
}

}  // namespace python
}  // namespace quastor
