// Comparing two requests as the parser read them raw, for "quastor-rib
// diff": the encodings (ASCII or binary, an integer or a float) do not
// count, only the values.
#ifndef QUASTOR_RIBTOOL_REQUEST_COMPARE_H
#define QUASTOR_RIBTOOL_REQUEST_COMPARE_H

#include <string>

#include "parser/rib_parser.h"  // RawRequest, RibValue

namespace quastor {

// Whether two numbers are equal within tolerance, relative to the larger
// of their magnitudes (0: exactly equal).
bool NumbersMatch(double a, double b, double tolerance);

// Whether a and b are the same request: the same name, as many arguments,
// each pair equal, numbers within tolerance. An integer matches a float of
// the same value, a number or string standing alone an array holding that
// one value. When they differ, *difference (if not null) says where, e.g.
// "argument 3: 1 against 1.5" or "argument 2 (\"Kd\") value 4: 0.5 against
// 0.6".
bool SameRequest(const RawRequest& a, const RawRequest& b, double tolerance,
                 std::string* difference);

}  // namespace quastor

#endif  // QUASTOR_RIBTOOL_REQUEST_COMPARE_H
