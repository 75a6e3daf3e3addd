#pragma once
// The engine's one reading of UTF-8. Decoding is strict: a surrogate, an
// overlong form, a code point above U+10FFFF, a stray continuation byte or a
// sequence cut short each become one U+FFFD (one per maximal invalid prefix,
// so "\xE2\x82" is one mark, not two), and everything the engine writes out
// again (the store, the state lines of scripts) is valid.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

constexpr std::uint32_t kReplacementCharacter = 0xFFFD;

// UTF-8 to code points; malformed bytes become U+FFFD.
void DecodeUtf8(std::string_view utf8, std::vector<std::uint32_t>& out);

// Appends one code point; a surrogate or a value past U+10FFFF appends U+FFFD.
void AppendUtf8(std::string& out, std::uint32_t codePoint);

bool IsValidUtf8(std::string_view text);

// The text unchanged when it is valid; otherwise with every malformed part
// replaced by U+FFFD.
std::string ToValidUtf8(std::string_view text);

// At most maxBytes bytes of valid text, never cutting a character in half.
std::string TruncateUtf8(std::string_view text, size_t maxBytes);

}   // namespace engine
