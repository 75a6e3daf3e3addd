/*
 * Turns a C++ type into a short display name and fills numbered placeholders with ready-made
 * argument texts. Format walks its string once, left to right, and hands the text between two
 * braces to ParseItem, which accepts or rejects it. Arguments are copied in without being scanned,
 * so braces inside them stay as they are.
 */
#include "data/LogText.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace LogText {

std::string SimpleName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Template arguments must go first, since they may hold "::" too: "a::Box<b::Item>" becomes
    // "a::Box", then "Box". The other order would leave "Item>".
    if (auto open = name.find('<'); open != std::string::npos) name.erase(open);
    if (auto colons = name.rfind("::"); colons != std::string::npos) name.erase(0, colons + 2);
    return name;
}

namespace {
// Parses "index[,alignment][:format]" between braces; the format part is accepted and ignored.
bool ParseItem(std::string_view item, size_t& index, int& alignment) {
    // Cutting at the colon first keeps a comma inside the format part, as in "0:#,##0", from being
    // read as an alignment.
    const size_t colon = item.find(':');
    if (colon != std::string_view::npos) item = item.substr(0, colon);
    const size_t comma = item.find(',');
    std::string_view number = item.substr(0, comma);
    if (number.empty()) return false;
    index = 0;
    for (char ch : number) {
        if (ch < '0' || ch > '9') return false;
        index = index * 10 + size_t(ch - '0');
    }
    alignment = 0;
    if (comma != std::string_view::npos) {
        std::string width(item.substr(comma + 1));
        char* end = nullptr;
        alignment = int(std::strtol(width.c_str(), &end, 10));
        if (width.empty() || *end != '\0') return false;
    }
    return true;
}
}   // namespace

// A malformed placeholder or one without an argument is kept as written: a log
// line with a visible mistake is more useful than no line.
std::string Format(const std::string& format, const std::vector<std::string>& args) {
    std::string out;
    for (size_t i = 0; i < format.size(); ++i) {
        const char ch = format[i];
        // Runs before the placeholder test, so "{{0}}" comes out as "{0}".
        if ((ch == '{' || ch == '}') && i + 1 < format.size() && format[i + 1] == ch) {
            out += ch;
            ++i;
            continue;
        }
        if (ch != '{') {
            out += ch;
            continue;
        }
        const size_t close = format.find('}', i);
        size_t index = 0;
        int alignment = 0;
        if (close == std::string::npos ||
            !ParseItem(std::string_view(format).substr(i + 1, close - i - 1), index, alignment) ||
            index >= args.size()) {
            out += ch;
            continue;
        }
        const std::string& arg = args[index];
        // The sign picks the side: "ab" under "{0,-5}" gets three spaces after it, under "{0,5}"
        // three before. Longer text is never cut.
        const size_t width = size_t(alignment < 0 ? -alignment : alignment);
        const std::string pad(arg.size() < width ? width - arg.size() : 0, ' ');
        out += alignment < 0 ? arg + pad : pad + arg;
        i = close;
    }
    return out;
}

}   // namespace LogText
