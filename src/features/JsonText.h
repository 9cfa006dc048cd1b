#pragma once

#include "engine/data/Json.h"

#include <string>

namespace Corvel {

struct JsonOptions;

/// A configuration field that holds a JSON document of its own. A server sends it as a text; the shipped files, which
/// people edit, write it out in place.
struct JsonText {
    std::string Text;

    Json WriteJson(const JsonOptions&) const { return Text; }
    void ReadJson(const Json& json, const JsonOptions&) { Text = json.IsObject() ? json.Dump() : json.AsString(); }
};

} // namespace Corvel
