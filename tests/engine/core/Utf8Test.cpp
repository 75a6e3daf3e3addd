/*
 * Holds decoding, validation, repair, encoding and truncation of UTF-8 to the same strict rules.
 * Every table entry is decoded, checked for validity, repaired and decoded again, so the functions
 * have to agree with each other as well as with the expected code points.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Utf8.h"

using namespace engine;

namespace {
constexpr std::uint32_t R = kReplacementCharacter;
}

// Every kind of malformed input, against the code points a strict reader
// gives: one mark for each maximal malformed part.
TEST(Utf8, DecodingIsStrict) {
    struct Case {
        const char* what;
        // A string and not a pointer, so that the entry with an explicit length keeps what follows
        // its nul.
        std::string bytes;
        std::vector<std::uint32_t> cps;
    };
    // E2 82 is a good start that breaks off, so it earns one mark. In ED A0 80 the second byte may
    // not follow ED, so each of the three bytes earns its own.
    const Case cases[] = {
        {"ascii and every length", "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x9A\x97", {'a', 0xE9, 0x4E2D, 0x1F697}},
        {"the edges", "\x7F\xDF\xBF\xEF\xBF\xBF\xF4\x8F\xBF\xBF", {0x7F, 0x7FF, 0xFFFF, 0x10FFFF}},
        {"surrogates", "\xED\xA0\x80\xED\xBF\xBF", {R, R, R, R, R, R}},
        {"last before the surrogates", "\xED\x9F\xBF", {0xD7FF}},
        {"overlong two bytes", "\xC0\xAF\xC1\xBF", {R, R, R, R}},
        {"overlong three bytes", "\xE0\x80\xAF", {R, R, R}},
        {"overlong four bytes", "\xF0\x80\x80\xAF", {R, R, R, R}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"lead bytes that never start anything", "\xF5\xF8\xFE\xFF", {R, R, R, R}},
        {"a stray continuation",
         "a\x80"
         "b",
         {'a', R, 'b'}},
        {"cut short mid-text",
         "\xE2\x82"
         "a",
         {R, 'a'}},
        {"cut short at the end", "a\xF0\x9F\x9A", {'a', R}},
        {"a nul is a character", std::string("a\0b", 3), {'a', 0, 'b'}},
    };
    for (const Case& c : cases) {
        std::vector<std::uint32_t> cps;
        DecodeUtf8(c.bytes, cps);
        EXPECT_EQ(cps, c.cps) << c.what;
        // Valid exactly when nothing was replaced, and made valid by re-encoding what was read.
        const bool replaced = std::find(c.cps.begin(), c.cps.end(), R) != c.cps.end();
        // This holds because no input contains a real U+FFFD, which would be valid text that also
        // decodes to the mark.
        EXPECT_EQ(IsValidUtf8(c.bytes), !replaced) << c.what;
        const std::string valid = ToValidUtf8(c.bytes);
        EXPECT_TRUE(IsValidUtf8(valid)) << c.what;
        std::vector<std::uint32_t> again;
        DecodeUtf8(valid, again);
        EXPECT_EQ(again, c.cps) << c.what;
    }
}

TEST(Utf8, WritingNeverMakesMalformedText) {
    std::string out;
    // Surrogates and values above 0x10FFFF are written as the three-byte mark, while the first and
    // last values pass unchanged.
    for (std::uint32_t cp : {std::uint32_t('a'), 0xD800u, 0xDFFFu, 0x110000u, 0xFFFFFFFFu, 0x10FFFFu})
        AppendUtf8(out, cp);
    EXPECT_EQ(out, "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xF4\x8F\xBF\xBF");
    EXPECT_TRUE(IsValidUtf8(out));
    // Cut short without halving a character.
    EXPECT_EQ(TruncateUtf8("ab\xE4\xB8\xAD", 4), "ab");
    EXPECT_EQ(TruncateUtf8("ab\xE4\xB8\xAD", 5), "ab\xE4\xB8\xAD");
    // Repair turns each bad byte into three, six in all, and the limit of 3 applies to the
    // repaired text, so one whole mark fits.
    EXPECT_EQ(TruncateUtf8("\xFF\xFF", 3), "\xEF\xBF\xBD");
}
