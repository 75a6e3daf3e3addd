#include "engine/core/Decimal.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* text;
    bool ok;
    double value;   // when ok
    size_t used;    // characters read, when ok
};

// The same answers whichever standard library does the reading: the browser
// build reads through strtod, which alone would also take space, '+' and hex.
TEST(Decimal, ReadsExactlyWhatFromCharsReads) {
    const Case cases[] = {
        {"12.5", true, 12.5, 4}, {".25", true, 0.25, 3}, {"-3", true, -3.0, 2}, {"1e3", true, 1000.0, 3},
        {"7s", true, 7.0, 1},    {"0x10", true, 0.0, 1}, {"", false, 0, 0},     {" 5", false, 0, 0},
        {"+5", false, 0, 0},     {"abc", false, 0, 0},   {"-", false, 0, 0},    {"1e999", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        double v = -1.0;
        const std::string_view text(c.text);
        const auto r = engine::ReadDecimal(text, v);
        if (!c.ok) {
            EXPECT_NE(r.ec, std::errc());
            continue;
        }
        ASSERT_EQ(r.ec, std::errc());
        EXPECT_EQ(v, c.value);
        EXPECT_EQ(size_t(r.ptr - text.data()), c.used);
    }
    float f = 0.f;
    EXPECT_EQ(engine::ReadDecimal("0.1", f).ec, std::errc());
    EXPECT_EQ(f, 0.1f);
    EXPECT_EQ(engine::ReadDecimal("inf", f).ec, std::errc());
    EXPECT_TRUE(std::isinf(f));
}

}   // namespace
