#pragma once
// The logging facade for any object: each line is tagged with the object's log
// tag. A class names its tag with a public member LOG_TAG (static or not, any
// text type); otherwise the tag is its simple class name (the dynamic class for
// polymorphic objects). Pass the object or a pointer to it.
#include <concepts>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "data/Debuger.h"
#include "data/LogText.h"

class DebugerExtension {
public:
    template <class T, class M>
    static void Log(const T& obj, const M& message) {
        if (!Debuger::EnableLog) return;   // nothing is formatted for a line that is dropped
        Debuger::Log(GetLogTag(obj), LogText::Of(message));
    }
    template <class T, class... A>
    requires(sizeof...(A) > 0) static void Log(const T& obj, const std::string& format, const A&... args) {
        if (!Debuger::EnableLog) return;
        Debuger::Log(GetLogTag(obj), LogText::Format(format, {LogText::Of(args)...}));
    }
    template <class T, class M>
    static void LogWarning(const T& obj, const M& message) {
        Debuger::LogWarning(GetLogTag(obj), LogText::Of(message));
    }
    template <class T, class... A>
    requires(sizeof...(A) > 0) static void LogWarning(const T& obj, const std::string& format, const A&... args) {
        Debuger::LogWarning(GetLogTag(obj), LogText::Format(format, {LogText::Of(args)...}));
    }
    template <class T, class M>
    static void LogError(const T& obj, const M& message) {
        Debuger::LogError(GetLogTag(obj), LogText::Of(message));
    }
    template <class T, class... A>
    requires(sizeof...(A) > 0) static void LogError(const T& obj, const std::string& format, const A&... args) {
        Debuger::LogError(GetLogTag(obj), LogText::Format(format, {LogText::Of(args)...}));
    }

private:
    template <class U>
    static constexpr bool kHasLogTag = requires(const U& u) {
        { u.LOG_TAG } -> std::convertible_to<std::string>;
    };
    template <class U>
    static constexpr bool kHasStaticLogTag = requires {
        { U::LOG_TAG } -> std::convertible_to<std::string>;
    };

    template <class T>
    static std::string GetLogTag(const T& obj) {
        if constexpr (std::is_pointer_v<T>) {
            using U = std::remove_cv_t<std::remove_pointer_t<T>>;
            if (obj) return GetLogTag(*obj);
            if constexpr (kHasStaticLogTag<U>) return std::string(U::LOG_TAG);
            else return LogText::SimpleName(typeid(U));
        } else if constexpr (kHasLogTag<T>) {
            return std::string(obj.LOG_TAG);
        } else {
            return LogText::SimpleName(typeid(obj));
        }
    }
};
