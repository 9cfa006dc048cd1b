#include "engine/data/JsonMapping.h"

#include "engine/data/Strings.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"

#include <fmt/format.h>

#include <algorithm>

namespace Corvel {

namespace {

/// The error as one about the shipped file, which names it.
ShippedJsonError InShippedFile(std::string_view relativePath, const JsonError& error) {
    return {fmt::format("{}: {}", relativePath, error.what()),
            Paths::ShippedName(Paths::Asset(relativePath)).value_or(std::string(relativePath))};
}

} // namespace

void JsonMapping::ReadAsset(std::string_view relativePath, const JsonBinding& target) {
    const Json json = ParseAsset(relativePath);
    try {
        target.Read(json, {.RejectUnknownKeys = true});
    } catch (const JsonError& error) {
        throw InShippedFile(relativePath, error);
    }
}

Json JsonMapping::ParseAsset(std::string_view relativePath) {
    try {
        return Json::Parse(Files::Read(Paths::Asset(relativePath)));
    } catch (const JsonError& error) {
        throw InShippedFile(relativePath, error);
    }
}

void JsonMapping::ReadAt(std::string_view step, const Json& json, const JsonBinding& target,
                         const JsonOptions& options) {
    try {
        target.Read(json, options);
    } catch (const JsonError& error) {
        const std::string_view inner = error.what();
        throw JsonError(fmt::format("/{}{}{}", step, inner.starts_with('/') ? "" : ": ", inner));
    }
}

std::int64_t JsonMapping::ReadInteger(const Json& json, std::int64_t min, std::uint64_t max) {
    const std::int64_t value = json.AsInt64();
    if (value < min || std::cmp_greater(value, max)) {
        json.ThrowMismatch(fmt::format("an integer from {} to {}", min, max));
    }
    return value;
}

std::int64_t JsonMapping::ReadEnum(const Json& json, const EnumTable& table) {
    if (!json.IsString()) {
        return json.AsInt64();
    }
    if (const auto value = table.Parse(json.AsString(), /*ignoreCase=*/true)) {
        return *value;
    }
    throw JsonError(fmt::format("'{}' is not one of {}", json.AsString(), fmt::join(table.Names(), ", ")));
}

Json JsonMapping::WriteEnum(std::int64_t value, const EnumTable& table, const JsonOptions& options) {
    return options.EnumsAsNames && table.IsDefined(value) ? Json(table.Name(value)) : Json(value);
}

void JsonMapping::RequireKind(const Json& json, JsonKind container) {
    if (!json.IsNull() && json.Kind() != container) {
        json.ThrowMismatch(container == JsonKind::Array ? "an array" : "an object");
    }
}

const RecordField* RecordFields::Find(std::string_view key) const {
    auto found = std::ranges::find(_fields, key, &RecordField::Key);
    if (found == _fields.end()) {
        found = std::ranges::find_if(
            _fields, [&](const RecordField& field) { return Strings::EqualsIgnoreCase(field.Key, key); });
    }
    return found == _fields.end() ? nullptr : &*found;
}

void RecordFields::Read(const Json& json, const JsonOptions& options) const {
    if (!json.IsNull() && !json.IsObject()) {
        json.ThrowMismatch("an object");
    }
    if (_unknown && !options.AppendToCollections) {
        _unknown->Members.clear();
    }
    for (const auto& [key, value] : json.Members()) {
        const RecordField* field = Find(key);
        if (!field && options.RejectUnknownKeys) {
            throw JsonError(fmt::format("Unknown key '{}'", key));
        }
        if (!field && _unknown) {
            auto& kept = _unknown->Members;
            const auto found = std::ranges::find(kept, key, &std::pair<std::string, std::string>::first);
            (found == kept.end() ? kept.emplace_back(key, std::string()) : *found).second = value.Dump();
        }
        if (field && !(options.IgnoreNulls && value.IsNull())) {
            JsonMapping::ReadAt(key, value, field->Binding, options);
        }
    }
}

Json RecordFields::Write(const JsonOptions& options) const {
    Json object = Json::MakeObject();
    for (const auto& [key, binding] : _fields) {
        Json value = binding.Write(options);
        if (!(options.IgnoreNulls && value.IsNull())) {
            object.Set(key, std::move(value));
        }
    }
    if (_unknown) {
        for (const auto& [key, text] : _unknown->Members) {
            if (!object.Contains(key)) {
                object.Set(key, Json::Parse(text));
            }
        }
    }
    return object;
}

std::string_view RecordFields::TakeName(std::string_view& names) {
    std::size_t end = names.find_first_of(",(");
    if (end != std::string_view::npos && names[end] == '(') {
        end = names.find(',', names.find(')', end));
    }
    const std::string_view name = names.substr(0, end);
    names.remove_prefix(end == std::string_view::npos ? names.size() : end + 1);
    return name.substr(name.find_first_not_of(' '));
}

void RecordFields::Append(std::string_view key, const JsonBinding& binding) {
    _fields.push_back({key, binding});
}

} // namespace Corvel
