// The phoneme names of the MBROLA voice br4 ("_" is its silence).
#pragma once

#include <string_view>

inline constexpr std::string_view kFonemasBr4[] = {
    "p", "b", "t", "d", "k", "g", "f", "v", "s", "s2", "z", "x", "j", "h", "m", "m2", "n",
    "nh", "l", "lh", "r", "r2", "rr", "a", "an", "@", "e", "ee", "en", "i", "in", "o", "oo",
    "on", "u", "un", "w", "y", "_"};
