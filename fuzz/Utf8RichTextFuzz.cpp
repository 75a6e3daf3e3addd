// Strict UTF-8 and rich text: decoding never yields a surrogate or a value
// past U+10FFFF, what is made valid stays valid and decodes alike, and any
// text splits into runs that hold only its own characters.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/core/Utf8.h"
#include "engine/gui/Font.h"
#include "engine/gui/Text.h"
#include "engine/gui/TextLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    const std::string text(reinterpret_cast<const char*>(data), size);

    std::vector<std::uint32_t> cps;
    engine::DecodeUtf8(text, cps);
    FUZZ_CHECK(cps.size() <= text.size());
    for (std::uint32_t cp : cps) FUZZ_CHECK(cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF));
    const std::string valid = engine::ToValidUtf8(text);
    FUZZ_CHECK(engine::IsValidUtf8(valid));
    FUZZ_CHECK(engine::IsValidUtf8(text) == (valid == text));
    std::vector<std::uint32_t> again;
    engine::DecodeUtf8(valid, again);
    FUZZ_CHECK(again == cps);
    std::string written;
    for (std::uint32_t cp : cps) engine::AppendUtf8(written, cp);
    FUZZ_CHECK(written == valid);
    const std::string cut = engine::TruncateUtf8(text, size / 2);
    FUZZ_CHECK(cut.size() <= size / 2 && engine::IsValidUtf8(cut));

    size_t runBytes = 0;
    const auto runs = engine::Text::ParseRichText(text, 14.f, glm::vec4(1.f));
    for (const engine::TextRun& run : runs) {
        FUZZ_CHECK(std::isfinite(run.fontSize) && run.fontSize > 0.f);
        runBytes += run.text.size();
    }
    FUZZ_CHECK(runBytes <= text.size());   // tags are dropped, nothing is invented

    // Laid out as a label would be, wrapped and fitted.
    engine::Font& font = engine::Font::Default();
    font.Require(text);
    font.Build();
    for (const engine::TextLine& line : engine::LayoutText(font, runs, 1.f, 200.f))
        FUZZ_CHECK(std::isfinite(line.width) && std::isfinite(line.height));
    for (const engine::TextLine& line : engine::FitText(font, runs, 1.f, 120.f, 14.f, 8.f))
        FUZZ_CHECK(std::isfinite(line.width));
    return 0;
}
