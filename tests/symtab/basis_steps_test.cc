#include "symtab/basis_steps.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace quastor {
namespace {

// The requests of a script, one word each: F f, W w, A a, T t, S s, O o
// begin and end a frame, world, attribute, transform, solid and object
// block; "u/v" is a Basis with those steps.
const char* RequestOf(char letter) {
  switch (letter) {
    case 'F':
      return "FrameBegin";
    case 'f':
      return "FrameEnd";
    case 'W':
      return "WorldBegin";
    case 'w':
      return "WorldEnd";
    case 'A':
      return "AttributeBegin";
    case 'a':
      return "AttributeEnd";
    case 'T':
      return "TransformBegin";
    case 't':
      return "TransformEnd";
    case 'S':
      return "SolidBegin";
    case 's':
      return "SolidEnd";
    case 'O':
      return "ObjectBegin";
    case 'o':
      return "ObjectEnd";
  }
  ADD_FAILURE() << "no request for " << letter;
  return "";
}

// Runs script through the block calls (byName false; transform, solid and
// object blocks have none) or through FollowRequest.
void RunScript(BasisSteps& steps, const std::string& script, bool byName) {
  std::istringstream words(script);
  std::string word;
  while (words >> word) {
    const size_t slash = word.find('/');
    if (slash != std::string::npos) {
      EXPECT_TRUE(steps.Set(std::stoi(word.substr(0, slash)), std::stoi(word.substr(slash + 1))));
      continue;
    }
    ASSERT_EQ(1u, word.size()) << word;
    if (byName) {
      EXPECT_TRUE(steps.FollowRequest(RequestOf(word[0])));
      continue;
    }
    switch (word[0]) {
      case 'F':
        EXPECT_TRUE(steps.FrameBegin());
        break;
      case 'f':
        steps.FrameEnd();
        break;
      case 'W':
        EXPECT_TRUE(steps.WorldBegin());
        break;
      case 'w':
        steps.WorldEnd();
        break;
      case 'A':
        EXPECT_TRUE(steps.AttributeBegin());
        break;
      case 'a':
        steps.AttributeEnd();
        break;
      default:
        break;
    }
  }
}

// Each script beside the steps and the number of open saving blocks it
// leaves.
TEST(BasisSteps, SavedAndRestoredByTheBlocksThatSaveAttributes) {
  struct Case {
    const char* script;
    RtInt u, v;
    size_t open;
  };
  const Case cases[] = {
      {"", 3, 3, 0},
      {"1/2", 1, 2, 0},
      // Each of the three blocks restores what it began with.
      {"A 1/2 a", 3, 3, 0},
      {"F 1/2 f", 3, 3, 0},
      {"W 1/2 w", 3, 3, 0},
      {"2/2 A 1/1 a", 2, 2, 0},
      {"F 2/2 W 1/1 w", 2, 2, 1},
      {"A 1/2 A 4/5 a", 1, 2, 1},
      {"A 1/2 A 4/5 a a", 3, 3, 0},
      // The steps a block began with are kept, not a later Basis in it.
      {"A 1/1 2/2 4/4 a", 3, 3, 0},
      {"A 3/3 a", 3, 3, 0},
      {"W 5/5 A a 6/6 w", 3, 3, 0},
      // The transform, solid and object blocks save nothing.
      {"T 1/1 t", 1, 1, 0},
      {"W S 1/1 s O 2/2 o 4/5 T t", 4, 5, 1},
      // An end without its begin changes nothing.
      {"1/1 a", 1, 1, 0},
      {"1/1 a f w", 1, 1, 0},
      {"W 2/2 a f", 2, 2, 1},
      {"W A 1/1 a a a 2/2 w", 3, 3, 0},
      // An end closes the blocks left open inside its own.
      {"W A 1/1 w", 3, 3, 0},
      {"F 1/1 W A 2/2 A 4/4 f", 3, 3, 0},
      {"A 2/2 W 1/1 a", 3, 3, 0},
      {"F 6/6 A 2/2 W 1/1 a", 6, 6, 1},
  };
  for (const Case& c : cases) {
    for (bool byName : {false, true}) {
      SCOPED_TRACE(std::string(c.script) + (byName ? " by name" : ""));
      BasisSteps steps;
      RunScript(steps, c.script, byName);
      EXPECT_EQ(c.u, steps.U());
      EXPECT_EQ(c.v, steps.V());
      EXPECT_EQ(c.open, steps.OpenBlocks());
    }
  }
}

// Nesting beyond any initial room: every level restores its own steps on
// the way out, and the outermost the defaults.
TEST(BasisSteps, DeepNestingRestoresEveryLevel) {
  const RtInt depth = 1000000;
  BasisSteps steps;
  for (RtInt level = 1; level <= depth; ++level) {
    ASSERT_TRUE(steps.AttributeBegin());
    // Every other level holds a Basis, so levels without one are crossed too.
    if (level % 2 == 0) {
      ASSERT_TRUE(steps.Set(level, level + 1));
    }
  }
  EXPECT_EQ(static_cast<size_t>(depth), steps.OpenBlocks());
  for (RtInt level = depth; level >= 1; --level) {
    const RtInt expected = level % 2 == 0 ? level : level > 1 ? level - 1 : 3;
    ASSERT_EQ(expected, steps.U()) << level;
    steps.AttributeEnd();
  }
  EXPECT_EQ(3, steps.U());
  EXPECT_EQ(3, steps.V());
  EXPECT_EQ(0u, steps.OpenBlocks());
}

// Other requests, and no name at all, change nothing.
TEST(BasisSteps, OtherRequestsChangeNothing) {
  BasisSteps steps;
  ASSERT_TRUE(steps.FollowRequest("AttributeBegin"));
  steps.Set(1, 2);
  for (const char* request : {"Attribute", "AttributeEndx", "attributeend", "Basis", "Frame",
                              "WorldEnd ", "MotionEnd", "", static_cast<const char*>(nullptr)}) {
    SCOPED_TRACE(request ? request : "null");
    EXPECT_TRUE(steps.FollowRequest(request));
    EXPECT_EQ(1, steps.U());
    EXPECT_EQ(2, steps.V());
    EXPECT_EQ(1u, steps.OpenBlocks());
  }
}

}  // namespace
}  // namespace quastor
