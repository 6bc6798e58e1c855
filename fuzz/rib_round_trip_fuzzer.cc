// Random writer calls, written in either encoding, parsed into a second
// writer of the same encoding: the second writes exactly the bytes of the
// first, and the parser reports nothing. Floats come from raw bit patterns
// (infinities and NaNs included), strings hold the bytes RIB treats
// specially, and parameter lists carry the values their declarations and
// the primitive's class counts call for.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "fuzz/scratch_files.h"
#include "parser/rib_parser.h"
#include "rib/rib_writer.h"
#include "symtab/class_counts.h"  // the counts of volumes, meshes, patches and curves

namespace {

using quastor::RibWriter;

using quastor::fuzz::Check;
using quastor::fuzz::ReadAll;

// The directory is made once per process, so later runs get the same two paths again.
std::string Scratch(const char* name) {
  return quastor::fuzz::Scratch("rib_round_trip_fuzzer", name);
}

// What one run's calls need to stay alive until they are written.
struct Pool {
  std::deque<std::string> strings;  // a deque: c_str() pointers stay valid
  // Growth of the outer vector moves the inner ones but leaves their heap buffers in place, so
  // pointers from data() stay valid. A short string may keep its characters inside the object,
  // which is why the strings need a deque instead.
  std::vector<std::vector<RtFloat>> floats;
  std::vector<std::vector<RtInt>> ints;
  // The elements point into strings, so both have to live equally long. An inner array may move
  // its buffer while it is filled, so data() is taken only after the last push_back.
  std::vector<std::vector<RtString>> stringArrays;
};

// One draws a request and its arguments from the input and sends it to the writer. Arrays and
// strings go into the pool, which only grows and is released with this object, so a pointer handed
// to one call also outlives the calls after it.
class Calls {
 public:
  // Params looks declarations up in this writer, while One writes to the one it is given. Both
  // must be the same object, or lists would be sized by declarations other than those in force
  // where they are written.
  Calls(FuzzedDataProvider& input, RibWriter& writer) : in_(input), writer_(writer) {}

  // Half the draws are multiples of 0.5 from -2 to 2 (3 gives 1.5); the rest reinterpret 32 raw
  // bits. When the input is used up, the bool is false and the bits are 0, so the result is 0.0.
  RtFloat Float() {
    if (in_.ConsumeBool()) return static_cast<RtFloat>(in_.ConsumeIntegralInRange<int>(-4, 4)) / 2;
    uint32_t bits = in_.ConsumeIntegral<uint32_t>();
    RtFloat value;
    // Copying the bytes keeps the bit pattern without breaking the aliasing rules, as reading the
    // integer through a float pointer would.
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  RtInt Int() { return in_.ConsumeIntegralInRange<RtInt>(-3, 1000); }
  // Both ends are included, so callers must cope with 0 and with arrays that have no elements.
  RtInt Count(RtInt most) { return in_.ConsumeIntegralInRange<RtInt>(0, most); }
  const char* String() {
    static const char special[] = {'"',    '\\',   '\n', '[',  ']', '#', ' ', '\xA4',
                                   '\xC8', '\xCF', '\r', '\t', 'a', 'Z', '0', '\xFF'};
    std::string text;
    size_t length = in_.ConsumeIntegralInRange<size_t>(0, 8);
    // Without the test for remaining bytes, a used-up input would pad the text with one repeated
    // value.
    for (size_t i = 0; i < length && in_.remaining_bytes() > 0; ++i) {
      char c = in_.ConsumeBool() ? in_.PickValueInArray(special) : in_.ConsumeIntegral<char>();
      // Callers see only a C string, so a NUL inside would cut the text short. Dropping it means
      // the result can be shorter than length, or empty.
      if (c != '\0') text += c;
    }
    pool_.strings.push_back(text);
    return pool_.strings.back().c_str();
  }
  RtFloat* Floats(size_t n) {
    pool_.floats.emplace_back(n);
    for (RtFloat& f : pool_.floats.back()) f = Float();
    return pool_.floats.back().data();
  }
  // Both bounds are inclusive, and low must not exceed high. A used-up input gives low for each
  // element.
  RtInt* Ints(size_t n, RtInt low, RtInt high) {
    pool_.ints.emplace_back(n);
    for (RtInt& i : pool_.ints.back()) i = in_.ConsumeIntegralInRange<RtInt>(low, high);
    return pool_.ints.back().data();
  }

  // A parameter list of up to three parameters, each with the values its
  // declaration needs on a primitive of counts.
  void Params(const quastor::ClassCounts& counts, std::vector<RtToken>* tokens,
              std::vector<RtPointer>* values) {
    // The bare names take their type from the writer's declarations; the longer entries carry
    // their declaration inline. One name can be drawn twice, so a list may hold duplicates.
    static const char* const names[] = {"P",
                                        "N",
                                        "Cs",
                                        "st",
                                        "Ka",
                                        "texturename",
                                        "uniform integer[2] ids",
                                        "varying float w",
                                        "constant string label",
                                        "vertex hpoint Pq",
                                        "uniform matrix m"};
    int n = in_.ConsumeIntegralInRange<int>(0, 3);
    for (int i = 0; i < n; ++i) {
      const char* token = in_.PickValueInArray(names);
      // As the writer that writes the list declares it, Declare calls of
      // this run included.
      const quastor::Declaration* d = writer_.FindDeclaration(const_cast<RtToken>(token));
      Check(d != nullptr, "a declared token");
      RtInt count = quastor::ValueCount(*d, counts);
      // Large lists are skipped to bound the work of one call. The test stands before the token is
      // stored, so tokens and values keep the same length.
      if (count > 4096) continue;
      tokens->push_back(token);
      if (d->type == quastor::typeString) {
        pool_.stringArrays.emplace_back();
        for (RtInt k = 0; k < count; ++k) pool_.stringArrays.back().push_back(String());
        values->push_back(pool_.stringArrays.back().data());
      } else if (d->type == quastor::typeInteger) {
        values->push_back(Ints(static_cast<size_t>(count), -5, 5));
      } else {
        // The remaining types are passed as plain floats, so count has to be in single floats: a
        // matrix needs 16 of them, not one.
        values->push_back(Floats(static_cast<size_t>(count)));
      }
    }
  }

  // Requests are drawn without regard to nesting, so an end may come without its begin and blocks
  // may stay open at the end of the stream. Whatever the writer puts out for them must still read
  // back.
  void One(RibWriter& w) {
    std::vector<RtToken> t;
    std::vector<RtPointer> v;
    // The size is read when n is called. Params therefore runs as a statement of its own before
    // the request, since the evaluation order of a call's arguments is not fixed.
    auto n = [&]() { return static_cast<RtInt>(t.size()); };
    // The upper bound is the last case label; a new case is reached only if the bound is raised
    // with it.
    switch (in_.ConsumeIntegralInRange<int>(0, 50)) {
      case 0:
        w.WorldBegin();
        break;
      case 1:
        w.AttributeEnd();
        break;
      case 2:
        w.FrameBegin(Int());
        break;
      case 3:
        w.Translate(Float(), Float(), Float());
        break;
      case 4:
        w.Rotate(Float(), Float(), Float(), Float());
        break;
      case 5:
        w.Scale(Float(), Float(), Float());
        break;
      case 6:
        w.ConcatTransform(reinterpret_cast<RtFloat(*)[4]>(Floats(16)));
        break;
      case 7:
        w.Color(Floats(3));
        break;
      case 8:
        w.Bound(Floats(6));
        break;
      case 9: {
        RtInt count = Count(5);
        w.MotionBeginV(count, Floats(static_cast<size_t>(count)));
        break;
      }
      case 10:
        Params(quastor::ClassCounts(), &t, &v);
        w.SurfaceV(String(), n(), t.data(), v.data());
        break;
      case 11:
        Params(quastor::ClassCounts(), &t, &v);
        w.LightSourceV(String(), n(), t.data(), v.data());
        break;
      case 12:
        Params(quastor::ClassCounts(), &t, &v);
        w.AttributeV(String(), n(), t.data(), v.data());
        break;
      case 13: {
        quastor::ClassCounts counts;
        counts.vertex = counts.varying = counts.faceVarying = 4;
        Params(counts, &t, &v);
        w.SphereV(Float(), Float(), Float(), Float(), n(), t.data(), v.data());
        break;
      }
      case 14: {
        RtInt polys = Count(4);
        RtInt* nverts = Ints(static_cast<size_t>(polys), 0, 4);
        RtInt total = 0;
        for (RtInt i = 0; i < polys; ++i) total += nverts[i];
        RtInt* verts = Ints(static_cast<size_t>(total), -1, 8);
        RtInt largest = 0;
        // The vertex count follows from the highest index used: indices 0, 2, 5 and -1 give
        // largest 5 and so 6 vertices. Starting from 0 leaves -1 out of account and gives at least
        // one vertex, even without polygons.
        for (RtInt i = 0; i < total; ++i) largest = verts[i] > largest ? verts[i] : largest;
        quastor::ClassCounts counts;
        counts.vertex = counts.varying = counts.faceVarying = largest + 1;
        counts.uniform = polys;
        Params(counts, &t, &v);
        w.PointsPolygonsV(polys, nverts, verts, n(), t.data(), v.data());
        break;
      }
      case 15:
        w.Format(Int(), Int(), Float());
        break;
      case 16:
        w.PixelFilter(in_.ConsumeBool() ? RiGaussianFilter : RiSincFilter, Float(), Float());
        break;
      case 17:
        w.Sides(Int());
        break;
      case 18:
        w.Declare(String(), in_.ConsumeBool() ? "uniform float" : "");
        break;
      case 19:
        // The text goes in as an argument to "%s" because it may itself contain a percent sign,
        // which must not be taken as a conversion.
        w.ArchiveRecord(in_.ConsumeBool() ? "comment" : "structure", "%s", String());
        break;
      case 20:
        w.ReadArchiveV(String(), nullptr, 0, nullptr, nullptr);
        break;
      case 21:
        // The steps set here reach cases 35 and 36 through basisSteps, so a later bicubic mesh or
        // cubic curve is counted with them.
        w.Basis(in_.ConsumeBool() ? RiBezierBasis : reinterpret_cast<RtFloat(*)[4]>(Floats(16)),
                in_.ConsumeIntegralInRange<RtInt>(1, 4), RiCatmullRomBasis,
                in_.ConsumeIntegralInRange<RtInt>(1, 4));
        break;
      case 22: {
        RtInt code[2] = {1001, 0};
        // The lengths 2 and 16 must match the two arrays, and the string array is empty.
        w.BlobbyV(1, 2, code, 16, Floats(16), 0, nullptr, 0, nullptr, nullptr);
        break;
      }
      case 23: {
        RtString data[2] = {String(), String()};
        // The strings belong to the pool, so no function to free the data is passed.
        w.Procedural(data, Floats(6),
                     in_.ConsumeBool() ? RiProcRunProgram : RiProcDelayedReadArchive, nullptr);
        break;
      }
      case 24:
        w.Quantize(String(), Int(), Int(), Int(), Float());
        break;
      case 25:
        w.TextureCoordinates(Float(), Float(), Float(), Float(), Float(), Float(), Float(),
                             Float());
        break;
      case 26:
        // Each direction has 4 control points and order 4, which calls for 4 + 4 = 8 knots.
        w.NuPatchV(4, 4, Floats(8), Float(), Float(), 4, 4, Floats(8), Float(), Float(), 0, nullptr,
                   nullptr);
        break;
      case 27: {
        RtInt curves = Count(3);
        RtInt* nverts = Ints(static_cast<size_t>(curves), 4, 7);
        w.CurvesV("linear", curves, nverts, "nonperiodic", 0, nullptr, nullptr);
        break;
      }
      case 28:
        w.Skew(Float(), Float(), Float(), Float(), Float(), Float(), Float());
        break;
      case 29:
        w.ObjectBegin();
        break;
      case 30:
        w.MakeShadowV(String(), String(), 0, nullptr, nullptr);
        break;
      case 31:
        w.GeometricApproximation(String(), Float());
        break;
      // The blocks that keep the basis steps, and the primitives counted by
      // them: the parser must count as the writer does after any nesting.
      case 32:
        w.AttributeBegin();
        break;
      case 33:
        w.WorldEnd();
        break;
      case 34:
        w.FrameEnd();
        break;
      case 35: {
        const char* uwrap = in_.ConsumeBool() ? "periodic" : "nonperiodic";
        const char* vwrap = in_.ConsumeBool() ? "periodic" : "nonperiodic";
        RtInt nu = Count(9), nv = Count(9);
        quastor::ClassCounts counts;
        // The counts depend on the basis steps in force in the writer at this point. Sizes that
        // cannot be counted give no request, since there would be no right length for the
        // parameter arrays. By the usual rule, 7 points with step 3, nonperiodic, make (7 - 4) / 3
        // + 1 = 2 patches.
        if (quastor::PatchMeshClassCounts("bicubic", nu, uwrap, nv, vwrap, w.basisSteps.U(),
                                          w.basisSteps.V(),
                                          &counts) != quastor::CountStatus::counted) {
          break;
        }
        Params(counts, &t, &v);
        w.PatchMeshV("bicubic", nu, uwrap, nv, vwrap, n(), t.data(), v.data());
        break;
      }
      case 36: {
        RtInt curves = Count(3);
        RtInt* nverts = Ints(static_cast<size_t>(curves), 4, 10);
        const char* wrap = in_.ConsumeBool() ? "periodic" : "nonperiodic";
        quastor::ClassCounts counts;
        // Curves are counted with the v step alone; as with the mesh, a combination that cannot be
        // counted is dropped.
        if (quastor::CurvesClassCounts("cubic", curves, nverts, wrap, w.basisSteps.V(), &counts) !=
            quastor::CountStatus::counted) {
          break;
        }
        Params(counts, &t, &v);
        w.CurvesV("cubic", curves, nverts, wrap, n(), t.data(), v.data());
        break;
      }
      // The requests of RIB after the 3.2 binding.
      case 37:
        Params(quastor::ClassCounts(), &t, &v);
        w.BxdfV(String(), String(), n(), t.data(), v.data());
        break;
      case 38:
        Params(quastor::ClassCounts(), &t, &v);
        w.LightV(String(), String(), n(), t.data(), v.data());
        break;
      case 39:
        Params(quastor::ClassCounts(), &t, &v);
        w.DisplayChannelV(String(), n(), t.data(), v.data());
        break;
      case 40:
        Params(quastor::ClassCounts(), &t, &v);
        w.ArchiveBeginV(String(), n(), t.data(), v.data());
        break;
      case 41:
        w.ArchiveEnd();
        break;
      case 42:
        Params(quastor::ClassCounts(), &t, &v);
        w.IfBeginV(String(), n(), t.data(), v.data());
        break;
      case 43:
        w.Else();
        break;
      case 44:
        Params(quastor::ClassCounts(), &t, &v);
        w.ResourceV(String(), String(), n(), t.data(), v.data());
        break;
      case 45:
        w.VolumePixelSamples(Float(), Float());
        break;
      case 46: {
        // Zero and negative dimensions are drawn too, so the volume can be degenerate.
        RtInt* dimensions = Ints(3, -1, 3);
        Params(quastor::VolumeClassCounts(dimensions), &t, &v);
        w.VolumeV(String(), Floats(6), dimensions, n(), t.data(), v.data());
        break;
      }
      case 47: {
        RtInt faces = Count(3);
        RtInt* nverts = Ints(static_cast<size_t>(faces), 3, 4);
        RtInt total = 0;
        for (RtInt i = 0; i < faces; ++i) total += nverts[i];
        RtInt* verts = Ints(static_cast<size_t>(total), 0, 6);
        RtInt ntags = Count(2);
        // Each tag has three counts: integers, floats, strings. Two tags with 1 0 2 and 0 1 0 need
        // 1 integer, 1 float and 2 strings, which the loop below adds up to size the argument
        // arrays.
        RtInt* nargs = Ints(static_cast<size_t>(3 * ntags), 0, 2);
        RtInt integers = 0, floats = 0, strings = 0;
        for (RtInt i = 0; i < ntags; ++i) {
          integers += nargs[3 * i];
          floats += nargs[3 * i + 1];
          strings += nargs[3 * i + 2];
        }
        pool_.stringArrays.emplace_back();
        for (RtInt i = 0; i < ntags; ++i) pool_.stringArrays.back().push_back(String());
        RtString* tags = pool_.stringArrays.back().data();
        // The tags pointer taken above survives this growth of the outer vector, but back() now
        // means the new array.
        pool_.stringArrays.emplace_back();
        for (RtInt i = 0; i < strings; ++i) pool_.stringArrays.back().push_back(String());
        RtString* stringargs = pool_.stringArrays.back().data();
        Params(quastor::SubdivisionMeshClassCounts(faces, nverts, verts), &t, &v);
        w.HierarchicalSubdivisionMeshV("catmull-clark", faces, nverts, verts, ntags, tags, nargs,
                                       Ints(static_cast<size_t>(integers), -3, 3),
                                       Floats(static_cast<size_t>(floats)), stringargs, n(),
                                       t.data(), v.data());
        break;
      }
      case 48:
        Params(quastor::ClassCounts(), &t, &v);
        w.Procedural2V(in_.ConsumeBool() ? RiProc2DelayedReadArchive : RiProc2DynamicLoad,
                       RiSimpleBound, n(), t.data(), v.data());
        break;
      case 49: {
        pool_.stringArrays.emplace_back();
        RtInt count = Count(3);
        for (RtInt i = 0; i < count; ++i) pool_.stringArrays.back().push_back(String());
        // Taken before Params, which may append string arrays of its own and so change what back()
        // refers to.
        RtString* names = pool_.stringArrays.back().data();
        Params(quastor::ClassCounts(), &t, &v);
        w.MakeBrickMapV(count, names, String(), n(), t.data(), v.data());
        break;
      }
      case 50: {
        // A handle given by name: written quoted, read back as the same.
        RtString name = String();
        RtToken token = "string __handleid";
        // A string parameter's value is an array of string pointers; here it is an array of one,
        // hence the address of name.
        RtPointer value = &name;
        if (in_.ConsumeBool()) {
          w.ObjectBeginV(1, &token, &value);
        } else {
          w.LightSourceV(String(), 1, &token, &value);
        }
        break;
      }
    }
  }

 private:
  FuzzedDataProvider& in_;
  RibWriter& writer_;
  Pool pool_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  // FuzzedDataProvider takes integers and bools from the end of the data, so the last byte of an
  // input chooses the encoding. Both writers use it.
  RtInt binary = input.ConsumeBool();
  std::string first = Scratch("first.rib"), second = Scratch("second.rib");
  {
    RibWriter writer(first.c_str(), "binary", &binary, RI_NULL);
    Calls calls(input, writer);
    // A used-up input would draw case 0 over and over, so the loop stops there. The last call may
    // still run out among its arguments and gets the fallback values.
    for (int i = 0; i < 40 && input.remaining_bytes() > 0; ++i) calls.One(writer);
  }
  // Read only after the block has destroyed the writer, so that the file is complete.
  std::string written = ReadAll(first);
  // Declared outside the block because the second writer, too, must be gone before its file is
  // read.
  int errors;
  {
    RibWriter writer(second.c_str(), "binary", &binary, RI_NULL);
    quastor::RibParser parser(writer);
    errors = parser.ParseBuffer(written.data(), written.size(), "fuzz");
  }
  // Checked before the bytes, so that a parse error is reported as such and not as a difference in
  // output.
  Check(errors == 0, "the written stream reads without error");
  Check(ReadAll(second) == written, "the written stream reads back to the same bytes");
  return 0;
}
