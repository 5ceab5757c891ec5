#pragma once

#include "core/failures.h"

namespace vorlith {

// checked_add: a + b, or EIntOverflow when the sum does not fit in T. Counts never wrap.
template <class T> T checked_add(T a, T b) {
    T sum;
    if (__builtin_add_overflow(a, b, &sum))
        throw EIntOverflow();
    return sum;
}

} // namespace vorlith
