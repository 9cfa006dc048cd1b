/*
 * Turns JSON text into a `Json` tree and back. For reading, the parser sends events to
 * `JsonBuilder`, which hangs values on the innermost open container, and `Parse` and `TryParse`
 * differ just in how they report a failure. For writing, `Dump` lets `JsonPrinter` walk the tree
 * recursively and gather the text. Strings and member names go through `AppendQuoted`, which
 * escapes them one code point at a time.
 */
#include "engine/data/Json.h"
#include "engine/data/Numbers.h"
#include "engine/data/Utf.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>

namespace Corvel {
namespace {

/// Builds a `Json` from the parser's events.
class JsonBuilder final : public nlohmann::json_sax<nlohmann::json> {
public:
    Json Root;
    std::string Error;

    bool null() override { return Put(nullptr); }
    bool boolean(bool value) override { return Put(value); }
    bool number_integer(number_integer_t value) override { return Put(value); }
    bool number_unsigned(number_unsigned_t value) override { return Put(value); }
    bool number_float(number_float_t value, const string_t&) override { return Put(value); }
    bool string(string_t& value) override { return Put(std::move(value)); }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override { return Open(Json::MakeObject()); }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(Json::MakeArray()); }
    bool end_array() override { return Close(); }

    // The name waits here for the value event that follows. Names inside a nested object may
    // overwrite it, because the object itself has been placed by then.
    bool key(string_t& value) override {
        _key = std::move(value);
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception& error) override {
        // Keeps the position and the reason, without the library's tag or the echo of the input.
        std::string_view message = error.what();
        message.remove_prefix(message.find(' ') + 1);
        Error = message.substr(0, message.find("; last read"));
        return false;
    }

private:
    // Copying, comparing and writing recurse, so outside input must not choose the depth.
    static constexpr std::size_t MaxDepth = 128;

    // Returns the stored value, not the argument, so that `Open` can keep its address. With no
    // container open, the value is the whole document.
    Json& Place(Json value) {
        if (_open.empty()) {
            return Root = std::move(value);
        }
        Json& parent = *_open.back();
        return parent.IsArray() ? parent.Add(std::move(value)) : parent.Set(_key, std::move(value));
    }

    bool Put(Json value) {
        Place(std::move(value));
        return true;
    }

    bool Open(Json container) {
        if (_open.size() == MaxDepth) {
            // The 129th nested container is refused. Returning false stops the parser without a
            // call to `parse_error`, so the reason has to be set here.
            Error = "nested too deeply";
            return false;
        }
        _open.push_back(&Place(std::move(container)));
        return true;
    }

    bool Close() {
        _open.pop_back();
        return true;
    }

    // Pointers into the tree, outermost first. They stay valid because values are added just to
    // the last one, so the lists that hold the open containers do not grow meanwhile.
    std::vector<Json*> _open;
    std::string _key;
};

/// Writes a `Json` as text.
class JsonPrinter {
public:
    explicit JsonPrinter(bool indented) : _indented(indented) {}

    std::string Text;

    void Write(const Json& value) {
        if (value.IsArray()) {
            WriteContainer('[', value.Items(), ']');
        } else if (value.IsObject()) {
            WriteContainer('{', value.Members(), '}');
        } else if (value.IsString()) {
            Json::AppendQuoted(Text, value.AsString());
        } else if (value.IsInteger()) {
            // Tested before `IsNumber`, so that integers print without the ".0" that `WriteReal`
            // gives to whole reals.
            Text += std::to_string(value.AsInt64());
        } else if (value.IsNumber()) {
            WriteReal(value.AsDouble());
        } else if (value.IsBool()) {
            Text += value.AsBool() ? "true" : "false";
        } else {
            Text += "null";
        }
    }

private:
    static constexpr std::size_t IndentWidth = 2;

    void Write(const JsonMember& member) {
        Json::AppendQuoted(Text, member.Key);
        Text += _indented ? ": " : ":";
        Write(member.Value);
    }

    template <class Entry>
    void WriteContainer(char open, const std::vector<Entry>& entries, char close) {
        Text += open;
        ++_depth;
        for (const Entry& entry : entries) {
            if (&entry != &entries.front()) {
                Text += ',';
            }
            BreakLine();
            Write(entry);
        }
        // Lowered before the last break, so that the closing bracket lines up with the line that
        // opened it. An empty container gets no break and stays "[]" or "{}".
        --_depth;
        if (!entries.empty()) {
            BreakLine();
        }
        Text += close;
    }

    void WriteReal(double value) {
        const std::string number = Numbers::ToString(value);
        // JSON has no NaN or infinity, so they are written as strings, such as "NaN".
        if (!std::isfinite(value)) {
            Json::AppendQuoted(Text, number);
            return;
        }
        Text += number;
        // Keeps a real apart from an integer when read back: 3.0 arrives as "3" and leaves as
        // "3.0", while "1E-05" stays as it is.
        if (number.find_first_of(".E") == std::string::npos) {
            Text += ".0";
        }
    }

    void BreakLine() {
        if (_indented) {
            Text += '\n';
            Text.append(_depth * IndentWidth, ' ');
        }
    }

    bool _indented;
    std::size_t _depth = 0;
};

bool Build(std::string_view text, JsonBuilder& builder) {
    // Text after the document is an error, while comments in it are skipped.
    return nlohmann::json::sax_parse(text, &builder, nlohmann::json::input_format_t::json, /*strict=*/true,
                                     /*ignore_comments=*/true);
}

void AppendEscaped(std::string& out, char32_t point) {
    constexpr std::u32string_view Special = U"\b\t\n\f\r\"\\";
    constexpr std::string_view Letters = "btnfr\"\\";
    if (const auto index = Special.find(point); index != std::u32string_view::npos) {
        out += '\\';
        out += Letters[index];
    } else if (point < U' ' || point == U'\u2028' || point == U'\u2029') {
        fmt::format_to(std::back_inserter(out), "\\u{:04x}", static_cast<unsigned>(point));
    } else {
        Utf::Append(out, point);
    }
}

} // namespace

Json Json::Parse(std::string_view text) {
    JsonBuilder builder;
    if (!Build(text, builder)) {
        throw JsonError("Invalid JSON: " + builder.Error);
    }
    // A member is not moved implicitly on return, so without `std::move` the whole tree would be
    // copied.
    return std::move(builder.Root);
}

std::optional<Json> Json::TryParse(std::string_view text) {
    JsonBuilder builder;
    if (!Build(text, builder)) {
        return std::nullopt;
    }
    return std::move(builder.Root);
}

std::string Json::Dump(bool indented) const {
    JsonPrinter printer(indented);
    printer.Write(*this);
    return std::move(printer.Text);
}

void Json::AppendQuoted(std::string& out, std::string_view text) {
    out += '"';
    for (std::size_t position = 0; position < text.size();) {
        AppendEscaped(out, Utf::Next(text, position));
    }
    out += '"';
}

} // namespace Corvel
