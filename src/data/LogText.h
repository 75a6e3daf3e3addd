#pragma once
// Text forms of log arguments and composite formatting ("{0} of {1}") for the
// logging facade. A value is written with its stream operator when it has one,
// else as its class's simple name; a null pointer writes nothing.
#include <concepts>
#include <cstddef>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {
class Object;
}

namespace LogText {

std::string SimpleName(const std::type_info& type);   // class name without namespaces or template arguments
std::string Format(const std::string& format, const std::vector<std::string>& args);

template <class T>
concept Streamable = requires(std::ostream& out, const T& value) {
    out << value;
};

// The second argument of a two-argument log call is a tagged message unless it names an object.
template <class M>
concept NotContext = !std::is_convertible_v<const M&, const engine::Object*>;

template <class T>
std::string Of(const T& value) {
    using U = std::decay_t<T>;
    if constexpr (std::is_same_v<U, std::nullptr_t>) {
        return {};
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        if constexpr (std::is_pointer_v<T>) {
            if (!value) return {};
        }
        return std::string(std::string_view(value));
    } else if constexpr (std::is_same_v<U, bool>) {
        return value ? "true" : "false";
    } else if constexpr (std::is_pointer_v<U> && std::is_object_v<std::remove_pointer_t<U>>) {
        if (!value) return {};
        return Of(*value);
    } else if constexpr (Streamable<T>) {
        std::ostringstream out;
        out << value;
        return out.str();
    } else {
        return SimpleName(typeid(value));
    }
}

}   // namespace LogText
