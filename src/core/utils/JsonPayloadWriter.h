#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace Corvel {

/// Writes small JSON payloads for analytics straight into one reused buffer. Arrays hold only objects. A call in the
/// wrong place throws `std::logic_error`.
class JsonPayloadWriter {
public:
    explicit JsonPayloadWriter(std::size_t capacity);

    void Clear();
    /// Opens the root, or an element of the current array.
    void BeginObject();
    void BeginObject(std::string_view name);
    void BeginArray(std::string_view name);
    void EndObject();
    void EndArray();

    void Field(std::string_view name, int value);
    void Field(std::string_view name, float value);
    void Field(std::string_view name, bool value);
    void Field(std::string_view name, std::string_view value);
    /// A null pointer is written as null.
    void Field(std::string_view name, const char* value);

    /// The text so far, finished or not.
    const std::string& ToString() const { return _builder; }

private:
    static constexpr std::size_t MaxDepth = 16;

    enum class Container { None, Object, Array };

    struct Level {
        Container Kind = Container::None;
        bool NeedsComma = false;
    };

    void WriteSeparator();
    void WriteFieldName(std::string_view name);
    void Open(Container kind);
    void Close(Container kind, const char* mismatch);

    std::string _builder;
    std::size_t _depth = 0;
    std::array<Level, MaxDepth + 1> _levels;
};

} // namespace Corvel
