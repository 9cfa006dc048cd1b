#pragma once

#include "engine/data/Enum.h"
#include "engine/data/Numbers.h"
#include "engine/data/Strings.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

namespace Corvel {

/// One argument of `FormatText`; it refers to the value and must not outlive it.
class FormatArgument {
public:
    template <class T>
    explicit FormatArgument(const T& value) : _value(&value), _write(&WriteValue<T>) {}

    std::string Write(std::string_view pattern) const { return _write(_value, pattern); }

private:
    template <class T>
    static std::string WriteValue(const void* erased, std::string_view pattern) {
        const T& value = *static_cast<const T*>(erased);
        if constexpr (std::is_same_v<T, bool>) {
            return Strings::FromBool(value);
        } else if constexpr (std::is_arithmetic_v<T>) {
            return Numbers::Format(value, pattern);
        } else if constexpr (std::is_enum_v<T>) {
            return Enum::Name(value);
        } else if constexpr (requires { value.ToString(pattern); }) {
            return value.ToString(pattern);
        } else if constexpr (requires { value.ToString(); }) {
            return value.ToString();
        } else {
            return std::string(value);
        }
    }

    const void* _value;
    std::string (*_write)(const void*, std::string_view);
};

std::string FormatTextWith(std::string_view format, std::initializer_list<FormatArgument> arguments);

/// Fills a text that is known only at run time, such as a translation: "{0} of {1:F2}", "{2,-8}", "{{".
/// Numbers and dates take their patterns, enums print their names and booleans "True" or "False". A placeholder that
/// is malformed or has no argument stays as it is.
template <class... Args>
std::string FormatText(std::string_view format, const Args&... arguments) {
    return FormatTextWith(format, {FormatArgument(arguments)...});
}

} // namespace Corvel
