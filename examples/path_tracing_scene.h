/* The scene of examples/path_tracing.c, its calls between RiBegin and
 * RiEnd: shared with the C half of the Python identity tests, which writes
 * it through the same calls. */
#ifndef QUASTOR_EXAMPLES_PATH_TRACING_SCENE_H
#define QUASTOR_EXAMPLES_PATH_TRACING_SCENE_H

#include <ri.h>

/* The caller must already be between RiBegin and RiEnd. Parameter values are passed by address,
   most of them from locals, so those pointers are good only until this function returns. */
static RtVoid PathTracingScene(void) {
  RtInt depth = 6, samples = 64;
  RtFloat fov = 50, exposure = 0.5f, rectSize[2] = {2, 1}, roughness = 0.35f;
  RtString mode = "rgba", map = "sky.tex", wood = "wood.tex";
  /* The part before the colon must match the handle of the RiPattern call, "woodTex", for the two
     reference parameters to find its outputs. */
  RtString fromTexture = "woodTex:resultRGB", fromMask = "woodTex:resultA";
  RtString treeName = "tree";
  RtToken handleToken[1] = {"__handleid"};
  RtPointer handleValue[1];
  RtColor tint = {1, 0.9f, 0.8f};
  RtFloat weights[4] = {0.1f, 0.2f, 0.3f, 0.4f};
  RtBound box = {-1, 1, 0, 2, -1, 1};
  RtInt voxels[3] = {2, 2, 2};
  /* One value for each voxel, 2 * 2 * 2 = 8, so the size of this array must follow voxels. */
  RtFloat density[8] = {0, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f};
  RtInt faces[2] = {4, 4};
  /* Indices into grid, four for each entry of faces: the quads 0 1 4 3 and 1 2 5 4, which meet
     along points 1 and 4. */
  RtInt corners[8] = {0, 1, 4, 3, 1, 2, 5, 4};
  RtPoint grid[6] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}};
  RtToken tags[2] = {"crease", "faceedit"};
  /* Each tag takes three counts, for its integers, floats and strings, and the value arrays are
     used up in tag order. The crease takes {2, 1, 0}: integers 1 and 4, the edge both faces share,
     and float 3. The faceedit takes {1, 0, 1}: integer 0, the first face, and the string "hole". */
  RtInt tagCounts[6] = {2, 1, 0, 1, 0, 1};
  RtInt tagIntegers[3] = {1, 4, 0};
  RtFloat tagFloats[1] = {3};
  RtToken tagStrings[1] = {"hole"};
  RtObjectHandle tree;
  handleValue[0] = &treeName;

  RiIntegrator("path_tracer", "main", "int maxPathLength", &depth, RI_NULL);
  RiDisplay("beauty.exr", "openexr", "rgba", RI_NULL);
  RiDisplayChannel("varying color diffuse", RI_NULL);
  RiDisplayChannel("varying float z", "string source", &mode, RI_NULL);
  RiHider("raytrace", "int maxsamples", &samples, RI_NULL);
  RiFormat(960, 540, 1);
  RiCamera("fisheye", "float fov", &fov, RI_NULL);
  RiProjection("perspective", "fov", &fov, RI_NULL);
  RiTranslate(0, -1, 6);

  RiWorldBegin();
  RiAttributeBegin();
  RiLight("dome_light", "sky", "string lightColorMap", &map, "float exposure", &exposure, RI_NULL);
  RiAttributeEnd();
  RiAttributeBegin();
  RiTranslate(0, 4, 0);
  RiLight("rect_light", "key", "float[2] size", rectSize, RI_NULL);
  RiAttributeEnd();

  RiArchiveBegin("floor", RI_NULL);
  RiPattern("texture_lookup", "woodTex", "string filename", &wood, RI_NULL);
  RiBxdf("layered_surface", "woodSurface", "reference color baseColor", &fromTexture,
         "reference float presence", &fromMask, "float roughness", &roughness, RI_NULL);
  RiPatch("bilinear", "P", grid, RI_NULL);
  RiArchiveEnd();
  RiAttributeBegin();
  RiReadArchive("floor", 0, RI_NULL);
  RiTranslate(0, 0, 2);
  RiReadArchive("floor", 0, RI_NULL);
  RiAttributeEnd();

  tree = RiObjectBeginV(1, handleToken, handleValue);
  RiBxdf("diffuse", "bark", "color baseColor", tint, "float[4] weights", weights, RI_NULL);
  RiSphere(0.5f, -0.5f, 0.5f, 360, RI_NULL);
  RiObjectEnd();
  RiAttributeBegin();
  RiTranslate(-2, 0, 0);
  RiObjectInstance(tree);
  /* Transformations accumulate, so this moves the second instance from x = -2 to x = 2. */
  RiTranslate(4, 0, 0);
  RiObjectInstance(tree);
  RiAttributeEnd();

  RiIfBegin("$user:preview == 0", RI_NULL);
  RiAttributeBegin();
  RiVolume("box", box, voxels, "varying float density", density, RI_NULL);
  RiAttributeEnd();
  RiElse();
  RiIlluminate(RiLight("dome_light", "fill", RI_NULL), 0);
  RiIfEnd();

  RiAttributeBegin();
  RiHierarchicalSubdivisionMesh("catmull-clark", 2, faces, corners, 2, tags, tagCounts,
                                tagIntegers, tagFloats, tagStrings, "P", grid, RI_NULL);
  RiAttributeEnd();
  RiWorldEnd();
}

#endif /* QUASTOR_EXAMPLES_PATH_TRACING_SCENE_H */
