/*
 * Exercises the Json value type first, then the serializer that maps it to C++ types, then the
 * enum names and ordered map it relies on. The records below declare their fields through macros,
 * and the serializer reads and writes through those declarations. Purse gathers many kinds of
 * field, with defaults chosen so that a kept, replaced or appended value can be told apart.
 * Several tests compare whole texts, so changing a field's order, name or default changes what
 * they expect.
 */
#include "engine/data/DateTime.h"
#include "engine/data/JsonSerializer.h"
#include "engine/data/OrderedMap.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

namespace Corvel {
namespace {

// Stored in one unsigned byte; 200 would not fit a signed one.
enum class Metal : std::uint8_t { Tin, Gold = 44, Iron = 200 };
// Has a negative value and one far from the rest, so finding the names can't rely on a short run
// from zero.
enum class Wide { Below = -1, Plain = 3, Bit = 1 << 20 };
enum class Status { Missing = 404, Broken = 500 };
// Status lists its values by hand, while Metal and Wide go without a list; the Enum test looks up
// names both ways.
CORVEL_ENUM_VALUES(Status, Missing, Broken)

struct Coin {
    Metal Kind = Metal::Tin;
    float Weight = 0.1f;
    CORVEL_FIELDS(Kind, Weight)
};

struct Labelled {
    std::string Label = "plain";
    CORVEL_FIELDS(Label)
};

// The base's Label is written ahead of the fields declared here, as the round-trip text shows.
struct Purse : Labelled {
    Coin Best;
    // Growing and Fixed both start with 1, so a patch shows which one is appended to and which is
    // replaced.
    std::vector<int> Growing = {1};
    FixedArray<int> Fixed = {1};
    std::optional<std::int64_t> Serial;
    std::shared_ptr<Coin> Spare;
    OrderedMap<Metal, bool> Seen;
    std::map<int, std::set<std::string>> Owners;
    std::array<std::uint8_t, 2> Pair{};
    glm::vec3 Where{};
    DateTime Minted;
    // Left out of the field list, so it never reaches the text; it counts calls of OnAfterRead.
    int Reads = 0;
    // Named sets the JSON key, so Serial is read and written as serial_no.
    CORVEL_DERIVED_FIELDS(Labelled, Best, Growing, Fixed, Named("serial_no", Serial), Spare, Seen, Owners, Pair, Where,
                          Minted)

    void OnAfterRead() { ++Reads; }
};

/// A record that a newer release may have written with members of its own.
struct Saved {
    int Count = 0;
    // Takes the members that match no field and gives them back beside Count on writing, not
    // nested under a key of its own.
    UnknownMembers Unknown;
    CORVEL_FIELDS(Count, Unknown)
};

// Returns the message of the JsonError, or an empty string when reading succeeds. Other exceptions
// pass through and fail the test.
std::string ErrorOfReading(std::string_view text, const JsonOptions& options = {}) {
    try {
        JsonSerializer::Deserialize<Purse>(text, options);
    } catch (const JsonError& error) {
        return error.what();
    }
    return "";
}

TEST(Json, KeepsOrderAndNumberKindsThroughText) {
    // The text must come back unchanged: 2.0 stays a real, the smallest 64-bit integer stays
    // exact, z stays before a, and U+2028 stays escaped while é is written as it is.
    const std::string text =
        R"({"z":[1,2.0,1E-05,-9223372036854775808],"a":{"q":"\"\t\u001f\u2028é","n":null},"e":[]})";
    EXPECT_EQ(Json::Parse(text).Dump(), text);
    EXPECT_EQ(Json::Parse(Json::Parse(text).Dump(true)), Json::Parse(text));
    // Looking up a missing key gives null, which can be indexed again without an error.
    EXPECT_TRUE(Json::Parse(text)["missing"]["deeper"].IsNull());
    // A byte that is not UTF-8 is replaced on writing, whereas the parser refuses it.
    EXPECT_EQ(Json("a\xFF").Dump(), "\"a\uFFFD\"");
}

TEST(Json, RefusesMalformedAndBottomlessText) {
    // The 100,000 open brackets must end in a JsonError; a parser recursing without a depth limit
    // could exhaust the stack.
    for (const std::string& text : {std::string(), std::string("{"), std::string("[1,]"), std::string("1 2"),
                                    std::string("\"\xFF\""), std::string(100'000, '[')}) {
        EXPECT_THROW(Json::Parse(text), JsonError);
        EXPECT_FALSE(Json::TryParse(text));
    }
}

TEST(Json, MergesObjectsAndCanTakeItsOwnChild) {
    Json json = Json::Parse(R"({"a":{"x":1,"list":[1]},"b":2})");
    // Objects merge member by member, but a list is replaced: [1] merged with [2] gives [2].
    json.Merge(Json::Parse(R"({"a":{"list":[2],"y":3}})"));
    // The source lives inside the destination, so assignment must secure the child before it lets
    // go of the old contents.
    json = json["a"];
    EXPECT_EQ(json.Dump(), R"({"x":1,"list":[2],"y":3})");
}

TEST(Json, ReadersOfATemporaryHandBackValuesThatOutliveIt) {
    // A loop over a member of a temporary used to read the temporary after it died (seen by the sanitizers).
    const auto load = [] { return Json::Parse(R"({"texts":[{"text":"Play"},{"text":"Shop"}],"n":{"v":7}})"); };
    // Indexing a temporary returns a value and not a reference into it; Items follows the same
    // rule.
    static_assert(std::is_same_v<decltype(load()["texts"]), Json>);
    static_assert(std::is_same_v<decltype(load()["texts"].Items()), std::vector<Json>>);
    std::vector<std::string> seen;
    for (const Json& text : load()["texts"].Items()) {
        seen.push_back(text["text"].AsString());
    }
    for (const JsonMember& member : load()["n"].Members()) {
        seen.push_back(member.Key + "=" + member.Value.Dump());
    }
    // Binding the returned value to a const reference extends its life to the end of the scope.
    const Json& second = load()["texts"].At(1);
    seen.push_back(second["text"].AsString());
    EXPECT_EQ(seen, (std::vector<std::string>{"Play", "Shop", "v=7", "Shop"}));
    EXPECT_TRUE(load()["missing"].IsNull());

    const Json kept = load();
    // A named object still hands out references, so reading it does not copy the subtree.
    static_assert(std::is_same_v<decltype(kept["texts"]), const Json&>);
    EXPECT_EQ(kept["texts"].Size(), 2u);
}

TEST(JsonSerializer, RoundTripsEveryKindOfField) {
    // 9007199254740993 is 2^53 + 1, which a double can't hold, so the number must travel as an
    // integer. NaN has no JSON number and is written as a string. Enum map keys are names although
    // the Kind field is a number, and integer keys become strings.
    const std::string text =
        R"({"Label":"mine","Best":{"Kind":44,"Weight":0.3},"Growing":[7],"Fixed":[],"serial_no":9007199254740993,)"
        R"("Spare":{"Kind":0,"Weight":"NaN"},"Seen":{"Iron":true,"Tin":false},"Owners":{"3":["a","b"]},"Pair":[1,255],)"
        R"("Where":{"x":1.0,"y":2.5,"z":0.0},"Minted":"2027-01-04T10:00:00.5Z"})";
    const auto purse = JsonSerializer::Deserialize<Purse>(text);
    EXPECT_EQ(purse.Reads, 1);
    EXPECT_TRUE(std::isnan(purse.Spare->Weight));
    EXPECT_EQ(JsonSerializer::Serialize(purse), text);
    // The float is written with the shortest digits that read back to it, not as
    // 0.30000001192092896.
    EXPECT_EQ(JsonSerializer::Serialize(purse.Best, {.EnumsAsNames = true}), R"({"Kind":"Gold","Weight":0.3})");
    EXPECT_FALSE(JsonSerializer::ToJson(Purse(), {.IgnoreNulls = true}).Contains("Spare"));
}

TEST(JsonSerializer, MapsEngineValuesByTheirComponents) {
    EXPECT_EQ(JsonSerializer::Serialize(Rect{1, 2, 3, 4}), R"({"x":1.0,"y":2.0,"width":3.0,"height":4.0})");
    EXPECT_EQ(JsonSerializer::Serialize(Color{1, 0, 0}), R"({"r":1.0,"g":0.0,"b":0.0,"a":1.0})");
    // The absent x keeps its default of 0.
    EXPECT_EQ(JsonSerializer::Deserialize<Vector2>(R"({"y":2})"), Vector2(0, 2));
}

TEST(JsonSerializer, ReadsLenientlyOntoDefaults) {
    // Keys and enum names match in any case, a quoted integer is accepted, and the unknown member
    // is passed over. Absent fields keep their defaults, also inside the nested Best.
    const auto purse = JsonSerializer::Deserialize<Purse>(R"({"best":{"KIND":"iron"},"serial_no":"12","other":1})");
    EXPECT_EQ(purse.Label, "plain");
    EXPECT_EQ(purse.Best.Kind, Metal::Iron);
    EXPECT_EQ(purse.Best.Weight, 0.1f);
    EXPECT_EQ(purse.Serial, 12);
    EXPECT_FALSE(JsonSerializer::TryDeserialize<Purse>("null"));
    EXPECT_FALSE(JsonSerializer::TryDeserialize<Purse>("[]"));
}

TEST(JsonSerializer, PatchAppendsToListsReplacesArraysAndStopsAtAnUnknownKey) {
    Purse purse;
    purse.Best.Kind = Metal::Gold;
    const auto patch = Json::Parse(R"({"Growing":[2],"Fixed":[2],"Best":{"Weight":4},"Typo":1,"Label":"late"})");
    // Members are applied in the order of the patch and nothing is rolled back. Those before Typo
    // stay changed after the throw, while Label, which follows it, is never reached.
    EXPECT_THROW(JsonSerializer::Populate(patch, purse, JsonOptions::Patch()), JsonError);
    EXPECT_EQ(purse.Growing, (std::vector{1, 2}));
    EXPECT_EQ(purse.Fixed, (std::vector{2}));
    EXPECT_EQ(purse.Best.Kind, Metal::Gold);
    EXPECT_EQ(purse.Best.Weight, 4.f);
    EXPECT_EQ(purse.Label, "plain");
}

TEST(JsonSerializer, MembersThatARecordDoesNotKnowAreKeptWhereItAsksForThem) {
    // The lower-case count matches the field Count, so it must not also be kept as an unknown
    // member, or it would be written twice.
    auto saved = JsonSerializer::Deserialize<Saved>(R"({"count": 2, "crowns": {"gold": [1, 2]}, "rank": "pro"})");
    saved.Count = 3;
    EXPECT_EQ(Json::Parse(JsonSerializer::Serialize(saved)),
              Json::Parse(R"({"Count": 3, "crowns": {"gold": [1, 2]}, "rank": "pro"})"));
    // Read again, a record keeps only what this text holds; a patch still stops at a key that no field takes.
    saved = JsonSerializer::Deserialize<Saved>(R"({"Count": 1, "rank": "new"})");
    EXPECT_EQ(Json::Parse(JsonSerializer::Serialize(saved)), Json::Parse(R"({"Count": 1, "rank": "new"})"));
    EXPECT_THROW(JsonSerializer::Populate(Json::Parse(R"({"Typo": 1})"), saved, JsonOptions::Patch()), JsonError);
}

TEST(JsonSerializer, ErrorsNameThePath) {
    // The path counts list elements from zero, so /Growing/1 is the 2.5.
    EXPECT_EQ(ErrorOfReading(R"({"Growing":[1,2.5]})"), "/Growing/1: Expected an integer, found real");
    EXPECT_EQ(ErrorOfReading(R"({"Pair":[256]})"), "/Pair/0: Expected an integer from 0 to 255, found integer");
    EXPECT_EQ(ErrorOfReading(R"({"Pair":[1,2,3]})"), "/Pair: Expected a shorter array, found array");
    EXPECT_EQ(ErrorOfReading(R"({"Best":{"Kind":"Lead"}})"), "/Best/Kind: 'Lead' is not one of Tin, Gold, Iron");
    // Null is an error for a plain float unless IgnoreNulls tells the reader to pass over it.
    EXPECT_NE(ErrorOfReading(R"({"Best":{"Weight":null}})"), "");
    EXPECT_EQ(ErrorOfReading(R"({"Best":{"Weight":null}})", {.IgnoreNulls = true}), "");
}

TEST(Enum, FindsNamesWithAndWithoutAList) {
    EXPECT_EQ(Enum::Values<Wide>(), (std::vector{Wide::Below, Wide::Plain, Wide::Bit}));
    EXPECT_EQ(Enum::Name(Wide::Below), "Below");
    // A value without a name is given as its number.
    EXPECT_EQ(Enum::Name(static_cast<Wide>(7)), "7");
    EXPECT_EQ(Enum::Name(Status::Broken), "Broken");
    EXPECT_EQ(Enum::TryParse<Metal>("gold", /*ignoreCase=*/true), Metal::Gold);
    EXPECT_FALSE(Enum::TryParse<Metal>("gold"));
    // 256 does not fit the byte under Metal; a bare cast would wrap it to 0 and return Tin.
    EXPECT_FALSE(Enum::FromNumber<Metal>(256));
}

TEST(OrderedMap, KeepsInsertionOrderAcrossErasure) {
    OrderedMap<std::string, int> map = {{"c", 1}, {"a", 2}, {"b", 3}};
    // An erased key that is added again goes to the end, while assigning to the existing a keeps
    // its place: a, b, c. Looking up b checks that lookup still works after the entry before it
    // has gone.
    map.erase("c");
    map["c"] = 4;
    map.insert_or_assign("a", 5);
    EXPECT_EQ(map.at("b"), 3);
    EXPECT_EQ(JsonSerializer::Serialize(map), R"({"a":5,"b":3,"c":4})");
}

} // namespace
} // namespace Corvel
