// Calls a vararg function with hundreds of token/value pairs taken from two
// arrays, as a client's long argument list would pass them.
#ifndef QUASTOR_TESTS_SUPPORT_VARARG_PAIRS_H
#define QUASTOR_TESTS_SUPPORT_VARARG_PAIRS_H

#include <cstddef>
#include <utility>

#include "ri/ri.h"

namespace quastor {
namespace test {

// Argument J of a long vararg list: the token of pair J / 2, then its value.
template <size_t J>
auto PairArgument(const RtToken* tokens, const RtPointer* values) {
  if constexpr (J % 2 == 0) {
    return tokens[J / 2];
  } else {
    return values[J / 2];
  }
}

// call(token0, value0, token1, value1, ...) for the pairs the sequence
// covers: std::make_index_sequence<2 * pairs>().
template <typename Call, size_t... J>
void CallWithPairs(Call call, const RtToken* tokens, const RtPointer* values,
                   std::index_sequence<J...>) {
  call(PairArgument<J>(tokens, values)...);
}

}  // namespace test
}  // namespace quastor

#endif  // QUASTOR_TESTS_SUPPORT_VARARG_PAIRS_H
