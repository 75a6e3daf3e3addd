#include "engine/core/Decimal.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <type_traits>

namespace engine {

namespace {

#if !defined(__cpp_lib_to_chars)
// strtod reads more than from_chars: leading space and '+' are refused here,
// and of "0x1p3" only the "0" is left for it to read, as from_chars would.
bool Refused(std::string_view text) {
    if (text.empty()) return true;
    const char c = text.front();
    return !((c >= '0' && c <= '9') || c == '-' || c == '.' || c == 'i' || c == 'I' || c == 'n' || c == 'N');
}

std::string_view WithoutHex(std::string_view text) {
    const size_t sign = text.front() == '-' ? 1 : 0;
    if (text.size() > sign + 1 && text[sign] == '0' && (text[sign + 1] == 'x' || text[sign + 1] == 'X'))
        return text.substr(0, sign + 1);
    return text;
}
#endif

template <typename T>
std::from_chars_result Read(std::string_view text, T& value) {
#if defined(__cpp_lib_to_chars)
    return std::from_chars(text.data(), text.data() + text.size(), value);
#else
    if (Refused(text)) return {text.data(), std::errc::invalid_argument};
    const std::string copy(WithoutHex(text));   // strtod needs the end marked
    char* end = nullptr;
    errno = 0;
    T v;
    if constexpr (std::is_same_v<T, float>) v = std::strtof(copy.c_str(), &end);
    else v = std::strtod(copy.c_str(), &end);
    if (end == copy.c_str()) return {text.data(), std::errc::invalid_argument};
    const char* const stop = text.data() + (end - copy.c_str());
    if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
    value = v;
    return {stop, std::errc()};
#endif
}

}   // namespace

std::from_chars_result ReadDecimal(std::string_view text, double& value) { return Read(text, value); }
std::from_chars_result ReadDecimal(std::string_view text, float& value) { return Read(text, value); }

}   // namespace engine
