/*
 * Pins down the JSON form of stored objects and the decisions that rest on it. The first tests
 * cover what is written locally and remotely, how a remote document is merged over a local one,
 * and how loosely typed values are read. The others cover the canonical form behind the ancestor
 * hash and the classification that compares a local object, a remote one and that hash. None of
 * them needs a server or a file.
 */
#include "backend/storage/model/IConflictResolver.h"
#include "backend/storage/model/StorageKeyValueStore.h"
#include "backend/storage/serialization/StorageAncestorHash.h"
#include "backend/storage/serialization/StorageConflictClassifier.h"
#include "backend/storage/serialization/SyncedStorageSerializer.h"
#include "support/EngineTest.h"

#include <gmock/gmock.h>

#include <set>

namespace Corvel::Backend {
namespace {

using Serializer = SyncedStorageSerializer;
using StorageSerialization = EngineTest;
using testing::HasSubstr;
using testing::ThrowsMessage;

// Holds a set next to a list, which look alike as JSON arrays but are treated differently when
// hashing.
struct Shelf {
    std::set<std::string> Tags;
    std::vector<int> Order;
    CORVEL_FIELDS(Tags, Order)
};

class Sample final : public StorageObject<Sample> {
public:
    // The default is not zero, so a stored null that turns into 0 can be told from a field that
    // was left alone.
    int Count = 7;
    std::optional<int> Best = 7;
    ConflictResolution Side = ConflictResolution::UseLocal;
    std::map<std::string, Shelf> Shelves;
    CORVEL_FIELDS(Count, Best, Side, Shelves)
};

Ref<IStorageObject> ReadSample(std::string_view json) {
    return Serializer::Deserialize(Sample::Type(), Json::Parse(json));
}

Ref<IStorageObject> Counting(int count, std::optional<int> ancestor = {}) {
    const auto sample = MakeRef<Sample>();
    if (ancestor) {
        // The inner call passes no ancestor, so the recursion ends after one level. Counting(1, 2)
        // is a sample with Count 1 that carries the hash of a sample with Count 2.
        sample->AncestorHash = StorageAncestorHash::Compute(*Counting(*ancestor));
    }
    sample->Count = count;
    return sample;
}

TEST_F(StorageSerialization, TheDevicesOwnMembersNeitherTravelNorAreTakenFromTheBackend) {
    const auto store = MakeRef<StorageKeyValueStore>();
    EXPECT_EQ(Serializer::SerializeForLocal(*store),
              R"({"s":{},"i":{},"d":{},"b":{},"sequence":0,"_installationId":null,"_ancestorHash":null})");
    EXPECT_EQ(Serializer::SerializeForRemote(*store).Dump(), R"({"s":{},"i":{},"d":{},"b":{}})");

    // The remote document tries to supply a sequence and an ancestor hash of its own. Both must
    // lose to the local 5 and "mine", although the spelling differs in case.
    const Json remote = Json::Parse(R"({"i":{"a":3.0},"sequence":9,"_AncestorHash":"theirs"})");
    const char* local = R"({"i":{"a":1,"b":2},"s":{"kept":"yes"},"Sequence":5,"_ancestorHash":"mine"})";
    // Members are taken whole from the remote side: its "i" replaces the local one, so "b"
    // disappears, while "s" is absent there and keeps the local value. The 3.0 ends up as the
    // integer 3.
    Serializer::RefreshCachedInstance(*store, *Serializer::DeserializeAndMerge(store->Type(), local, remote));
    EXPECT_EQ(
        Serializer::SerializeForLocal(*store),
        R"({"s":{"kept":"yes"},"i":{"a":3},"d":{},"b":{},"sequence":5,"_installationId":null,"_ancestorHash":"mine"})");
    // An empty local text counts as having no local data. The sequence is then 0 and not the 9
    // from the remote document.
    EXPECT_EQ(Serializer::DeserializeAndMerge(store->Type(), "", remote)->Sequence, 0);

    // Unusable local texts are reported through the return value, not by an exception.
    for (const char* text : {" ", "{", "null", "[]", R"({"i":[]})"}) {
        EXPECT_FALSE(Serializer::TryParseLocalSnapshot(text, store->Type())) << text;
    }
}

TEST_F(StorageSerialization, IntegersAndEnumsAreReadFromWhateverTheyCameBackAs) {
    // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Null empties the optional
    // but turns the plain integer into 0. Enum names match in any case and an unknown name ends as
    // UseLocal, whereas the undefined number 9 is kept and written back as "9".
    const std::tuple<const char*, const char*, Json> cases[] = {
        {"Count", R"("42")", 42},   {"Count", "2.5", 2},
        {"Count", "3.5", 4},        {"Count", "null", 0},
        {"Best", "null", nullptr},  {"Side", R"("useREMOTE")", "UseRemote"},
        {"Side", "1", "UseRemote"}, {"Side", R"("FromALaterVersion")", "UseLocal"},
        {"Side", "9", "9"},         {"Side", R"("9")", "9"},
    };
    for (const auto& [key, stored, written] : cases) {
        const auto sample = ReadSample(std::string("{\"") + key + "\":" + stored + "}");
        EXPECT_EQ(Serializer::SerializeForRemote(*sample)[key].Dump(), written.Dump()) << key << " " << stored;
    }
    EXPECT_THAT([] { ReadSample(R"({"Side":true})"); },
                ThrowsMessage<JsonError>(HasSubstr("Unexpected token type 'Boolean' when parsing enum.")));
    // 3000000000 is above the 32-bit limit of 2147483647 and must be refused rather than wrapped.
    EXPECT_THAT([] { ReadSample(R"({"Count":3000000000})"); },
                ThrowsMessage<JsonError>(HasSubstr("Error converting value '3000000000'")));
}

TEST_F(StorageSerialization, HashesIgnoreTheOrderOfMembersAndOfSetsButNotOfLists) {
    const Json json = Json::Parse(R"({"a":1,"Shelves":{"top":{"Tags":["y","x"],"Order":[2,1]}},"B":2})");
    // The contract is passed along because the JSON alone cannot tell a set from a list. Tags are
    // sorted to x, y while Order stays 2, 1; member names are sorted with capitals first, which
    // puts "B" before "a".
    EXPECT_EQ(StorageAncestorHash::CanonicalizeJson(json, Sample::Type().Contract).Dump(),
              R"({"B":2,"Shelves":{"top":{"Order":[2,1],"Tags":["x","y"]}},"a":1})");
}

TEST_F(StorageSerialization, TheAncestorTellsWhichSideChanged) {
    using enum StorageConflictClassification;
    // The default Count of 7, so the local object equals a newly made one. Without an ancestor it
    // gives way to the remote side; with the ancestor 3 it counts as a change and conflicts.
    const int untouched = MakeRef<Sample>()->Count;
    // Columns are local, remote, ancestor and result. For 1 against 2, the ancestor 1 means that
    // just the remote side moved, 2 that just the local side did, and 3 that both did. With no
    // ancestor, differing contents are a conflict unless the local object is untouched.
    const std::tuple<int, int, std::optional<int>, StorageConflictClassification> cases[] = {
        {1, 1, {}, ContentIdentical},    {1, 2, {}, RealConflict},
        {1, 2, 1, AncestorFastForward},  {1, 2, 2, RemoteUnchangedSinceAncestor},
        {1, 2, 3, RealConflict},         {untouched, 2, {}, AncestorFastForward},
        {untouched, 2, 3, RealConflict},
    };
    for (const auto& [local, remote, ancestor, expected] : cases) {
        EXPECT_EQ(StorageConflictClassifier::Classify(*Counting(local, ancestor), *Counting(remote)), expected)
            << local << " against " << remote << " from " << ancestor.value_or(-1);
    }
}

} // namespace
} // namespace Corvel::Backend
