// The Ri methods that are not geometry: frames and the world, options,
// attributes, transforms and motion, shaders and lights, declarations,
// archives and error handlers.
#include <pybind11/pybind11.h>

#include <cstdint>  // intptr_t: light handles
#include <cstring>  // strcmp: the "rib" options

#include "python/py_ri.h"

namespace quastor {
namespace python {
namespace {

// The match is exact: "Rib" is not one of the two spellings and goes to the writer like any other
// option.
bool IsRibOption(const std::string& name) { return name == "rib" || name == "RIB"; }

// Shader-like calls: a name, then a parameter list of no primitive.
using NamedListCall = RtVoid (RibWriter::*)(RtToken, RtInt, RtToken[], RtPointer[]);

// Registers one Python method around a writer member that takes a name and a parameter list. The
// lambda outlives this function, so it captures call and write by value; call is still just a
// pointer, which is why it has to be a string literal or something else that lasts as long as the
// module.
void DefineNamedList(py::class_<Ri>& ri, const char* call, NamedListCall write, const char* doc) {
  ri.def(
      call,
      [call, write](Ri& self, const std::string& name, py::handle params) {
        // Every method bound here opens with the guard. Being declared first it is destroyed last,
        // so it still stands while the parameter list below is torn down, also when an exception
        // leaves the lambda.
        CallGuard guard(self);
        RibWriter& writer = self.Writer(call);
        // ParamDict is built against the writer, so the writer has to be fetched first. The list
        // must stay in scope until the write is done, because the writer is handed the arrays that
        // list gives out.
        ParamDict list(writer, params, call);
        (writer.*write)(Token(name, call), list.Size(), list.Tokens(), list.Values());
        // The stream is checked once the whole call has been handed to the writer.
        self.CheckStream(call);
      },
      py::arg("name"), py::arg("params") = py::none(), doc);
}

// The simplest shape: no arguments to convert, so the member is called straight from the callable
// that WriteWith receives.
void DefineNoArguments(py::class_<Ri>& ri, const char* call, RtVoid (RibWriter::*write)(),
                       const char* doc) {
  ri.def(
      call,
      [call, write](Ri& self) {
        CallGuard guard(self);
        WriteWith(self, call, [&](RibWriter& w) { (w.*write)(); });
      },
      doc);
}

// For members that take a single string. The argument pointer names the Python keyword, so
// changing it breaks scripts that pass the value by keyword.
void DefineOneToken(py::class_<Ri>& ri, const char* call, RtVoid (RibWriter::*write)(RtToken),
                    const char* argument, const char* doc) {
  ri.def(
      call,
      [call, write](Ri& self, const std::string& token) {
        CallGuard guard(self);
        // token is a parameter of the outer lambda and lives until it returns, so the text
        // outlasts the write.
        WriteWith(self, call, [&](RibWriter& w) { (w.*write)(Token(token, call)); });
      },
      py::arg(argument), doc);
}

// Calls that take one array of a fixed number of floats (a colour, a bound,
// a matrix): the values are read whole before anything is written. Array is
// the writer's parameter type (RtFloat* or a matrix's RtFloat (*)[4]).
template <typename Array>
void DefineFixedFloats(py::class_<Ri>& ri, const char* call, RtVoid (RibWriter::*write)(Array),
                       size_t count, const char* argument, const char* doc) {
  ri.def(
      call,
      [call, write, count, argument](Ri& self, py::handle given) {
        CallGuard guard(self);
        Values<RtFloat> values;
        // count has to equal what the writer reads through Array, since the bare pointer carries
        // no length: 3 for a colour, 6 for a bound, 16 for a matrix. A smaller count here would
        // let the writer read past the values.
        ReadExactly(values, given, count, call, argument);
        // The values lie in one run, so the cast lets a matrix member see them as rows of four:
        // value 6 is row 1, column 2. For RtFloat* the cast changes nothing.
        WriteWith(self, call,
                  [&](RibWriter& w) { (w.*write)(reinterpret_cast<Array>(values.Data())); });
      },
      py::arg(argument), doc);
}

// Light sources return their handle.
using LightCall = RtLightHandle (RibWriter::*)(RtToken, RtInt, RtToken[], RtPointer[]);

// Follows the same steps as DefineNamedList, but keeps what the writer returns and hands it to
// Python.
void DefineLight(py::class_<Ri>& ri, const char* call, LightCall write, const char* doc) {
  ri.def(
      call,
      [call, write](Ri& self, const std::string& name, py::handle params) {
        CallGuard guard(self);
        RibWriter& writer = self.Writer(call);
        ParamDict list(writer, params, call);
        RtLightHandle handle =
            (writer.*write)(Token(name, call), list.Size(), list.Tokens(), list.Values());
        // Checked before the return, so an exception from the check means that Python gets no
        // handle.
        self.CheckStream(call);
        // The handle is a number carried in a pointer and is not dereferenced here. It goes
        // through intptr_t because a pointer cannot be cast directly to a narrower integer; a
        // pointer value of 3 becomes LightHandle{3}. Illuminate makes the opposite conversion.
        return LightHandle{static_cast<RtInt>(reinterpret_cast<intptr_t>(handle))};
      },
      py::arg("name"), py::arg("params") = py::none(), doc);
}

// The "rib" options as the binding reads them: "format" with a str,
// "binary" with an integer; other tokens are passed over.
void SetRibOptions(Ri& self, py::handle params) {
  // Without parameters there is nothing to set, and ribBinary keeps its value.
  if (params.is_none()) return;
  if (!PyDict_Check(params.ptr())) {
    throw py::type_error("Option: the parameter list must be a dict");
  }
  // A dict is walked in insertion order and both tokens set the same flag, so the later one wins:
  // {"format": "binary", "binary": 0} leaves ribBinary false.
  for (auto item : py::reinterpret_borrow<py::dict>(params)) {
    if (!PyUnicode_Check(item.first.ptr())) continue;
    // The key is compared as a whole, so one with a type in front, such as "int binary", matches
    // neither token and is passed over.
    std::string token = py::str(item.first);
    if (token == "format") {
      Strings format;
      format.Read(item.second, "Option: \"format\"");
      // Exactly one string equal to "binary" turns the flag on. Anything else that Read accepts,
      // such as "ascii", "Binary" or two strings, turns it off without an error.
      self.ribBinary = format.Size() == 1 && std::strcmp(format.Data()[0], "binary") == 0;
    } else if (token == "binary") {
      Values<RtInt> binary;
      binary.Read(item.second, "Option: \"binary\"");
      // The count is checked before Data()[0] is read, since an empty sequence has no first value.
      if (binary.Size() != 1) {
        throw py::value_error("Option: \"binary\" takes 1 values, given " +
                              std::to_string(binary.Size()));
      }
      // Any nonzero integer counts as on, so 2 has the same effect as 1.
      self.ribBinary = binary.Data()[0] != 0;
    }
  }
}

// Three forms recur in these functions. Members with a common signature go through the Define
// helpers, calls with their own mix of plain arguments use a lambda around WriteWith, and calls
// with a parameter dict that fit no helper fetch the writer, build a ParamDict and check the
// stream themselves.
void DefineFramesAndOptions(py::class_<Ri>& ri) {
  // pybind11 converts the arguments before the lambda runs, so a value that is not an integer
  // raises TypeError with no guard taken and nothing written. The same goes for the typed numbers
  // and strings of the methods below.
  ri.def(
      "FrameBegin",
      [](Ri& self, RtInt frame) {
        CallGuard guard(self);
        WriteWith(self, "FrameBegin", [&](RibWriter& w) { w.FrameBegin(frame); });
      },
      py::arg("frame"), "Writes FrameBegin and the frame number.");
  DefineNoArguments(ri, "FrameEnd", &RibWriter::FrameEnd, "Writes FrameEnd.");
  DefineNoArguments(ri, "WorldBegin", &RibWriter::WorldBegin, "Writes WorldBegin.");
  ri.def(
      "WorldEnd",
      [](Ri& self) {
        CallGuard guard(self);
        WriteWith(self, "WorldEnd", [&](RibWriter& w) { w.WorldEnd(); });
      },
      "Writes WorldEnd and flushes the stream, so the destination holds the whole world; "
      "RiError if writing failed.");

  ri.def(
      "Format",
      [](Ri& self, RtInt xres, RtInt yres, RtFloat aspect) {
        CallGuard guard(self);
        WriteWith(self, "Format", [&](RibWriter& w) { w.Format(xres, yres, aspect); });
      },
      py::arg("xresolution"), py::arg("yresolution"), py::arg("pixelaspectratio"),
      "Writes Format with the resolution and the pixel aspect ratio.");
  ri.def(
      "FrameAspectRatio",
      [](Ri& self, RtFloat aspect) {
        CallGuard guard(self);
        WriteWith(self, "FrameAspectRatio", [&](RibWriter& w) { w.FrameAspectRatio(aspect); });
      },
      py::arg("frameaspectratio"), "Writes FrameAspectRatio.");
  ri.def(
      "ScreenWindow",
      [](Ri& self, RtFloat left, RtFloat right, RtFloat bottom, RtFloat top) {
        CallGuard guard(self);
        // The four values share one type, so a swapped pair would still compile. The order is the
        // x pair and then the y pair, and it has to agree in the lambda's parameters, the py::arg
        // names and the writer call; CropWindow follows the same pattern.
        WriteWith(self, "ScreenWindow",
                  [&](RibWriter& w) { w.ScreenWindow(left, right, bottom, top); });
      },
      py::arg("left"), py::arg("right"), py::arg("bottom"), py::arg("top"),
      "Writes ScreenWindow left right bottom top.");
  ri.def(
      "CropWindow",
      [](Ri& self, RtFloat xmin, RtFloat xmax, RtFloat ymin, RtFloat ymax) {
        CallGuard guard(self);
        WriteWith(self, "CropWindow", [&](RibWriter& w) { w.CropWindow(xmin, xmax, ymin, ymax); });
      },
      py::arg("xmin"), py::arg("xmax"), py::arg("ymin"), py::arg("ymax"),
      "Writes CropWindow xmin xmax ymin ymax.");
  // The V members take a count and two arrays. The variadic forms of the Ri calls need their
  // argument list fixed at compile time, which a Python dict cannot give.
  DefineNamedList(ri, "Projection", &RibWriter::ProjectionV,
                  "Writes Projection with the projection's name (PERSPECTIVE, ORTHOGRAPHIC, ...) "
                  "and its parameters, each with its declared number of values.");
  ri.def(
      "Clipping",
      [](Ri& self, RtFloat hither, RtFloat yon) {
        CallGuard guard(self);
        WriteWith(self, "Clipping", [&](RibWriter& w) { w.Clipping(hither, yon); });
      },
      py::arg("hither"), py::arg("yon"), "Writes Clipping hither yon.");
  ri.def(
      "DepthOfField",
      [](Ri& self, RtFloat fstop, RtFloat focallength, RtFloat focaldistance) {
        CallGuard guard(self);
        WriteWith(self, "DepthOfField",
                  [&](RibWriter& w) { w.DepthOfField(fstop, focallength, focaldistance); });
      },
      py::arg("fstop"), py::arg("focallength"), py::arg("focaldistance"),
      "Writes DepthOfField fstop focallength focaldistance.");
  ri.def(
      "Shutter",
      [](Ri& self, RtFloat open, RtFloat close) {
        CallGuard guard(self);
        WriteWith(self, "Shutter", [&](RibWriter& w) { w.Shutter(open, close); });
      },
      py::arg("opentime"), py::arg("closetime"), "Writes Shutter opentime closetime.");
  ri.def(
      "PixelVariance",
      [](Ri& self, RtFloat variance) {
        CallGuard guard(self);
        WriteWith(self, "PixelVariance", [&](RibWriter& w) { w.PixelVariance(variance); });
      },
      py::arg("variance"), "Writes PixelVariance.");
  ri.def(
      "PixelSamples",
      [](Ri& self, RtFloat x, RtFloat y) {
        CallGuard guard(self);
        WriteWith(self, "PixelSamples", [&](RibWriter& w) { w.PixelSamples(x, y); });
      },
      py::arg("xsamples"), py::arg("ysamples"), "Writes PixelSamples xsamples ysamples.");
  ri.def(
      "PixelFilter",
      [](Ri& self, py::handle filter, RtFloat xwidth, RtFloat ywidth) {
        CallGuard guard(self);
        // The Python object is turned into a C function pointer before the writer is involved, and
        // the inner lambda uses just that pointer. An exception from the lookup therefore leaves
        // the stream as it was.
        RtFilterFunc function = FilterOf(filter, "PixelFilter");
        WriteWith(self, "PixelFilter",
                  [&](RibWriter& w) { w.PixelFilter(function, xwidth, ywidth); });
      },
      py::arg("filter"), py::arg("xwidth"), py::arg("ywidth"),
      "Writes PixelFilter with the filter's name and widths. The five standard filters "
      "(GaussianFilter, BoxFilter, ...) are written by name; any other function, or None, "
      "as \"\". The filter is never called.");
  ri.def(
      "Exposure",
      [](Ri& self, RtFloat gain, RtFloat gamma) {
        CallGuard guard(self);
        WriteWith(self, "Exposure", [&](RibWriter& w) { w.Exposure(gain, gamma); });
      },
      py::arg("gain"), py::arg("gamma"), "Writes Exposure gain gamma.");
  ri.def(
      "Quantize",
      [](Ri& self, const std::string& type, RtInt one, RtInt min, RtInt max, RtFloat dither) {
        CallGuard guard(self);
        WriteWith(self, "Quantize", [&](RibWriter& w) {
          // Token is given the call's name next to the text, as in the other methods, so the two
          // must be kept in step when a method is copied or renamed.
          w.Quantize(Token(type, "Quantize"), one, min, max, dither);
        });
      },
      py::arg("type"), py::arg("one"), py::arg("min"), py::arg("max"), py::arg("ditheramplitude"),
      "Writes Quantize with the type (\"rgba\" or \"z\") and its four numbers.");
  // Takes three strings before the parameters, so DefineNamedList does not fit and its steps are
  // repeated here: guard, writer, list, write, check.
  ri.def(
      "Display",
      [](Ri& self, const std::string& name, const std::string& type, const std::string& mode,
         py::handle params) {
        CallGuard guard(self);
        RibWriter& writer = self.Writer("Display");
        ParamDict list(writer, params, "Display");
        writer.DisplayV(Token(name, "Display"), Token(type, "Display"), Token(mode, "Display"),
                        list.Size(), list.Tokens(), list.Values());
        self.CheckStream("Display");
      },
      py::arg("name"), py::arg("type"), py::arg("mode"), py::arg("params") = py::none(),
      "Writes Display with the image name, the display type (FILE, FRAMEBUFFER, ...), the mode "
      "(RGB, RGBA, ...) and the parameters.");
  DefineNamedList(ri, "Hider", &RibWriter::HiderV,
                  "Writes Hider with the hider's type (HIDDEN, PAINT, ...) and its parameters.");
  ri.def(
      "ColorSamples",
      [](Ri& self, py::handle nRGB, py::handle RGBn) {
        CallGuard guard(self);
        // Both sequences are read in full before their sizes are compared, so the error message
        // can give both counts.
        Values<RtFloat> toRgb, fromRgb;
        toRgb.Read(nRGB, "ColorSamples: nRGB");
        fromRgb.Read(RGBn, "ColorSamples: RGBn");
        // Once the sizes are equal, testing one of them for a multiple of 3 covers both. 6 and 6
        // pass as two samples; 6 and 3, or 4 and 4, are refused; two empty sequences pass as zero
        // samples.
        if (toRgb.Size() % 3 != 0 || toRgb.Size() != fromRgb.Size()) {
          throw py::value_error(
              "ColorSamples: nRGB and RGBn take 3 values per sample each, given " +
              std::to_string(toRgb.Size()) + " and " + std::to_string(fromRgb.Size()));
        }
        // The call is still sent through WriteWith and the writer, like the calls that do produce
        // output.
        WriteWith(self, "ColorSamples", [&](RibWriter& w) {
          w.ColorSamples(static_cast<RtInt>(toRgb.Size() / 3), toRgb.Data(), fromRgb.Data());
        });
      },
      py::arg("nRGB"), py::arg("RGBn"),
      "Accepted and ignored, as colours are always three floats: writes nothing. nRGB and RGBn "
      "take 3 values per sample each.");
  ri.def(
      "RelativeDetail",
      [](Ri& self, RtFloat detail) {
        CallGuard guard(self);
        WriteWith(self, "RelativeDetail", [&](RibWriter& w) { w.RelativeDetail(detail); });
      },
      py::arg("relativedetail"), "Writes RelativeDetail.");
  ri.def(
      "Option",
      [](Ri& self, const std::string& name, py::handle params) {
        CallGuard guard(self);
        // Tested before Writer is called, since these names just set a flag on the Ri object and
        // have to work when there is no writer to fetch. The early return also skips the stream
        // check, as nothing was written.
        if (IsRibOption(name)) {
          SetRibOptions(self, params);
          return;
        }
        RibWriter& writer = self.Writer("Option");
        ParamDict list(writer, params, "Option");
        writer.OptionV(Token(name, "Option"), list.Size(), list.Tokens(), list.Values());
        self.CheckStream("Option");
      },
      py::arg("name"), py::arg("params") = py::none(),
      "Writes Option with the option's name and its parameters. The names \"rib\" and \"RIB\" "
      "write nothing and need no context: {\"format\": \"binary\"} (or {\"binary\": 1}) makes "
      "the next Begin of this object write binary floats, {\"format\": \"ascii\"} text.");
}

// The attribute calls. The counts given to DefineFixedFloats belong to the member beside them, so
// a change to a writer signature has to be matched here.
void DefineAttributes(py::class_<Ri>& ri) {
  DefineNoArguments(ri, "AttributeBegin", &RibWriter::AttributeBegin, "Writes AttributeBegin.");
  DefineNoArguments(ri, "AttributeEnd", &RibWriter::AttributeEnd, "Writes AttributeEnd.");
  // The count is fixed at 3 and does not depend on an earlier ColorSamples call.
  DefineFixedFloats(ri, "Color", &RibWriter::Color, 3, "color",
                    "Writes Color with the 3 values of color.");
  DefineFixedFloats(ri, "Opacity", &RibWriter::Opacity, 3, "color",
                    "Writes Opacity with the 3 values of color.");
  ri.def(
      "TextureCoordinates",
      [](Ri& self, RtFloat s1, RtFloat t1, RtFloat s2, RtFloat t2, RtFloat s3, RtFloat t3,
         RtFloat s4, RtFloat t4) {
        CallGuard guard(self);
        // The eight numbers are four s, t pairs in the order given, and they all have one type, so
        // only the position tells s2 from t1.
        WriteWith(self, "TextureCoordinates",
                  [&](RibWriter& w) { w.TextureCoordinates(s1, t1, s2, t2, s3, t3, s4, t4); });
      },
      py::arg("s1"), py::arg("t1"), py::arg("s2"), py::arg("t2"), py::arg("s3"), py::arg("t3"),
      py::arg("s4"), py::arg("t4"), "Writes TextureCoordinates with the eight numbers.");
  ri.def(
      "ShadingRate",
      [](Ri& self, RtFloat size) {
        CallGuard guard(self);
        WriteWith(self, "ShadingRate", [&](RibWriter& w) { w.ShadingRate(size); });
      },
      py::arg("size"), "Writes ShadingRate.");
  DefineOneToken(ri, "ShadingInterpolation", &RibWriter::ShadingInterpolation, "type",
                 "Writes ShadingInterpolation with the type (CONSTANT or SMOOTH).");
  ri.def(
      "Matte",
      [](Ri& self, bool onoff) {
        CallGuard guard(self);
        // pybind11 has already reduced the argument to a C++ bool, and it accepts more than True
        // and False: 2 arrives as true and is passed as RI_TRUE. The choice between the two
        // constants gives the writer its own boolean type.
        WriteWith(self, "Matte", [&](RibWriter& w) { w.Matte(onoff ? RI_TRUE : RI_FALSE); });
      },
      py::arg("onoff"), "Writes Matte 1 or Matte 0.");
  DefineFixedFloats(ri, "Bound", &RibWriter::Bound, 6, "bound",
                    "Writes Bound with the 6 values xmin xmax ymin ymax zmin zmax.");
  DefineFixedFloats(ri, "Detail", &RibWriter::Detail, 6, "bound",
                    "Writes Detail with the 6 values xmin xmax ymin ymax zmin zmax.");
  ri.def(
      "DetailRange",
      [](Ri& self, RtFloat minvisible, RtFloat lower, RtFloat upper, RtFloat maxvisible) {
        CallGuard guard(self);
        WriteWith(self, "DetailRange",
                  [&](RibWriter& w) { w.DetailRange(minvisible, lower, upper, maxvisible); });
      },
      py::arg("minvisible"), py::arg("lowertransition"), py::arg("uppertransition"),
      py::arg("maxvisible"), "Writes DetailRange with the four numbers.");
  ri.def(
      "GeometricApproximation",
      [](Ri& self, const std::string& type, RtFloat value) {
        CallGuard guard(self);
        WriteWith(self, "GeometricApproximation", [&](RibWriter& w) {
          // A string together with a number fits neither DefineOneToken nor DefineFixedFloats, so
          // the token is converted by hand.
          w.GeometricApproximation(Token(type, "GeometricApproximation"), value);
        });
      },
      py::arg("type"), py::arg("value"), "Writes GeometricApproximation type value.");
  DefineOneToken(ri, "GeometricRepresentation", &RibWriter::GeometricRepresentation, "type",
                 "Writes GeometricRepresentation with the type.");
  ri.def(
      "Sides",
      [](Ri& self, RtInt sides) {
        CallGuard guard(self);
        WriteWith(self, "Sides", [&](RibWriter& w) { w.Sides(sides); });
      },
      py::arg("sides"), "Writes Sides 1 or Sides 2.");
  DefineOneToken(ri, "Orientation", &RibWriter::Orientation, "orientation",
                 "Writes Orientation with INSIDE, OUTSIDE, LH or RH.");
  DefineNoArguments(ri, "ReverseOrientation", &RibWriter::ReverseOrientation,
                    "Writes ReverseOrientation.");
  DefineNamedList(ri, "Attribute", &RibWriter::AttributeV,
                  "Writes Attribute with the attribute's name and its parameters, each with its "
                  "declared number of values.");
}

// The transform calls and the motion blocks. Matrices use DefineFixedFloats, while the calls with
// separate numbers spell out their arguments so that Python can pass them by keyword.
void DefineTransforms(py::class_<Ri>& ri) {
  DefineNoArguments(ri, "Identity", &RibWriter::Identity, "Writes Identity.");
  // A matrix parameter decays to RtFloat (*)[4], and that is what Array is deduced as here. The 16
  // is 4 rows of 4.
  DefineFixedFloats(
      ri, "ConcatTransform", &RibWriter::ConcatTransform, 16, "transform",
      "Writes ConcatTransform with the 16 values of the matrix, row after row (a 4x4 nested "
      "sequence or 16 numbers).");
  DefineFixedFloats(ri, "Transform", &RibWriter::Transform, 16, "transform",
                    "Writes Transform with the 16 values of the matrix, row after row.");
  ri.def(
      "Perspective",
      [](Ri& self, RtFloat fov) {
        CallGuard guard(self);
        WriteWith(self, "Perspective", [&](RibWriter& w) { w.Perspective(fov); });
      },
      py::arg("fov"), "Writes Perspective fov.");
  ri.def(
      "Translate",
      [](Ri& self, RtFloat dx, RtFloat dy, RtFloat dz) {
        CallGuard guard(self);
        WriteWith(self, "Translate", [&](RibWriter& w) { w.Translate(dx, dy, dz); });
      },
      py::arg("dx"), py::arg("dy"), py::arg("dz"), "Writes Translate dx dy dz.");
  ri.def(
      "Rotate",
      [](Ri& self, RtFloat angle, RtFloat dx, RtFloat dy, RtFloat dz) {
        CallGuard guard(self);
        // The angle comes first and the axis after it. Skew below keeps the same order, with two
        // vectors after the angle.
        WriteWith(self, "Rotate", [&](RibWriter& w) { w.Rotate(angle, dx, dy, dz); });
      },
      py::arg("angle"), py::arg("dx"), py::arg("dy"), py::arg("dz"),
      "Writes Rotate angle dx dy dz (angle in degrees).");
  ri.def(
      "Scale",
      [](Ri& self, RtFloat sx, RtFloat sy, RtFloat sz) {
        CallGuard guard(self);
        WriteWith(self, "Scale", [&](RibWriter& w) { w.Scale(sx, sy, sz); });
      },
      py::arg("sx"), py::arg("sy"), py::arg("sz"), "Writes Scale sx sy sz.");
  ri.def(
      "Skew",
      [](Ri& self, RtFloat angle, RtFloat dx1, RtFloat dy1, RtFloat dz1, RtFloat dx2, RtFloat dy2,
         RtFloat dz2) {
        CallGuard guard(self);
        WriteWith(self, "Skew", [&](RibWriter& w) { w.Skew(angle, dx1, dy1, dz1, dx2, dy2, dz2); });
      },
      py::arg("angle"), py::arg("dx1"), py::arg("dy1"), py::arg("dz1"), py::arg("dx2"),
      py::arg("dy2"), py::arg("dz2"), "Writes Skew with the angle and the two vectors.");
  DefineOneToken(ri, "CoordinateSystem", &RibWriter::CoordinateSystem, "space",
                 "Writes CoordinateSystem with the space's name.");
  DefineOneToken(ri, "CoordSysTransform", &RibWriter::CoordSysTransform, "space",
                 "Writes CoordSysTransform with the space's name.");
  ri.def(
      "TransformPoints",
      [](Ri& self, const std::string&, const std::string&, py::handle) -> py::object {
        CallGuard guard(self);
        // The writer itself is not needed, but the call is made so that whatever Writer refuses
        // for other methods is refused here too. The points are not looked at.
        self.Writer("TransformPoints");
        return py::none();
      },
      py::arg("fromspace"), py::arg("tospace"), py::arg("points"),
      "A RIB stream cannot transform points: writes nothing and returns None.");
  DefineNoArguments(ri, "TransformBegin", &RibWriter::TransformBegin, "Writes TransformBegin.");
  DefineNoArguments(ri, "TransformEnd", &RibWriter::TransformEnd, "Writes TransformEnd.");
  ri.def(
      "MotionBegin",
      [](Ri& self, py::args times) {
        // py::args collects the positional arguments in a tuple, which is what allows both call
        // forms. It has no keyword name, unlike the arguments of the other methods.
        CallGuard guard(self);
        Values<RtFloat> values;
        // A single argument that is not a number is taken as the sequence of times.
        // MotionBegin(0.5) has one number and goes to the other branch as the tuple (0.5,);
        // MotionBegin([0, 1]) is read from the list. The size is tested first because times[0]
        // does not exist for an empty call.
        if (times.size() == 1 && !PyNumber_Check(times[0].ptr())) {
          values.Read(times[0], "MotionBegin: times");
        } else {
          values.Read(times, "MotionBegin: times");
        }
        // The writer takes the count as an RtInt, so a larger size has to be refused before the
        // cast below, which could not hold it.
        if (values.Size() > static_cast<size_t>(INT32_MAX)) {
          throw py::value_error("MotionBegin: more than 2147483647 times");
        }
        WriteWith(self, "MotionBegin", [&](RibWriter& w) {
          w.MotionBeginV(static_cast<RtInt>(values.Size()), values.Data());
        });
      },
      "MotionBegin(t0, t1, ...) or MotionBegin([t0, t1, ...]): writes MotionBegin with the "
      "times, as many as given.");
  DefineNoArguments(ri, "MotionEnd", &RibWriter::MotionEnd, "Writes MotionEnd.");
}

// The first six calls share one signature and return nothing, so DefineNamedList serves them all.
// The two light calls return a handle and need DefineLight.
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
              "AreaLightSource.");
  DefineLight(ri, "AreaLightSource", &RibWriter::AreaLightSourceV,
              "Writes AreaLightSource with the shader's name, a new handle and the parameters, "
              "and returns the handle.");
  ri.def(
      "Illuminate",
      [](Ri& self, const LightHandle& light, bool onoff) {
        CallGuard guard(self);
        // Reverses the cast in DefineLight: the number is widened to intptr_t and then put into a
        // pointer, so LightHandle{3} reaches the writer as the pointer value 3.
        WriteWith(self, "Illuminate", [&](RibWriter& w) {
          w.Illuminate(reinterpret_cast<RtLightHandle>(static_cast<intptr_t>(light.number)),
                       onoff ? RI_TRUE : RI_FALSE);
        });
      },
      py::arg("light"), py::arg("onoff"),
      "Writes Illuminate with the number of a handle LightSource or AreaLightSource returned, "
      "and 1 or 0.");
}

void DefineDeclarationsAndArchives(py::class_<Ri>& ri) {
  ri.def(
      "Declare",
      [](Ri& self, const std::string& name, const std::string& declaration) {
        CallGuard guard(self);
        RibWriter& writer = self.Writer("Declare");
        // Declare takes two strings and returns a token, so it is written out instead of using a
        // helper.
        RtToken token = writer.Declare(Token(name, "Declare"), Token(declaration, "Declare"));
        self.CheckStream("Declare");
        // Copied into a std::string, from which pybind11 makes a Python str, so the result does
        // not depend on how long the writer keeps the token.
        return std::string(token);
      },
      py::arg("name"), py::arg("declaration"),
      "Writes Declare with the name and the declaration (such as \"varying float[2]\"), which "
      "then decides how many values the name takes; returns the name.");
  ri.def(
      "ArchiveRecord",
      [](Ri& self, const std::string& type, py::str format, py::args args) {
        CallGuard guard(self);
        // The type is checked before the text is formatted or the writer is used, so a misspelt
        // one leaves the stream untouched. The comparison is case-sensitive.
        if (type != "comment" && type != "structure" && type != "verbatim") {
          throw py::value_error(
              "ArchiveRecord: the type is \"comment\", \"structure\" or "
              "\"verbatim\", not \"" +
              type + "\"");
        }
        // Formatting takes place when there are further arguments and not otherwise. "50%%" alone
        // keeps both percent signs, while "%d%%" with 50 becomes "50%". A mismatch between format
        // and arguments raises the Python error here, before anything is written.
        std::string text = args.size() > 0 ? std::string(py::str(format.attr("__mod__")(args)))
                                           : std::string(format);
        // The result is dropped: the text goes through Token for the sake of its checks, ahead of
        // the write. The write itself uses c_str(), which ends at the first zero byte.
        Token(text, "ArchiveRecord");
        // The text is passed as an argument to "%s" and not as the format, because it may contain
        // percent signs that printf-style formatting would interpret a second time.
        WriteWith(self, "ArchiveRecord",
                  [&](RibWriter& w) { w.ArchiveRecord(type.c_str(), "%s", text.c_str()); });
      },
      py::arg("type"), py::arg("format"),
      "Writes a record: \"comment\" as \"# text\", \"structure\" as \"##text\", \"verbatim\" as "
      "the bare text (no newline added). With further arguments the text is format % args, "
      "as printf would give it.");
  ri.def(
      "ReadArchive",
      [](Ri& self, const std::string& name, py::handle callback, py::handle params) {
        CallGuard guard(self);
        // The callback is checked although it goes unused, so a wrong argument is reported instead
        // of being silently ignored.
        if (!callback.is_none() && !PyCallable_Check(callback.ptr())) {
          throw py::type_error("ReadArchive: the callback must be callable or None");
        }
        RibWriter& writer = self.Writer("ReadArchive");
        ParamDict list(writer, params, "ReadArchive");
        // The nullptr stands in the callback's place: the Python callable is not passed on to the
        // writer.
        writer.ReadArchiveV(Token(name, "ReadArchive"), nullptr, list.Size(), list.Tokens(),
                            list.Values());
        self.CheckStream("ReadArchive");
      },
      py::arg("name"), py::arg("callback") = py::none(), py::arg("params") = py::none(),
      "Writes ReadArchive with the archive's name and the parameters; the callback is never "
      "called.");
  ri.def(
      "ErrorHandler",
      [](Ri& self, py::handle handler) {
        CallGuard guard(self);
        // Turns the Python object into one of the C handlers, or null when it matches none. Null
        // leads to the ValueError at the end, before any write is attempted.
        RtErrorHandler standard = StandardHandlerOf(handler);
        if (standard != nullptr) {
          WriteWith(self, "ErrorHandler", [&](RibWriter& w) { w.ErrorHandler(standard); });
          return;
        }
        throw py::value_error(
            "ErrorHandler: only ErrorIgnore, ErrorPrint and ErrorAbort can be written");
      },
      py::arg("handler"),
      "Writes ErrorHandler \"ignore\", \"print\" or \"abort\" for ErrorIgnore, ErrorPrint or "
      "ErrorAbort; the library's own errors raise RiError whatever the handler.");
}

}  // namespace

// The entry point that adds all the groups to the class. Each name is registered once in these
// functions; in pybind11 a second def with the same name adds an overload and does not replace the
// first, so a moved method must be removed from its old place.
void DefineCalls(py::class_<Ri>& ri) {
  DefineFramesAndOptions(ri);
  DefineAttributes(ri);
  DefineTransforms(ri);
  DefineShaders(ri);
  DefineDeclarationsAndArchives(ri);
}

}  // namespace python
}  // namespace quastor
