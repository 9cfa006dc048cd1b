/*
 * Checks how CallMetadata recognises a bearer token among its headers and how it replaces a
 * header, with names compared regardless of case.
 */
#include "backend/client/transport/CallMetadata.h"

#include <gtest/gtest.h>

namespace Corvel::Backend {
namespace {

// Goes through Add, which keeps repeated names as separate entries; the cases with two
// authorization headers depend on that.
CallMetadata Headers(std::initializer_list<CallMetadata::Entry> entries) {
    CallMetadata metadata;
    for (const auto& [key, value] : entries) {
        metadata.Add(key, value);
    }
    return metadata;
}

TEST(CallMetadataTest, AHeaderIsKnownWhateverTheCaseOfItsName) {
    // The scheme's case doesn't matter either, but a second authorization entry fails the check
    // even when both carry the right token.
    const std::pair<CallMetadata, bool> cases[] = {
        {Headers({{"authorization", "Bearer tok"}}), true},
        {Headers({{"Authorization", "bearer tok"}}), true},
        {Headers({{"AUTHORIZATION", "Bearer tok"}, {"x-other", "1"}}), true},
        {Headers({{"Authorization", "Bearer tok"}, {"authorization", "Bearer tok"}}), false},
        {Headers({{"authorization", "Bearer other"}}), false},
        {Headers({{"authorization", "Basic tok"}}), false},
        {Headers({}), false},
    };
    for (const auto& [headers, expected] : cases) {
        EXPECT_EQ(headers.HasOnlyBearer("tok"), expected)
            << (headers.Entries().empty() ? "none" : headers.Entries().front().first);
    }
    // An empty token matches nothing, not even a header whose token is empty too.
    EXPECT_FALSE(Headers({{"authorization", "Bearer "}}).HasOnlyBearer(""));
}

TEST(CallMetadataTest, AReplacedHeaderKeepsThePlaceOfItsFirstEntry) {
    CallMetadata headers = Headers({{"x-first", "1"}, {"Authorization", "Bearer old"}, {"AUTHORIZATION", "x"}});
    // The new value takes index 1 under the lower-case name and the duplicate at index 2 goes;
    // "sentat", which had no entry, is appended.
    headers.Replace(CallMetadata::Authorization, CallMetadata::Bearer("new"));
    headers.Replace(CallMetadata::SentAt, "now");
    const std::vector<CallMetadata::Entry> expected{
        {"x-first", "1"}, {"authorization", "Bearer new"}, {"sentat", "now"}};
    EXPECT_EQ(headers.Entries(), expected);
}

} // namespace
} // namespace Corvel::Backend
