#pragma once

#include <string>
#include <string_view>

// UTF-16 <-> UTF-8 for registry text. Unpaired surrogates and malformed UTF-8 become U+FFFD.
std::string utf16ToUtf8(std::u16string_view text);
std::u16string utf8ToUtf16(std::string_view text);

// Little-endian byte pairs as UTF-16 code units; an odd last byte is dropped.
std::u16string utf16FromLittleEndianBytes(std::string_view bytes);
