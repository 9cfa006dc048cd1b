/*
 * Turns team battle seats into JSON text and back. Writing always includes both arrays, even when
 * empty. Reading forgives absent members but throws on ones of the wrong type, so damaged text is
 * not taken for an empty seating.
 */
#include "online/party/settings/TeamBattleSeatsData.h"

#include "engine/data/Json.h"

#include <stdexcept>

namespace Corvel {
namespace {

// A missing or null number reads as 0, the same as the field's default. The key is matched without
// regard to case.
int IntMember(const Json& object, std::string_view key) {
    const Json* value = object.FindIgnoreCase(key);
    if (!value || value->IsNull()) {
        return 0;
    }
    if (!value->IsInteger()) {
        throw std::invalid_argument("A seat's " + std::string(key) + " is no integer");
    }
    return value->AsInt();
}

// Null means the member is absent or null, and the caller then leaves that list empty.
const Json* ArrayMember(const Json& object, std::string_view key) {
    const Json* value = object.FindIgnoreCase(key);
    if (!value || value->IsNull()) {
        return nullptr;
    }
    if (!value->IsArray()) {
        throw std::invalid_argument("The seats' " + std::string(key) + " is no array");
    }
    return value;
}

} // namespace

std::string TeamBattleSeatsData::ToJson() const {
    Json humans = Json::MakeArray();
    for (const auto& seat : Humans) {
        humans.Add(Json::MakeObject({{"UserId", Json(seat.UserId)},
                                     {"TeamId", Json(static_cast<std::int64_t>(seat.TeamId))},
                                     {"SlotIndex", Json(static_cast<std::int64_t>(seat.SlotIndex))}}));
    }
    Json bots = Json::MakeArray();
    // Order matters, because a bot seat carries no id and is matched to its bot by position alone.
    for (const auto& seat : Bots) {
        bots.Add(Json::MakeObject({{"TeamId", Json(static_cast<std::int64_t>(seat.TeamId))},
                                   {"SlotIndex", Json(static_cast<std::int64_t>(seat.SlotIndex))}}));
    }
    return Json::MakeObject({{"Humans", std::move(humans)}, {"Bots", std::move(bots)}}).Dump();
}

std::optional<TeamBattleSeatsData> TeamBattleSeatsData::FromJson(const std::string& json) {
    const auto parsed = Json::TryParse(json);
    if (!parsed) {
        throw std::invalid_argument("The seats are no JSON");
    }
    // The text null is valid and means no seats at all, unlike an object without members, which
    // gives a value with two empty lists.
    if (parsed->IsNull()) {
        return std::nullopt;
    }
    if (!parsed->IsObject()) {
        throw std::invalid_argument("The seats are no object");
    }
    TeamBattleSeatsData data;
    if (const Json* humans = ArrayMember(*parsed, "Humans")) {
        for (const Json& item : humans->Items()) {
            if (!item.IsObject()) {
                throw std::invalid_argument("A human seat is no object");
            }
            const Json* userId = item.FindIgnoreCase("UserId");
            // A missing id or one that is no text becomes empty instead of throwing, so the seat
            // itself survives, unlike one with a bad team or slot.
            data.Humans.push_back({.UserId = userId && userId->IsString() ? userId->AsString() : std::string(),
                                   .TeamId = IntMember(item, "TeamId"),
                                   .SlotIndex = IntMember(item, "SlotIndex")});
        }
    }
    if (const Json* bots = ArrayMember(*parsed, "Bots")) {
        for (const Json& item : bots->Items()) {
            if (!item.IsObject()) {
                throw std::invalid_argument("A bot seat is no object");
            }
            data.Bots.push_back({.TeamId = IntMember(item, "TeamId"), .SlotIndex = IntMember(item, "SlotIndex")});
        }
    }
    return data;
}

} // namespace Corvel
