// The standard declarations: the predeclared parameter tokens and the
// interned standard tokens, entered at the start of every context.
#include "symtab/standard_declarations.h"

#include "symtab/declarations.h"  // ParseDeclaration: DeclareStandardTokens
#include "symtab/tokens.h"        // InternToken

namespace quastor {

namespace {

// One row of the vocabulary. Its text is interned in any case; declaration decides whether the
// token is also entered into a context's table, and variable whether a global of the binding is
// repointed. {"patchsize", "float", nullptr} is only declared, {"box", nullptr, &RI_BOX} is only
// interned and bound, and {"Ka", "float", &RI_KA} is declared and bound.
struct StandardToken {
  // Serves only as the key for InternToken; tables and variables get the interned pointer kept in
  // preparedTokens, not this literal.
  const char* text;
  // The declaration without the name, such as "vertex point" for P or "varying float[2]" for st.
  const char* declaration;  // null: interned only
  // The variable's address, so that DeclareStandardTokens can write through it. Null for a token
  // that has no variable or whose variable is to stay as it is.
  RtToken* variable;        // the binding's variable for it, if it is updated
};

// Declared tokens first, grouped by declaration, then the interned ones.
// "name" stands in both parts: declared a string, and interned through its
// variable. Some variables keep their literal text: the shader and light
// names, "merge", "flatness", the display types and modes, and "origin".
const StandardToken standardTokens[] = {
    {"intensity", "float", &RI_INTENSITY},
    {"coneangle", "float", &RI_CONEANGLE},
    {"conedeltaangle", "float", &RI_CONEDELTAANGLE},
    {"beamdistribution", "float", &RI_BEAMDISTRIBUTION},
    {"Ka", "float", &RI_KA},
    {"Kd", "float", &RI_KD},
    {"Ks", "float", &RI_KS},
    {"Kr", "float", &RI_KR},
    {"roughness", "float", &RI_ROUGHNESS},
    {"mindistance", "float", &RI_MINDISTANCE},
    {"maxdistance", "float", &RI_MAXDISTANCE},
    {"distance", "float", &RI_DISTANCE},
    {"amplitude", "float", &RI_AMPLITUDE},
    {"fov", "float", &RI_FOV},
    {"patch_multiplier", "float", nullptr},
    {"branch_ratio", "float", nullptr},
    {"max_branch_ratio", "float", nullptr},
    {"patchsize", "float", nullptr},
    {"elemsize", "float", nullptr},
    {"minsize", "float", nullptr},
    {"minshadowbias", "float", nullptr},
    {"maxshadowbias", "float", nullptr},
    {"refractionindex", "float", nullptr},
    {"displacement", "float", nullptr},
    {"bias0", "float", nullptr},
    {"bias1", "float", nullptr},
    {"zlerp", "float", nullptr},
    {"sphere", "float", nullptr},
    {"backfacetolerance", "float", nullptr},
    {"maxerror", "float", nullptr},
    {"maxpixeldist", "float", nullptr},
    {"lightcolor", "color", &RI_LIGHTCOLOR},
    {"specularcolor", "color", &RI_SPECULARCOLOR},
    {"background", "color", &RI_BACKGROUND},
    {"averagecolor", "color", nullptr},
    {"emissioncolor", "color", nullptr},
    {"refractioncolor", "color", nullptr},
    {"clearcolor", "color", nullptr},
    {"zthreshold", "color", nullptr},
    {"othreshold", "color", nullptr},
    {"from", "point", &RI_FROM},
    {"to", "point", &RI_TO},
    {"Np", "point", &RI_NP},
    {"texturename", "string", &RI_TEXTURENAME},
    {"rgb", "string", &RI_RGB},
    {"archive", "string", nullptr},
    {"include", "string", nullptr},
    {"texture", "string", nullptr},
    {"shader", "string", &RI_SHADER},
    {"procedural", "string", nullptr},
    {"serverresource", "string", nullptr},
    {"resource", "string", nullptr},
    {"display", "string", nullptr},
    {"casts_shadows", "string", nullptr},
    {"shadows", "string", nullptr},
    {"zonal", "string", nullptr},
    {"verbosity", "string", nullptr},
    {"cache", "string", nullptr},
    {"name", "string", &RI_NAME},
    {"shadinggroup", "string", nullptr},
    {"algorithm", "string", nullptr},
    {"interleave", "string", nullptr},
    {"coordinatesystem", "string", nullptr},
    {"sense", "string", nullptr},
    {"framebufferaddr", "string", nullptr},
    {"scanlinecallback", "string", nullptr},
    {"resolutionunit", "string", nullptr},
    {"compression", "string", nullptr},
    {"zcompression", "string", nullptr},
    {"rowsperstrip", "string", nullptr},
    {"filename", "string", nullptr},
    {"mpcachedir", "string", nullptr},
    {"seedfile", "string", nullptr},
    {"savefile", "string", nullptr},
    {"resize", "string", nullptr},
    {"__category", "string", &RI_CATEGORY},
    {"N", "varying normal", &RI_N},
    {"P", "vertex point", &RI_P},
    {"Pz", "vertex float", &RI_PZ},
    {"_$w", "vertex float", &RI_DOLLARW},
    {"Pw", "vertex hpoint", &RI_PW},
    {"Cs", "varying color", &RI_CS},
    {"Os", "varying color", &RI_OS},
    {"s", "varying float", &RI_S},
    {"t", "varying float", &RI_T},
    {"width", "varying float", &RI_WIDTH},
    {"__nondiffuse", "varying float", &RI_NONDIFFUSE},
    {"__nonspecular", "varying float", &RI_NONSPECULAR},
    {"st", "varying float[2]", &RI_ST},
    {"constantwidth", "constant float", &RI_CONSTANTWIDTH},
    {"minwidth", "constant float", nullptr},
    {"look_behind", "integer", nullptr},
    {"patch_maxlevel", "integer", nullptr},
    {"patch_minlevel", "integer", nullptr},
    {"patch_splitdepth", "integer", nullptr},
    {"verbose", "integer", nullptr},
    {"maxsamples", "integer", nullptr},
    {"minsamples", "integer", nullptr},
    {"use_hierarchy", "integer", nullptr},
    {"max_raylevel", "integer", nullptr},
    {"debug", "integer", nullptr},
    {"has_caustics", "integer", nullptr},
    {"has_shadows", "integer", nullptr},
    {"shadowrays", "integer", nullptr},
    {"steps", "integer", nullptr},
    {"minpatchsamples", "integer", nullptr},
    {"prmanspecular", "integer", nullptr},
    {"cooktorrancespecular", "integer", nullptr},
    {"truedisplacement", "integer", nullptr},
    {"use_shadingrate", "integer", nullptr},
    {"visibility", "integer", nullptr},
    {"gridsize", "integer", nullptr},
    {"binary", "integer", nullptr},
    {"eyesplits", "integer", nullptr},
    {"jitter", "integer", nullptr},
    {"texturememory", "integer", nullptr},
    {"geommemory", "integer", nullptr},
    {"derivmemory", "integer", nullptr},
    {"enable gaussian", "integer", nullptr},
    {"enable lerp", "integer", nullptr},
    {"disable", "integer", nullptr},
    {"automatic", "integer", nullptr},
    {"pdisc", "integer", nullptr},
    {"pdisk", "integer", nullptr},
    {"endofframe", "integer", nullptr},
    {"profile_shaders", "integer", nullptr},
    {"merge", "integer", nullptr},
    {"nsamples", "integer", nullptr},
    {"primary", "integer", nullptr},
    {"secondary", "integer", nullptr},
    {"shadow", "integer", nullptr},
    {"udivisions", "integer", nullptr},
    {"vdivisions", "integer", nullptr},
    {"windowid", "integer", nullptr},
    {"windowdpy", "integer", nullptr},
    {"windowrc", "integer", nullptr},
    {"windowstyle", "integer", nullptr},
    {"windowvi", "integer", nullptr},
    {"windowcmap", "integer", nullptr},
    {"clearfb", "integer", nullptr},
    {"waitforlastframe", "integer", nullptr},
    {"doublebuffer", "integer", nullptr},
    {"dumpimage", "integer", nullptr},
    {"extremedisplacement", "integer", nullptr},
    {"doubleshaded", "integer", nullptr},
    {"outputalldeclares", "integer", nullptr},
    {"rasterorient", "integer", nullptr},
    {"subpixel", "integer", nullptr},
    {"strategy", "integer", nullptr},
    {"mpcache", "integer", nullptr},
    {"mpmemory", "integer", nullptr},
    {"mpcachestride", "integer", nullptr},
    {"ysplits", "integer", nullptr},
    {"timer", "integer", nullptr},
    {"opacitycull", "integer", nullptr},
    {"hair", "integer", nullptr},
    {"clampwidth", "integer", nullptr},
    {"safetyfile", "integer", nullptr},
    {"centered", "integer", nullptr},
    {"extrapolate", "integer", nullptr},
    {"curvethinning", "integer", nullptr},
    {"curvethinthreshold", "integer", nullptr},
    {"useprmandspy", "integer", nullptr},
    {"useprmannoise", "integer", nullptr},
    {"minvalid", "integer", nullptr},
    {"interpolate", "integer", nullptr},
    {"preseed", "integer", nullptr},
    {"stitch", "integer", nullptr},
    {"maxdepth", "integer", nullptr},
    {"vpimage", "integer", nullptr},
    {"vpdepth", "integer", nullptr},
    {"enable", "integer", nullptr},
    {"newgroup", "integer", nullptr},
    {"origin", "integer[2]", nullptr},
    {"bucketsize", "integer[2]", nullptr},
    {"colorclamp", "float[2]", nullptr},
    {"resolution", "float[2]", nullptr},
    {"windowlocation", "int[2]", nullptr},
    {"pickregion", "float[4]", nullptr},
    {"transform", "matrix", nullptr},
    {"zblur", "float[6]", nullptr},
    {"box", nullptr, &RI_BOX},
    {"catmull-rom", nullptr, &RI_CATMULLROM},
    {"gaussian", nullptr, &RI_GAUSSIAN},
    {"triangle", nullptr, &RI_TRIANGLE},
    {"sinc", nullptr, &RI_SINC},
    {"filter", nullptr, &RI_FILTER},
    {"swidth", nullptr, &RI_SWIDTH},
    {"twidth", nullptr, &RI_TWIDTH},
    {"fill", nullptr, &RI_FILL},
    {"fidelity", nullptr, &RI_FIDELITY},
    {"samples", nullptr, &RI_SAMPLES},
    {"blur", nullptr, &RI_BLUR},
    {"sblur", nullptr, &RI_SBLUR},
    {"tblur", nullptr, &RI_TBLUR},
    {"bias", nullptr, &RI_BIAS},
    {"lerp", nullptr, &RI_LERP},
    {"gapbias", nullptr, &RI_GAPBIAS},
    {"gapopt", nullptr, &RI_GAPOPT},
    {"source", nullptr, &RI_SOURCE},
    {"refblur", nullptr, &RI_REFBLUR},
    {"srefblur", nullptr, &RI_SREFBLUR},
    {"trefblur", nullptr, &RI_TREFBLUR},
    {"ignoreabove", nullptr, &RI_IGNOREABOVE},
    {"bilinear", nullptr, &RI_BILINEAR},
    {"bicubic", nullptr, &RI_BICUBIC},
    {"linear", nullptr, &RI_LINEAR},
    {"cubic", nullptr, &RI_CUBIC},
    {"comment", nullptr, &RI_COMMENT},
    {"structure", nullptr, &RI_STRUCTURE},
    {"verbatim", nullptr, &RI_VERBATIM},
    {"identifier", nullptr, &RI_IDENTIFIER},
    {"name", nullptr, &RI_NAME},
    {"ignore", nullptr, &RI_IGNORE},
    {"print", nullptr, &RI_PRINT},
    {"abort", nullptr, &RI_ABORT},
    {"handler", nullptr, &RI_HANDLER},
    {"constant", nullptr, &RI_CONSTANT},
    {"smooth", nullptr, &RI_SMOOTH},
    {"hidden", nullptr, &RI_HIDDEN},
    {"paint", nullptr, &RI_PAINT},
    {"inside", nullptr, &RI_INSIDE},
    {"outside", nullptr, &RI_OUTSIDE},
    {"lh", nullptr, &RI_LH},
    {"rh", nullptr, &RI_RH},
    {"periodic", nullptr, &RI_PERIODIC},
    {"nonperiodic", nullptr, &RI_NONPERIODIC},
    {"clamp", nullptr, &RI_CLAMP},
    {"black", nullptr, &RI_BLACK},
    {"primitive", nullptr, &RI_PRIMITIVE},
    {"intersection", nullptr, &RI_INTERSECTION},
    {"union", nullptr, &RI_UNION},
    {"difference", nullptr, &RI_DIFFERENCE},
    {"perspective", nullptr, &RI_PERSPECTIVE},
    {"orthographic", nullptr, &RI_ORTHOGRAPHIC},
    {"hole", nullptr, &RI_HOLE},
    {"crease", nullptr, &RI_CREASE},
    {"corner", nullptr, &RI_CORNER},
    {"interpolateboundary", nullptr, &RI_INTERPOLATEBOUNDARY},
    {"raster", nullptr, &RI_RASTER},
    {"screen", nullptr, &RI_SCREEN},
    {"NDC", nullptr, &RI_NDC},
    {"camera", nullptr, &RI_CAMERA},
    {"eye", nullptr, &RI_EYE},
    {"world", nullptr, &RI_WORLD},
    {"current", nullptr, &RI_CURRENT},
    {"object", nullptr, &RI_OBJECT},
};

// Each entry's interned token and parsed declaration, made once: every
// context enters the same declarations, so the texts are parsed only once.
struct PreparedToken {
  // Also the mark of progress: null means the row still has to be interned, which Prepare tries
  // again and DeclareStandardTokens skips. Static storage makes it null at the start.
  RtToken token;
  // Read only for rows that have a declaration, and written again when Prepare has to retry the
  // row.
  DeclarationParts parts;
};
// Taken from the table itself, so adding or removing a row resizes preparedTokens and adjusts both
// loops.
constexpr int standardTokenCount =
    static_cast<int>(sizeof standardTokens / sizeof standardTokens[0]);
// Parallel to standardTokens: element i holds the results for row i, so the two must be indexed
// together. The array is shared by all contexts, and an element that has its token is not written
// again.
PreparedToken preparedTokens[standardTokenCount];
// True once every row has its token; Prepare is not called after that. It stays false after a
// partial failure, which is what makes the next context try the missing rows.
bool prepared = false;

// Interning fails only when memory runs out; the tokens not yet interned
// are tried again by the next call.
bool Prepare() {
  // One failed row turns this false, but the loop goes on, so that the context being opened gets
  // as many tokens as can be had.
  bool complete = true;
  for (int i = 0; i < standardTokenCount; ++i) {
    // A finished row is neither interned nor parsed again. If only row 5 failed in the first call,
    // the second call passes over all the others and works on row 5 alone.
    if (preparedTokens[i].token != nullptr) continue;
    const StandardToken& entry = standardTokens[i];
    // The two "name" rows intern the same text and so share one pointer; it makes no difference
    // which of them sets RI_NAME last.
    preparedTokens[i].token = InternToken(entry.text);
    // Interned-only rows pass null here, and the parts they get are never used, because
    // DeclareStandardTokens tests entry.declaration first. The parts do not depend on any table,
    // which lets one parse serve every context.
    preparedTokens[i].parts = ParseDeclarationText(entry.declaration);
    // The token alone decides whether the row counts as done; parts stored beside a null token are
    // replaced at the retry.
    if (preparedTokens[i].token == nullptr) complete = false;
  }
  // Set only after the whole loop, because true promises that no token in the array is null.
  prepared = complete;
  return complete;
}

}  // namespace

// Works in two stages: Prepare interns and parses for the whole process, then the loop enters the
// prepared parts into this table and repoints the variables. The loop runs to its end even after a
// failure, and nothing already entered is taken back, so a false result can leave a partly filled
// table.
bool DeclareStandardTokens(Declarations& table) {
  // Prepare runs only while some token is missing. If it fails, complete stays false to the end,
  // since the loop below can only lower it.
  bool complete = prepared || Prepare();
  for (int i = 0; i < standardTokenCount; ++i) {
    const StandardToken& entry = standardTokens[i];
    const RtToken token = preparedTokens[i].token;
    // Prepare could not intern this row, and complete is already false for that reason. Leaving
    // before the assignment below keeps the variable's earlier text instead of replacing it with
    // null.
    if (token == nullptr) continue;
    // The declaration is tested first, so an interned-only row such as "box" never reaches
    // EnterDeclaration, while "P" is entered with the parts of "vertex point".
    if (entry.declaration != nullptr &&
        EnterDeclaration(table, token, preparedTokens[i].parts) == nullptr) {
      // Only the result is affected: the token itself is good, so its variable is still set below
      // and the remaining rows are still entered.
      complete = false;
    }
    // Code that passes the variable then passes the interned pointer, which matters wherever
    // tokens are compared by address, as ParamList::Find does. The assignment is repeated for
    // every table, so a variable changed in the meantime is set back.
    if (entry.variable != nullptr) *entry.variable = token;
  }
  // False does not tell a missing token from a declaration that could not be entered. Calling
  // again with the same table retries both, because every declaration is entered anew.
  return complete;
}

}  // namespace quastor
