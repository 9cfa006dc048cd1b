/*
 * Checks small helpers for hashing, cron dates, versions, countries, collections and random picks,
 * partly by exact results and partly by properties that hold for every draw. The plain tests run
 * without a fixture. Those for countries and random picks run on EngineTest, through aliases that
 * give each group its own suite name. Bad input is tested beside good input, since the helpers
 * answer it differently: with an exception, false, an empty optional, null or a fallback value.
 */
#include "engine/data/JsonSerializer.h"
#include "engine/math/SubtractiveRandom.h"
#include "support/EngineTest.h"
#include "utils/CronTabUtility.h"
#include "utils/DeterministicHashUtils.h"
#include "utils/collections/Collections.h"
#include "utils/collections/ListExtensions.h"
#include "utils/collections/PseudoPool.h"
#include "utils/collections/WeightedEntryUtils.h"
#include "utils/countries/CountriesDataStorage.h"
#include "utils/countries/CountryNameUtils.h"
#include "utils/saveddata/SerializableDictionary.h"
#include "utils/versioning/VersionCompatibilityGraph.h"

namespace Corvel {
namespace {

using RandomPicksTest = EngineTest;
using CountriesTest = EngineTest;

// The expected values are written out instead of computed, so a change to the mixing, the byte
// handling or the hex format fails here.
TEST(DeterministicHashUtils, ValuesNeverChange) {
    EXPECT_EQ(DeterministicHashUtils::Hash32(0, 0), 0U);
    EXPECT_EQ(DeterministicHashUtils::Hash32(-7, 3), 1642681101U);
    EXPECT_EQ(DeterministicHashUtils::Fnv1a32Hex(""), "811C9DC5");
    EXPECT_EQ(DeterministicHashUtils::Fnv1a32Hex("abc"), "1A47E90B");
    EXPECT_EQ(DeterministicHashUtils::Fnv1a32Hex("€"), "A93E2C4B");
}

TEST(CronTabUtility, FindsTheLastOccurrenceUpToBothEndsOfAPeriod) {
    const DateTime ten(2027, 1, 4, 10);
    EXPECT_EQ(CronTabUtility::GetLastDateFromCron(ten, "0 10 * * *"), ten);
    // One second before ten o'clock the day's run has not happened yet, so 09:59:59 on 4 January
    // leads back to 10:00 on 3 January.
    EXPECT_EQ(CronTabUtility::GetLastDateFromCron(ten.AddSeconds(-1), "0 10 * * *"), ten.AddDays(-1));
    EXPECT_EQ(CronTabUtility::GetLastDateFromCron(DateTime(2027, 1, 31, 23), "0 0 1 * *", 2), DateTime(2027, 1, 1));
    // 2028 is a leap year, so the search has to reach back 365 days and 23 hours, the longest way
    // within a year at this hour.
    EXPECT_EQ(CronTabUtility::GetLastDateFromCron(DateTime(2028, 12, 31, 23), "0 0 1 1 *", 3), DateTime(2028, 1, 1));
    EXPECT_THROW(CronTabUtility::GetLastDateFromCron(ten, "0 0 * * fri", 0), std::runtime_error);
    // The expression matches `ten` itself, so it is the last argument that makes this call throw.
    EXPECT_THROW(CronTabUtility::GetLastDateFromCron(ten, "0 10 * * *", 4), std::runtime_error);
}

TEST(SerializableDictionary, IsStoredAsTwoListsThatMustAgree) {
    DataDictionary<int, int> dictionary = {{5, 2}, {3, 1}};
    EXPECT_EQ(JsonSerializer::Serialize(dictionary), R"({"keys":[5,3],"values":[2,1]})");
    // Key 1 comes twice. The call throws, but by then the old pairs are gone and the first new
    // one, {1, 5}, is in the dictionary, so a caller that catches the error must not expect the
    // former content.
    EXPECT_THROW(JsonSerializer::Populate(Json::Parse(R"({"keys":[1,1],"values":[5,6]})"), dictionary), JsonError);
    EXPECT_EQ(dictionary, (DataDictionary<int, int>{{1, 5}}));
    // With one of the two lists absent nothing is filled in, and the dictionary is left empty.
    EXPECT_THROW(JsonSerializer::Populate(Json::Parse(R"({"keys":[1]})"), dictionary), JsonError);
    EXPECT_TRUE(dictionary.empty());
}

TEST(Versions, ParseAndGroupByLinks) {
    VersionData version;
    EXPECT_FALSE(VersionParser::TryParse("1.-2.3", version));
    // A failed parse still writes to its output, here even the negative part, so only the returned
    // flag tells whether the version is valid.
    EXPECT_EQ(version.ToString(), "1.-2.3");
    EXPECT_FALSE(VersionParser::TryParse("1.2.3.4", version));
    EXPECT_TRUE(VersionParser::TryParse("2.10.0", version));
    // Parts compare as numbers: 10 is above 9, although "10" sorts before "9" as text.
    EXPECT_FALSE(version.IsLessThanOrEqual({2, 9, 5}));

    const auto graph = VersionCompatibilityGraph::TryParse(
        R"({"1.2.0":"1.1.0", "1.3.0":"1.2.0", "2.0.0":"2.0.1", "1.4.0":"x", "type":"links"})");
    // Five entries give three links and one invalid entry, so one entry is counted as neither.
    EXPECT_EQ(std::pair(graph->LinkCount(), graph->InvalidEntryCount()), std::pair(3, 1));
    // No entry links these two directly. They belong together through 1.2.0, which is linked to
    // both.
    EXPECT_TRUE(graph->AreCompatible({1, 1, 0}, {1, 3, 0}));
    EXPECT_FALSE(graph->AreCompatible({1, 1, 0}, {2, 0, 1}));
    // 1.4.0 is in no valid link, yet a version is compatible with itself.
    EXPECT_TRUE(graph->AreCompatible({1, 4, 0}, {1, 4, 0}));
    for (const char* json : {"", "null", "[]", R"({"1.0.0":[]})"}) {
        EXPECT_FALSE(VersionCompatibilityGraph::TryParse(json)) << json;
    }
}

TEST_F(CountriesTest, ConvertsCodesAndNamesCountries) {
    EXPECT_EQ(CountryNameUtils::GetCorvelCountryCode("bB"), "bs");
    // An unknown code falls back to "us". Codes of this kind come out in lower case and ISO codes
    // in upper case, whatever the case of the input.
    EXPECT_EQ(CountryNameUtils::GetCorvelCountryCode("ZZ"), "us");
    EXPECT_EQ(CountryNameUtils::GetCountryIsoCode("AO"), "AD");
    EXPECT_EQ(CountryNameUtils::GetCountryIsoCode("ak"), "US");
    EXPECT_EQ(CountryNameUtils::TranslatedCountry("de"), "Germany");
}

TEST_F(CountriesTest, ANameAlwaysPicksTheSameCountry) {
    EXPECT_EQ(SubtractiveRandom(0).Next(1'000'000), 726243);
    // INT32_MIN has no positive counterpart in 32 bits, so the seed needs its own handling. It has
    // to draw the same number as seed 0.
    EXPECT_EQ(SubtractiveRandom(INT32_MIN).Next(1'000'000), 726243);
    const auto& countries = CountriesDataStorage::Shipped();
    // The two names are anagrams, so the order of the letters must not influence the choice.
    EXPECT_EQ(countries.GetCountryFromName("listen"), countries.GetCountryFromName("silent"));
    EXPECT_TRUE(countries.GetCountryFromName("")->Randomizable);
    EXPECT_EQ(CountriesDataStorage().GetCountryFromName("bot"), nullptr);
}

TEST_F(RandomPicksTest, NeverRepeatUnlessTheyMust) {
    const std::vector<std::string> pair = {"A", "B"};
    std::string last = ListExtensions::GetRandomItem(pair);
    for (int draw = 0; draw < 8; ++draw) {
        // The new draw is stored in `last` while its former value is returned, so each draw is
        // compared with the one before. With two items this forces A and B to alternate.
        const std::string previous = std::exchange(last, ListExtensions::GetRandomItem(pair));
        EXPECT_NE(last, previous);
    }
    // Both items are equal, so a repeat cannot be avoided and the call must still return.
    EXPECT_EQ(ListExtensions::GetRandomItem(std::vector{last, last}), last);
}

TEST_F(RandomPicksTest, FollowWeightsAndBounds) {
    struct Entry {
        int Weight;
    };
    std::set<int> picked;
    for (int draw = 0; draw < 100; ++draw) {
        // Only the indices 1 and 3 have a positive weight. Zero and negative weights must neither
        // be picked nor disturb the others, and value() throws if a draw finds nothing.
        picked.insert(WeightedEntryUtils::TryGetRandomWeightedEntry<Entry>({{0}, {5}, {-3}, {4}}).value());
    }
    EXPECT_EQ(picked, (std::set{1, 3}));
    EXPECT_FALSE(WeightedEntryUtils::TryGetRandomWeightedEntry<Entry>({{0}, {0}}));

    const PseudoPool& names = PseudoPool::BotNames();
    EXPECT_EQ(names.GetSeededString(-4), names.GetSeededString(-4));
    // The upper bound is exclusive: a length of 7 would fail. An empty range, as in the next call,
    // gives an empty string.
    EXPECT_LT(names.GetRandomString(1, 7).size(), 7U);
    EXPECT_EQ(names.GetRandomString(5, 5), "");
}

TEST_F(RandomPicksTest, ReorderingKeepsEveryItem) {
    const std::vector items = {1, 2, 3, 4, 5, 6, 7};
    std::vector shuffled = Collections::GetRandoms(items);
    ListExtensions::Shuffle(shuffled);
    // Seven items have 5040 orders, one of which is the original, so this check relies on the
    // random numbers not producing that one.
    EXPECT_NE(shuffled, items);
    EXPECT_TRUE(std::ranges::is_permutation(shuffled, items));
    EXPECT_EQ(ListExtensions::ChunkBy(items, 3).back(), std::vector{7});
    EXPECT_EQ(Collections::GetClamped(items, 10), 7);
    EXPECT_EQ(Collections::IndexOf(items, 3), 2);
    EXPECT_EQ(Collections::ToQueue(items).back(), 7);
}

} // namespace
} // namespace Corvel
