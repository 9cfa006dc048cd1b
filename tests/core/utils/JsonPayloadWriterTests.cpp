/*
 * Checks the writer's exact output and its refusal of calls that would break the JSON structure.
 */
#include "core/utils/JsonPayloadWriter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Corvel {
namespace {

TEST(JsonPayloadWriter, WritesCompactPayloads) {
    JsonPayloadWriter writer(16);
    writer.BeginObject();
    writer.Field("n", -2);
    writer.BeginArray("items");
    // Whole floats keep a ".0", large ones use an exponent with a capital E, and NaN, which JSON
    // has no number for, becomes a string.
    for (const float value : {3.f, 0.1f, 1e20f, NAN}) {
        writer.BeginObject();
        writer.Field("p", value);
        writer.EndObject();
    }
    writer.EndArray();
    // Tab, quote and 0x1F are escaped; 0x7F and the slash pass through as they are.
    writer.Field("t", "\t\"\x1F\x7F/");
    writer.Field("none", nullptr);
    writer.Field("b", true);
    writer.EndObject();
    EXPECT_EQ(writer.ToString(), R"({"n":-2,"items":[{"p":3.0},{"p":0.1},{"p":1E+20},{"p":"NaN"}],"t":"\t\"\u001f)"
                                 "\x7F"
                                 R"(/","none":null,"b":true})");
    // The root object is closed, so a second one is refused.
    EXPECT_THROW(writer.BeginObject(), std::logic_error);
}

TEST(JsonPayloadWriter, RefusesCallsOutOfPlace) {
    JsonPayloadWriter writer(16);
    EXPECT_THROW(writer.Field("early", 1), std::logic_error);
    writer.BeginObject();
    EXPECT_THROW(writer.BeginObject(), std::logic_error);
    EXPECT_THROW(writer.EndArray(), std::logic_error);
    // The root and these 15 make 16 open levels; the next is refused.
    for (int depth = 1; depth < 16; ++depth) {
        writer.BeginObject("deeper");
    }
    EXPECT_THROW(writer.BeginObject("deepest"), std::logic_error);
    writer.Clear();
    // Clearing also forgets the open levels, leaving nothing to end.
    EXPECT_THROW(writer.EndObject(), std::logic_error);
}

} // namespace
} // namespace Corvel
