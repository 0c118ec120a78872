#pragma once

#include <optional>
#include <string>
#include <string_view>

// Parses a stored integer text. The whole text must be consumed: leading blanks, then either an
// optionally signed decimal number in the 32-bit signed range, or an unsigned hexadecimal number of
// up to 32 bits introduced by "$" or "0x" (values of 2^31 and above wrap to the negative number
// with the same bits). Anything else gives no value.
std::optional<int> parseIntegerText(std::string_view text);

// Plain decimal, "-" before negatives, no plus sign, blanks or leading zeros.
std::string formatIntegerText(int value);
