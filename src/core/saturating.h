// Arithmetic on the profile's counters (level, score, coins, keys, days): a sum or product past
// the int range stops at its end instead of wrapping, so no stored value ever turns negative.
#pragma once

#include <climits>

inline int SaturatingAdd(int left, int right) {
    int sum = 0;
    if (__builtin_add_overflow(left, right, &sum)) return right > 0 ? INT_MAX : INT_MIN;
    return sum;
}

inline int SaturatingMultiply(int left, int right) {
    int product = 0;
    if (__builtin_mul_overflow(left, right, &product)) return (left < 0) == (right < 0) ? INT_MAX : INT_MIN;
    return product;
}
