/*
 * Converts between UTF-8 bytes and code points. The readers step through the text with DecodeOne,
 * which moves forward by at least one byte, so their loops end on any input. ToValidUtf8 decodes
 * and writes back through AppendUtf8 only when the check fails, and TruncateUtf8 builds on it.
 */
#include "engine/core/Utf8.h"

namespace engine {
namespace {

// Reads one character at s[i]: how many bytes it took (at least 1), with cp
// set; a malformed prefix gives U+FFFD, its length and ok false.
size_t DecodeOne(std::string_view s, size_t i, std::uint32_t& cp, bool& ok) {
    ok = false;
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        cp = b0;
        ok = true;
        return 1;
    }
    int extra;
    unsigned char lo = 0x80, hi = 0xBF;   // where the second byte may lie
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        extra = 1;
        cp = b0 & 0x1Fu;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        extra = 2;
        cp = b0 & 0x0Fu;
        if (b0 == 0xE0) lo = 0xA0;   // overlong below U+0800
        if (b0 == 0xED) hi = 0x9F;   // U+D800..U+DFFF are surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        extra = 3;
        cp = b0 & 0x07u;
        if (b0 == 0xF0) lo = 0x90;   // overlong below U+10000
        if (b0 == 0xF4) hi = 0x8F;   // past U+10FFFF
    } else {                         // continuation byte, C0/C1 overlong lead, F5..FF
        cp = kReplacementCharacter;
        return 1;
    }
    size_t used = 1;
    // Each further byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC. A byte that does not fit
    // is left out of used, so the caller reads it again as a new start: E2 41 gives the mark and
    // then A.
    for (int k = 0; k < extra; ++k, ++used) {
        if (i + used >= s.size()) {
            cp = kReplacementCharacter;
            return used;
        }
        const auto b = static_cast<unsigned char>(s[i + used]);
        if (b < (k == 0 ? lo : 0x80) || b > (k == 0 ? hi : 0xBF)) {
            cp = kReplacementCharacter;
            return used;
        }
        cp = (cp << 6) | (b & 0x3Fu);
    }
    ok = true;
    return used;
}

}   // namespace

void DecodeUtf8(std::string_view s, std::vector<std::uint32_t>& out) {
    out.clear();
    // A character takes at least one byte, so this is room enough.
    out.reserve(s.size());
    std::uint32_t cp;
    bool ok;
    for (size_t i = 0; i < s.size();) {
        i += DecodeOne(s, i, cp, ok);
        out.push_back(cp);
    }
}

void AppendUtf8(std::string& out, std::uint32_t cp) {
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = kReplacementCharacter;
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

bool IsValidUtf8(std::string_view s) {
    std::uint32_t cp;
    bool ok;
    for (size_t i = 0; i < s.size();) {
        i += DecodeOne(s, i, cp, ok);
        if (!ok) return false;
    }
    return true;
}

std::string ToValidUtf8(std::string_view s) {
    if (IsValidUtf8(s)) return std::string(s);
    std::string out;
    // May still grow: one bad byte becomes a mark of three.
    out.reserve(s.size() + 8);
    std::uint32_t cp;
    bool ok;
    for (size_t i = 0; i < s.size();) {
        i += DecodeOne(s, i, cp, ok);
        AppendUtf8(out, cp);
    }
    return out;
}

std::string TruncateUtf8(std::string_view text, size_t maxBytes) {
    // Repaired first, as marks can make the text longer and the limit applies to the result.
    std::string valid = ToValidUtf8(text);
    if (valid.size() <= maxBytes) return valid;
    // valid[cut] is the first byte to go; while it is a continuation byte, its character began
    // earlier. For 61 E2 82 AC and a limit of 3, cut falls to 1 and leaves 61.
    size_t cut = maxBytes;
    while (cut > 0 && (static_cast<unsigned char>(valid[cut]) & 0xC0) == 0x80) --cut;
    valid.resize(cut);
    return valid;
}

}   // namespace engine
