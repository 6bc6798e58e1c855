// Allocation failures under the C binding: every allocation the library
// makes on a short run of calls is made to fail in turn, one per child
// process. No call may throw or crash; each failure is reported on standard
// error and the run goes on.
//
// This program replaces the global operator new and, through the linker's
// --wrap=malloc, the library's calls of malloc, so that the n-th allocation
// made while the countdown runs fails.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "ri/ri.h"
#include "symtab/basis_steps.h"
#include "symtab/declarations.h"
#include "symtab/param_list.h"
#include "symtab/standard_declarations.h"
#include "symtab/tokens.h"
#include "tests/support/rib_capture.h"

extern "C" void* __real_malloc(size_t size);

namespace {

// Allocations still to be made before the one that fails; negative: none
// fails. Set only in the child processes.
long allocationsBeforeFailure = -1;
bool failureInjected = false;

bool FailThisAllocation() {
  if (allocationsBeforeFailure < 0) return false;
  if (allocationsBeforeFailure-- > 0) return false;
  failureInjected = true;
  return true;
}

void* Allocate(size_t size) {
  if (FailThisAllocation()) return nullptr;
  return __real_malloc(size != 0 ? size : 1);
}

}  // namespace

extern "C" void* __wrap_malloc(size_t size) {
  if (FailThisAllocation()) return nullptr;
  return __real_malloc(size);
}

void* operator new(size_t size) {
  if (void* block = Allocate(size)) return block;
  throw std::bad_alloc();
}
void* operator new[](size_t size) {
  if (void* block = Allocate(size)) return block;
  throw std::bad_alloc();
}
void* operator new(size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, size_t) noexcept { std::free(block); }
void operator delete[](void* block, size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }

namespace {

// Calls that allocate inside the library: a context with its standard
// declarations, a Declare, an inline declaration and a long interned name.
void Calls(const char* path) {
  RtFloat lut[3] = {1, 2, 3};
  RtColor tint = {0.5f, 0.25f, 0.125f};
  RiBegin(const_cast<RtToken>(path));
  // A context that could not begin was reported; a call without one would
  // end the program.
  if (RiGetContext() == nullptr) return;
  RiDeclare("a rather long declared name", "uniform float[3]");
  RiSurface("s", "a rather long declared name", lut, "uniform color tint", tint, RI_NULL);
  RiAttributeBegin();
  RiBasis(RiBSplineBasis, 1, RiBSplineBasis, 1);
  RiAttributeEnd();
  RiEnd();
}

enum ChildExit { noFailureLeft = 0, failedAndWent = 10, threw = 11 };

// Runs Calls in a child whose allocation number `index` fails; returns the
// child's exit status (-1: it did not exit) and its standard error.
int RunWithFailure(long index, const std::string& path, const std::string& errorsPath) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    if (std::freopen(errorsPath.c_str(), "w", stderr) == nullptr) _exit(12);
    allocationsBeforeFailure = index;
    try {
      Calls(path.c_str());
    } catch (...) {
      _exit(threw);
    }
    const bool injected = failureInjected;
    allocationsBeforeFailure = -1;
    std::fflush(nullptr);
    _exit(injected ? failedAndWent : noFailureLeft);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST(AllocationFailure, EveryAllocationFailingInTurnIsReportedNeverThrown) {
  const std::string path = quastor::test::TemporaryPath("alloc.rib");
  const std::string errorsPath = quastor::test::TemporaryPath("alloc.err");
  long index = 0;
  for (;; ++index) {
    SCOPED_TRACE("allocation " + std::to_string(index));
    const int status = RunWithFailure(index, path, errorsPath);
    ASSERT_NE(-1, status) << "the child crashed";
    ASSERT_NE(threw, status) << "an exception left the C binding";
    if (status == noFailureLeft) break;
    ASSERT_EQ(failedAndWent, status);
    const std::string errors = quastor::test::ReadFile(errorsPath);
    EXPECT_NE(std::string::npos, errors.find("libquastor error: ")) << errors;
  }
  // The run allocates (the writer's buffers, its table of declarations, the
  // names it interns), so failures were injected, and its last run, without
  // a failure, wrote the whole file.
  EXPECT_GT(index, 0);
  EXPECT_EQ(std::string(quastor::test::ribHeader) +
                "Declare \"a rather long declared name\" \"uniform float[3]\"\n"
                "Surface \"s\" \"a rather long declared name\" [1 2 3] \"uniform color tint\" "
                "[0.5 0.25 0.125]\n"
                "AttributeBegin\nBasis \"b-spline\" 1 \"b-spline\" 1\nAttributeEnd\n\n",
            quastor::test::ReadFile(path));
}

// Without the fork: the symbol tables themselves give null, never throw,
// and leave nothing half made.
TEST(AllocationFailure, SymbolTablesReturnNull) {
  // An interned copy (one of its own, too long to be packed): nothing is
  // indexed, and the next call makes it.
  {
    const std::string text(quastor::maxPackedLength + 1, 'x');
    ASSERT_EQ(nullptr, quastor::FindInterned(text.c_str()));
    const uint32_t interned = quastor::InternedCount();
    allocationsBeforeFailure = 0;
    EXPECT_EQ(nullptr, quastor::InternToken(text.c_str()));
    allocationsBeforeFailure = -1;
    EXPECT_EQ(nullptr, quastor::FindInterned(text.c_str()));
    EXPECT_EQ(interned, quastor::InternedCount());
    EXPECT_EQ(text, quastor::InternToken(text.c_str()));
  }

  // A parameter record's value array, then the interned copy of a string.
  const quastor::ParamListStats before = quastor::GetParamListStats();
  const RtFloat floats[2] = {1, 2};
  const RtToken token = quastor::InternToken("plFail");
  quastor::ParamEntry* record = quastor::AllocEntry();
  ASSERT_NE(nullptr, record);
  allocationsBeforeFailure = 0;
  EXPECT_EQ(nullptr, quastor::InitEntry(record, token, quastor::typeFloat, quastor::classUniform, 2,
                                        floats, 2));
  allocationsBeforeFailure = -1;
  EXPECT_EQ(nullptr, record->values);
  EXPECT_EQ(before.dataOutstanding, quastor::GetParamListStats().dataOutstanding);
  const std::string fresh = "a string value never interned before";
  RtString strings[2] = {const_cast<RtString>(fresh.c_str()), nullptr};
  allocationsBeforeFailure = 1;  // the value array is had, the copy is not
  EXPECT_EQ(nullptr, quastor::InitEntry(record, token, quastor::typeString, quastor::classUniform,
                                        2, strings, sizeof strings / 4));
  allocationsBeforeFailure = -1;
  EXPECT_EQ(nullptr, record->values);
  EXPECT_EQ(before.dataOutstanding, quastor::GetParamListStats().dataOutstanding);
  quastor::FreeEntry(record);

  // A declaration: refused whole, the table as it was.
  quastor::Declarations table;
  allocationsBeforeFailure = 0;
  EXPECT_EQ(nullptr, quastor::ParseDeclaration(table, "Ka", "color", nullptr, 0));
  allocationsBeforeFailure = -1;
  EXPECT_EQ(nullptr, quastor::LookupDeclaration(table, "Ka"));
  EXPECT_EQ(0u, table.Size());
  // Its index had, the block for its entries not: refused as well.
  allocationsBeforeFailure = 1;
  EXPECT_EQ(nullptr, quastor::ParseDeclaration(table, "Ka", "color", nullptr, 0));
  allocationsBeforeFailure = -1;
  EXPECT_EQ(nullptr, quastor::LookupDeclaration(table, "Ka"));
  EXPECT_EQ(0u, table.Size());
  // The standard declarations: the one memory ran out for is missing, the
  // others are there, and filling the table again completes it.
  quastor::Declarations standard, first;
  ASSERT_TRUE(quastor::DeclareStandardTokens(first));  // every standard token interned
  allocationsBeforeFailure = 0;
  EXPECT_FALSE(quastor::DeclareStandardTokens(standard));
  allocationsBeforeFailure = -1;
  EXPECT_EQ(180u, standard.Size());
  EXPECT_TRUE(quastor::DeclareStandardTokens(standard));
  EXPECT_EQ(181u, standard.Size());
}

// The basis steps: steps that no room can be had for saving are set all the
// same and not restored; a block that no room can be had for is counted but
// saves nothing, nor do the blocks begun inside it, and the blocks recorded
// before it restore their steps as ever.
TEST(AllocationFailure, BasisStepsWithoutRoomSaveNothing) {
  quastor::BasisSteps steps;
  ASSERT_TRUE(steps.WorldBegin());
  allocationsBeforeFailure = 0;
  EXPECT_FALSE(steps.Set(1, 1));
  allocationsBeforeFailure = -1;
  steps.WorldEnd();
  EXPECT_EQ(1, steps.U());
  EXPECT_EQ(0u, steps.OpenBlocks());

  // The first room holds 16 blocks; the 17th needs more.
  for (int i = 0; i < 16; ++i) ASSERT_TRUE(steps.AttributeBegin());
  ASSERT_TRUE(steps.Set(2, 2));
  allocationsBeforeFailure = 0;
  EXPECT_FALSE(steps.AttributeBegin());
  allocationsBeforeFailure = -1;
  EXPECT_FALSE(steps.FrameBegin());
  EXPECT_TRUE(steps.Set(4, 4));
  EXPECT_EQ(18u, steps.OpenBlocks());
  // The two blocks without room end first and restore nothing, whatever
  // their kind.
  steps.WorldEnd();
  steps.AttributeEnd();
  EXPECT_EQ(4, steps.U());
  EXPECT_EQ(16u, steps.OpenBlocks());
  steps.AttributeEnd();
  EXPECT_EQ(1, steps.U());
  EXPECT_EQ(1, steps.V());
}

}  // namespace
