/*
 * Builds one JSON object as text, piece by piece, without a tree in between. _levels holds the
 * kind of each open container and whether its next element needs a comma, and _depth points at the
 * innermost. Calls must nest properly: fields go into objects, and a nameless object is either the
 * root or an array element. A call in the wrong place throws std::logic_error.
 */
#include "core/utils/JsonPayloadWriter.h"

#include "engine/data/Json.h"

#include <fmt/format.h>

#include <stdexcept>
#include <utility>

namespace Corvel {

JsonPayloadWriter::JsonPayloadWriter(std::size_t capacity) {
    _builder.reserve(capacity);
}

// Needed before a second payload, and also drops one left half written.
void JsonPayloadWriter::Clear() {
    _builder.clear();
    _depth = 0;
}

void JsonPayloadWriter::BeginObject() {
    // Text at depth 0 means that the root has been closed; a second root would make the result
    // invalid JSON.
    if (_depth == 0 && !_builder.empty()) {
        throw std::logic_error("JSON payload is already complete.");
    }
    if (_depth > 0) {
        if (_levels[_depth].Kind != Container::Array) {
            throw std::logic_error("Nested object/array is only valid inside an array.");
        }
        WriteSeparator();
    }
    Open(Container::Object);
}

void JsonPayloadWriter::BeginObject(std::string_view name) {
    WriteFieldName(name);
    Open(Container::Object);
}

void JsonPayloadWriter::BeginArray(std::string_view name) {
    WriteFieldName(name);
    Open(Container::Array);
}

void JsonPayloadWriter::EndObject() {
    Close(Container::Object, "EndObject without matching BeginObject.");
}

void JsonPayloadWriter::EndArray() {
    Close(Container::Array, "EndArray without matching BeginArray.");
}

void JsonPayloadWriter::Field(std::string_view name, int value) {
    WriteFieldName(name);
    _builder += fmt::format_int(value).c_str();
}

void JsonPayloadWriter::Field(std::string_view name, float value) {
    WriteFieldName(name);
    _builder += Json(value).Dump();
}

void JsonPayloadWriter::Field(std::string_view name, bool value) {
    WriteFieldName(name);
    _builder += value ? "true" : "false";
}

void JsonPayloadWriter::Field(std::string_view name, std::string_view value) {
    WriteFieldName(name);
    Json::AppendQuoted(_builder, value);
}

// Without this overload a string literal would choose the bool one, since pointer to bool is a
// standard conversion and string_view needs a user-defined one. A null pointer is written as JSON
// null.
void JsonPayloadWriter::Field(std::string_view name, const char* value) {
    if (value) {
        Field(name, std::string_view(value));
        return;
    }
    WriteFieldName(name);
    _builder += "null";
}

void JsonPayloadWriter::WriteSeparator() {
    // The first element finds the flag down and writes no comma, but raises it for the next: two
    // objects in an array become [{},{}].
    if (std::exchange(_levels[_depth].NeedsComma, true)) {
        _builder += ',';
    }
}

void JsonPayloadWriter::WriteFieldName(std::string_view name) {
    // Checked before anything is appended, so a misplaced field leaves the text unchanged. It also
    // means that arrays take objects but no plain values.
    if (_levels[_depth].Kind != Container::Object) {
        throw std::logic_error("Field is only valid inside an object.");
    }
    WriteSeparator();
    Json::AppendQuoted(_builder, name);
    _builder += ':';
}

void JsonPayloadWriter::Open(Container kind) {
    if (_depth == MaxDepth) {
        throw std::logic_error(fmt::format("JSON depth exceeds {}.", MaxDepth));
    }
    _builder += kind == Container::Object ? '{' : '[';
    // Overwrites the whole level, so a new container does not inherit the comma flag of an earlier
    // one at the same depth.
    _levels[++_depth] = {kind};
}

void JsonPayloadWriter::Close(Container kind, const char* mismatch) {
    // Catches crossed calls, such as EndArray while an object is innermost, before a bracket is
    // written.
    if (_levels[_depth].Kind != kind) {
        throw std::logic_error(mismatch);
    }
    _builder += kind == Container::Object ? '}' : ']';
    --_depth;
}

} // namespace Corvel
