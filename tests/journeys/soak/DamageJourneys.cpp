/*
 * Breaks saved files and remote configuration on purpose, then checks that a real game still
 * loads, plays a match and gets home. The damage to saves is done on a copy of a save made by
 * playing, while the configuration is broken through an overlay handed to the game as it is
 * constructed. Either has to be in place before the SoakedGame exists. Most tests then look for a
 * complaint that names what was broken, so a silent recovery fails them too.
 * CORVEL_SOAK_EACH_ALONE decides whether victims are damaged together or one per game.
 */
#include "economy/CurrenciesController.h"
#include "engine/data/Enum.h"
#include "engine/data/JsonMapping.h"
#include "engine/data/Preferences.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "features/FeatureConfiguration.h"
#include "journeys/soak/SoakedGame.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <limits>

namespace Corvel {
namespace {

namespace fs = std::filesystem;

// Of a text of 10 bytes, Truncated leaves the first 5, Emptied leaves none, and Noise puts 10
// random bytes in its place.
enum class Harm { Truncated, Emptied, Noise };

constexpr std::string_view PreferencesFile = "preferences.json";

// The result depends on the content and the harm alone: the noise is seeded with the content's
// length. StartWithDamaged relies on this, since it calls again after the game has run and expects
// the very bytes that it wrote before.
std::string Harmed(std::string_view content, Harm harm) {
    std::string harmed(content.substr(0, harm == Harm::Emptied ? 0 : content.size() / 2));
    if (harm == Harm::Noise) {
        RandomStream dice(content.size());
        harmed.resize(content.size());
        std::ranges::generate(harmed, [&] { return static_cast<char>(dice.NextBits()); });
    }
    return harmed;
}

/// The short form does all the damage of a kind at once; tools/soak does each piece alone.
template <class T>
std::vector<std::vector<T>> InBatches(const std::vector<T>& victims) {
    // With the setting at 0, three victims make one batch of three, and otherwise three batches of
    // one. An empty list still gives one empty batch in the short form, but none in the long one.
    if (SoakSetting("CORVEL_SOAK_EACH_ALONE", 0) == 0) {
        return {victims};
    }
    std::vector<std::vector<T>> batches;
    for (const T& victim : victims) {
        batches.push_back({victim});
    }
    return batches;
}

// A failed ASSERT leaves this function only, so the calling test goes on with its own checks after
// a match that did not start.
void ExpectPlayable(SoakedGame& game) {
    ASSERT_TRUE(game.StartMatch()) << game.Whereabouts();
    game.Paint(2.f);
    EXPECT_TRUE(game.GoHome()) << game.Whereabouts();
}

/// The save of a player who has conquered a country.
class DamagedSave : public testing::TestWithParam<Harm> {
protected:
    // Plays a match to its end in the original folder. The balance is noted after the win and the
    // way home, so it is what a later start from a copy must show again.
    void SetUp() override {
        SoakedGame game({.data = _original});
        ASSERT_TRUE(game.Load() && game.StartMatch());
        game.Win();
        ASSERT_TRUE(game.GoHome());
        _coins = CurrenciesController::GetCurrency(Currency::CO);
        game.Game().Suspend(1.0);
    }

    // The destructor also runs when SetUp has failed, so the folder is removed then too.
    ~DamagedSave() override { fs::remove_all(_folder); }

    // The old copy goes first: files set aside in an earlier round would otherwise pass for this
    // round's, and fs::copy without an overwrite option fails on a file that exists.
    void RestoreCopy() const {
        fs::remove_all(_copy);
        fs::copy(_original, _copy, fs::copy_options::recursive);
    }

    // The paths are relative to the folder, so that one path can be joined to the original and to
    // the copy alike.
    static std::vector<fs::path> FilesIn(const fs::path& folder) {
        std::vector<fs::path> files;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
            if (entry.is_regular_file()) {
                files.push_back(entry.path().lexically_relative(folder));
            }
        }
        return files;
    }

    // Compares contents and not names: the file set aside must hold the damaged bytes unchanged,
    // even when there are none.
    bool IsKeptAside(const fs::path& file, std::string_view content) const {
        return std::ranges::any_of(Files::List((_copy / file).parent_path(), ".damaged"),
                                   [&](const fs::path& aside) { return Files::Read(aside) == content; });
    }

    // The harm is worked out from the untouched original and written into a fresh copy, so rounds
    // do not add up. The list must not be empty, as its first entry stands for the batch.
    void StartWithDamaged(const std::vector<fs::path>& files) {
        RestoreCopy();
        for (const fs::path& file : files) {
            Files::Replace(_copy / file, Harmed(Files::Read(_original / file), GetParam()));
        }
        SoakedGame game({.data = _copy});
        ASSERT_TRUE(game.Load()) << files.front();
        // Only the first file is looked at, so damaged preferences have to come first or alone.
        // The coins are not expected to survive them.
        if (files.front() != PreferencesFile) {
            EXPECT_EQ(CurrenciesController::GetCurrency(Currency::CO), _coins) << files.front();
        }
        ExpectPlayable(game);
        for (const fs::path& file : files) {
            // Queued events are first read when there is a server to send them to.
            if (file.filename().string().starts_with("events_")) {
                continue;
            }
            EXPECT_TRUE(game.HasComplainedOf(file.filename().string())) << file;
            EXPECT_TRUE(IsKeptAside(file, Harmed(Files::Read(_original / file), GetParam()))) << file;
        }
    }

    // The process id keeps test processes that run side by side out of each other's saves. Members
    // are initialised in the order they are declared, so this one must stay above the two paths
    // built from it.
    const fs::path _folder = fs::temp_directory_path() / fmt::format("corvel-damage-{}", getpid());
    const fs::path _original = _folder / "original";
    const fs::path _copy = _folder / "copy";
    std::int64_t _coins = 0;
};

TEST_P(DamagedSave, AFileIsSetAsideAndNamedAndTheRestIsKept) {
    std::vector<fs::path> others = FilesIn(_original);
    // Exactly one match also proves that the preferences lie at the root of the save, since the
    // paths are relative to it.
    ASSERT_EQ(std::erase(others, PreferencesFile), 1u);
    StartWithDamaged({PreferencesFile});
    for (const std::vector<fs::path>& files : InBatches(others)) {
        StartWithDamaged(files);
    }
}

TEST_P(DamagedSave, WhatIsLeftOfThePreferencesIsKeptAndPlayable) {
    const std::string saved = Files::Read(_original / PreferencesFile);
    const auto [firstKey, firstValue] = Json::Parse(saved).Members().front();
    // Two cuts mean one round, at the half; sixteen mean fifteen rounds, from 1/16 to 15/16 of the
    // file.
    const std::size_t cuts = SoakSetting("CORVEL_SOAK_EACH_ALONE", 0) == 0 ? 2 : 16;
    for (std::size_t cut = 1; cut < cuts; ++cut) {
        const std::size_t intact = saved.size() * cut / cuts;
        SCOPED_TRACE(intact);
        RestoreCopy();
        // The harm falls on the part behind the cut only. Of 1600 bytes cut at 800, Truncated
        // keeps 800 and half of the rest, 1200 in all; Emptied keeps 800; Noise keeps 800 and adds
        // 800 random bytes.
        Files::Replace(_copy / PreferencesFile, saved.substr(0, intact) + Harmed(saved.substr(intact), GetParam()));
        SoakedGame game({.data = _copy});
        // Asked before Load, so it tells what was read back from the damaged file as the game was
        // constructed.
        EXPECT_TRUE(Preferences::HasKey(firstKey));
        ASSERT_TRUE(game.Load());
        ExpectPlayable(game);
    }
}

TEST_P(DamagedSave, ATextInsideThePreferencesDoesNotStopTheGame) {
    const Json saved = Json::Parse(Files::Read(_original / PreferencesFile));
    std::vector<std::string> keys;
    for (const auto& [key, value] : saved.Members()) {
        if (value.IsString()) {
            keys.push_back(key);
        }
    }
    for (const std::vector<std::string>& batch : InBatches(keys)) {
        SCOPED_TRACE(batch.front());
        // Starts from the whole save for each batch, so that only this batch's texts are damaged.
        Json damaged = saved;
        for (const std::string& key : batch) {
            // The file itself must stay valid JSON here, and random bytes need not be valid UTF-8,
            // so noise is a fixed text.
            damaged.Set(key, GetParam() == Harm::Noise ? "}9;,|x[-" : Harmed(saved[key].AsString(), GetParam()));
        }
        RestoreCopy();
        Files::Replace(_copy / PreferencesFile, damaged.Dump());
        SoakedGame game({.data = _copy});
        ASSERT_TRUE(game.Load());
        ExpectPlayable(game);
    }
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedSave, testing::Values(Harm::Truncated, Harm::Emptied, Harm::Noise),
                         [](const auto& info) { return Enum::Name(info.param); });

enum class Malformation { NoRecord, WrongTypes, BrokenTexts };

/// Nothing when the record has no such thing to break.
std::optional<Json> Malformed(const Json& record, Malformation how) {
    // A record that is no object has no fields to break, so it gets this unfinished text whatever
    // the malformation asked for.
    if (how == Malformation::NoRecord || !record.IsObject()) {
        return Json("{\"IsEnabled\": tr");
    }
    Json broken = Json::MakeObject();
    for (const auto& [field, value] : record.Members()) {
        const bool isScalar = !value.IsObject() && !value.IsArray();
        if (how == Malformation::WrongTypes) {
            // Swaps the shapes: a plain value becomes a list, and a list or an object becomes a
            // number.
            broken.Set(field, isScalar ? Json::MakeArray({Json::MakeObject(), 1}) : Json(7));
        } else if (value.IsString() || field.ends_with("Json")) {
            broken.Set(field, "{\"a\": [1,");
        }
    }
    return broken.Size() > 0 ? std::optional(broken) : std::nullopt;
}

class MalformedRemoteRecord : public testing::TestWithParam<Malformation> {};

TEST_P(MalformedRemoteRecord, IsReportedAndTheGameIsPlayedWithoutIt) {
    const Json shipped = Json::Parse(Files::Read(Paths::Asset("config/remote.json")));
    std::vector<std::string> keys;
    for (const auto& [key, record] : shipped.Members()) {
        // Only keys that can be broken are kept, which is why the optional can be dereferenced
        // below without asking again.
        if (Malformed(record, GetParam())) {
            keys.push_back(key);
        }
    }
    for (const std::vector<std::string>& batch : InBatches(keys)) {
        SCOPED_TRACE(batch.front());
        Json overlay = Json::MakeObject();
        for (const std::string& key : batch) {
            overlay.Set(key, *Malformed(shipped[key], GetParam()));
        }
        SoakedGame game({}, overlay);
        ASSERT_TRUE(game.Load());
        ExpectPlayable(game);
        // A text that is read as a name or a formula is valid until it is used.
        for (const std::string& key : GetParam() == Malformation::BrokenTexts ? std::vector<std::string>() : batch) {
            // Looks for the part behind the last dot: "BonusGameConfig" for
            // "Corvel.BonusGame.BonusGameConfig". Without a dot, rfind gives npos, adding 1 wraps
            // it to 0, and the whole key is used.
            EXPECT_TRUE(game.HasComplainedOf(key.substr(key.rfind('.') + 1))) << key;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Damage, MalformedRemoteRecord,
                         testing::Values(Malformation::NoRecord, Malformation::WrongTypes, Malformation::BrokenTexts),
                         [](const auto& info) { return Enum::Name(info.param); });

struct BrokenTable {
    // Becomes the test's name, so it must be unique and made of letters and digits.
    std::string_view name;
    std::string_view text;
};

// The first text does not parse at all; the other three do, but hold no usable prize. The same
// outcome is expected of all four.
constexpr std::array BrokenTables{
    BrokenTable{"Cut", R"([{"Id":"Coins","TapId":["co_52"],"SpawnCh)"},
    BrokenTable{"NoList", "{}"},
    BrokenTable{"Empty", "[]"},
    BrokenTable{"WrongTypes", R"([{"Id":7,"SpawnChance":"many"}])"},
};

/// The bonus round's table of prizes, broken both where the shipped configuration gives it and where it falls back to,
/// while the clocks' table is whole.
class DamagedBonusTable : public testing::TestWithParam<BrokenTable> {};

TEST_P(DamagedBonusTable, LeavesTheRoundOutAndTheGameGoesOn) {
    Json record = Json::MakeObject();
    record.Set("CurrencyPickupVariants", std::string(GetParam().text));
    record.Set("CurrencyPickups", std::string(GetParam().text));
    Json overlay = Json::MakeObject();
    overlay.Set("Corvel.BonusGame.BonusGameV2Config", record);
    SoakedGame game({}, overlay);
    ASSERT_TRUE(game.Load());
    // Clocks alone would stretch the round without end: a won match leaves it out, and goes on to the level end.
    ASSERT_TRUE(game.StartMatch()) << game.Whereabouts();
    game.Paint(1.f);
    game.Win();
    game.Paint(10.f);
    ASSERT_TRUE(game.GoHome()) << game.Whereabouts();
    EXPECT_TRUE(game.HasComplainedOf("lays nothing to take")) << game.Reached();
    EXPECT_NE(game.Reached().find("LevelEndScreenView"), std::string::npos) << game.Reached();
    // The broken table has to be reported as a complaint and must not count as an error.
    EXPECT_EQ(game.Errors(), "");
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedBonusTable, testing::ValuesIn(BrokenTables),
                         [](const auto& info) { return std::string(info.param.name); });

/// The records whose numbers that size something (counts, spacings, lengths) are bounded when they are read. A
/// feature joins by bounding its own and naming its record here.
constexpr std::array BoundedRecords{
    "Corvel.Chapters.ChaptersV1Config",
    "Corvel.BonusGame.BonusGameV2Config",
    "Corvel.BonusGame.BonusGameConfig",
    "Corvel.BonusGame.BonusGameStructuresConfig",
};

enum class Extreme { Highest, Lowest };

// Goes into lists, but returns objects, texts and booleans as they are. Integers are asked for
// first, as they may count as numbers too. They get the limits of 32 bits, and other numbers
// 3.0e38, which a float still holds as a finite value.
Json ExtremeNumber(const Json& value, Extreme how) {
    if (value.IsArray()) {
        Json items = value;
        for (Json& item : items.MutableItems()) {
            item = ExtremeNumber(item, how);
        }
        return items;
    }
    if (value.IsInteger()) {
        return Json(std::int64_t{how == Extreme::Highest ? std::numeric_limits<std::int32_t>::max()
                                                         : std::numeric_limits<std::int32_t>::min()});
    }
    if (value.IsNumber()) {
        return Json(how == Extreme::Highest ? 3.0e38 : -3.0e38);
    }
    return value;
}

/// Every number of the record at its type's end, over the shipped record; the gates that say when a feature opens
/// keep their values, so that the feature still runs.
Json Extremes(std::string_view remoteKey, const Json& shipped, Extreme how) {
    const auto slots = FeatureConfiguration::Slots();
    const auto slot = std::ranges::find(slots, remoteKey, &FeatureOverrideBinding::RemoteKey);
    EXPECT_NE(slot, slots.end()) << remoteKey;
    // ASSERT cannot be used in a function that returns a value, so the missing slot is reported
    // above and left by hand here, before it is dereferenced.
    if (slot == slots.end()) {
        return Json::MakeObject();
    }
    FeatureConfiguration defaults;
    // Begins with the defaults written out, so that fields which the shipped record leaves out are
    // stretched as well. The shipped values are laid over them, so a gate keeps its shipped value
    // where there is one.
    Json record = slot->BindFields(slot->GetConfig(defaults)).Write();
    for (const auto& [field, value] : shipped.Members()) {
        record.Set(field, value);
    }
    Json extreme = Json::MakeObject();
    for (const auto& [field, value] : record.Members()) {
        const bool isGate = field == "FirstTimeAppearance" || field.ends_with("FTA");
        extreme.Set(field, isGate ? value : ExtremeNumber(value, how));
    }
    return extreme;
}

class ExtremeRemoteNumbers : public testing::TestWithParam<Extreme> {};

TEST_P(ExtremeRemoteNumbers, AreBoundedAndSaidAndTheGameIsPlayedWithThem) {
    const Json shipped = Json::Parse(Files::Read(Paths::Asset("config/remote.json")));
    // Each record gets a game of its own, so a complaint can be put down to the one record that
    // was stretched.
    for (const std::string_view key : BoundedRecords) {
        SCOPED_TRACE(key);
        Json overlay = Json::MakeObject();
        overlay.Set(std::string(key), Extremes(key, shipped[std::string(key)], GetParam()));
        SoakedGame game({}, overlay);
        ASSERT_TRUE(game.Load());
        ASSERT_TRUE(game.StartMatch()) << game.Whereabouts();
        // A won match plays the bonus round.
        game.Win();
        EXPECT_TRUE(game.GoHome()) << game.Whereabouts();
        // The warning names the record and its field.
        EXPECT_TRUE(game.HasComplainedOf(fmt::format("{}.", key.substr(key.rfind('.') + 1))));
    }
}

INSTANTIATE_TEST_SUITE_P(Damage, ExtremeRemoteNumbers, testing::Values(Extreme::Highest, Extreme::Lowest),
                         [](const auto& info) { return Enum::Name(info.param); });

} // namespace
} // namespace Corvel
