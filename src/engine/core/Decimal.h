#pragma once
// Reads a decimal number the way std::from_chars does (no leading space or
// '+', no hexadecimal, the locale ignored), for the standard libraries that
// still lack its floating-point form (the browser build's).
#include <charconv>
#include <string_view>

namespace engine {

std::from_chars_result ReadDecimal(std::string_view text, double& value);
std::from_chars_result ReadDecimal(std::string_view text, float& value);

}   // namespace engine
