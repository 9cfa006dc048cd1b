/*
 * Turns room properties into tagged JSON pairs and back, and words the message for an answer that
 * was not the awaited one. The map functions pass each value to the single-value functions, whose
 * tags must match in both directions. No state is kept, and input of the wrong shape decodes to an
 * empty result.
 */
#include "online/rooms/RoomWire.h"

#include "engine/data/Json.h"

#include <algorithm>

namespace Corvel::RoomWire {
namespace {

// Merges the call operators of the lambdas so that std::visit can choose by type. An alternative
// without a handler of its own could be taken silently by one it converts to.
template <class... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};

} // namespace

Json EncodeValue(const RoomValue& value) {
    return std::visit(
        Overloaded{
            [](std::monostate) { return Json(nullptr); },
            [](bool item) { return Json::MakeArray({Json("b"), Json(item)}); },
            [](std::uint8_t item) { return Json::MakeArray({Json("u8"), Json(static_cast<std::int64_t>(item))}); },
            [](std::int32_t item) { return Json::MakeArray({Json("i32"), Json(static_cast<std::int64_t>(item))}); },
            [](std::int64_t item) { return Json::MakeArray({Json("i64"), Json(item)}); },
            [](float item) { return Json::MakeArray({Json("f32"), Json(item)}); },
            [](double item) { return Json::MakeArray({Json("f64"), Json(item)}); },
            [](const std::string& item) { return Json::MakeArray({Json("s"), Json(item)}); },
        },
        value);
}

// The shape is checked before the tag and the item are read. The bare null that stands for a
// removal ends in the first return too.
RoomValue DecodeValue(const Json& value) {
    if (!value.IsArray() || value.Size() != 2 || !value.At(0).IsString()) {
        return std::monostate();
    }
    const std::string type = value.At(0).AsString();
    const Json& item = value.At(1);
    if (type == "b" && item.IsBool()) {
        return item.AsBool();
    }
    if (type == "s" && item.IsString()) {
        return item.AsString();
    }
    if (type == "f32" && item.IsNumber()) {
        return item.AsFloat();
    }
    if (type == "f64" && item.IsNumber()) {
        return item.AsDouble();
    }
    if (!item.IsInteger()) {
        return std::monostate();
    }
    const std::int64_t number = item.AsInt64();
    // The range test comes before the cast, so ["u8", 300] gives `std::monostate` instead of
    // wrapping to 44.
    if (type == "u8" && number >= 0 && number <= 255) {
        return static_cast<std::uint8_t>(number);
    }
    if (type == "i32" && number >= INT32_MIN && number <= INT32_MAX) {
        return static_cast<std::int32_t>(number);
    }
    if (type == "i64") {
        return number;
    }
    return std::monostate();
}

Json EncodeProperties(const RoomProperties& properties) {
    Json object = Json::MakeObject();
    for (const auto& [key, value] : properties) {
        object.Set(key, EncodeValue(value));
    }
    return object;
}

RoomProperties DecodeProperties(const Json& properties) {
    RoomProperties decoded;
    if (!properties.IsObject()) {
        return decoded;
    }
    for (const JsonMember& member : properties.Members()) {
        // A value that cannot be decoded keeps its key with `std::monostate`, which in a change
        // means removal.
        decoded[member.Key] = DecodeValue(member.Value);
    }
    return decoded;
}

std::string RefusalText(const Json* answer, std::string_view fallback) {
    if (!answer || !answer->IsObject()) {
        return std::string(fallback);
    }
    // A missing key and a value that is not a string both give an empty text, so one test for
    // empty covers them.
    const auto text = [&](std::string_view key) {
        const Json* value = answer->Find(key);
        return value && value->IsString() ? value->AsString() : std::string();
    };
    if (std::string message = text("message"); !message.empty()) {
        return message;
    }
    // What the service said is shown as it stands only when it is short and plain.
    std::string op = text("op");
    // Bytes from 0x80 up fail whether char is signed or not: they are either negative or above the
    // limit.
    const bool plain = !op.empty() && op.size() <= 32 &&
                       std::ranges::all_of(op, [](char letter) { return letter >= 0x20 && letter < 0x7f; });
    std::string result(fallback);
    result += plain ? " (it answered \"" + op + "\")" : std::string(" (it answered something else)");
    // With the fallback "Join failed", op "busy" and code 7 the result is: Join failed (it
    // answered "busy"), code 7.
    if (const Json* code = answer->Find("code"); code && code->IsInteger()) {
        result += ", code " + std::to_string(code->AsInt64());
    }
    return result;
}

} // namespace Corvel::RoomWire
