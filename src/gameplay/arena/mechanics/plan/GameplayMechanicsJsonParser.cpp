/*
 * Lays the enabled blocks of a plan's text over a set of defaults. Blocks keyed at the root go
 * first, and the `items` array then fills only mechanics that are still off. The small readers
 * beneath take a null for an absent key and let their caller pick the fallback. A JsonError inside
 * a block costs that block alone, because ApplyBlock catches it, while one from elsewhere ends the
 * parse in Parse.
 */
#include "gameplay/arena/mechanics/plan/GameplayMechanicsJsonParser.h"

#include "core/logging/VandorLogger.h"
#include "engine/data/Enum.h"
#include "engine/data/Json.h"
#include "engine/data/Strings.h"
#include "engine/math/Scalar.h"

#include <algorithm>
#include <string>

namespace Corvel::GameplayMechanicsJsonParser {
namespace {

using Block = GameplayMechanicsResolvedBlock;

/// Null for a key that is absent or holds null.
const Json* Member(const Json& object, std::string_view key) {
    // The check sits here so that the readers built on this function reject a block or row that is
    // no object.
    if (!object.IsObject()) {
        object.ThrowMismatch("an object");
    }
    const Json* value = object.FindIgnoreCase(key);
    return value && !value->IsNull() ? value : nullptr;
}

bool Flag(const Json& object, std::string_view key, bool absent = false) {
    const Json* value = Member(object, key);
    return value ? value->AsBool() : absent;
}

int Whole(const Json& object, std::string_view key, int absent = 0) {
    const Json* value = Member(object, key);
    return value ? value->AsInt() : absent;
}

float Number(const Json& object, std::string_view key, float absent = 0.f) {
    const Json* value = Member(object, key);
    return value ? value->AsFloat() : absent;
}

/// Text that names no member counts as absent.
template <class E>
E Choice(const Json& object, std::string_view key, E absent) {
    const Json* value = Member(object, key);
    // Parsing alone is not enough: the value must also be a declared member before it replaces the
    // fallback.
    const auto named = value ? Enum::TryParse<E>(value->AsString(), /*ignoreCase=*/true) : std::nullopt;
    return named && Enum::IsDefined(*named) ? *named : absent;
}

template <class Row>
std::vector<Row> Rows(const Json& object, std::string_view key, Row (*read)(const Json&)) {
    std::vector<Row> rows;
    if (const Json* list = Member(object, key)) {
        if (!list->IsArray()) {
            list->ThrowMismatch("an array");
        }
        for (const Json& row : list->Items()) {
            // Null rows are dropped, so a list of row, null, row gives two entries. An error in
            // one row gives up the whole block, not just the row.
            if (!row.IsNull()) {
                rows.push_back(read(row));
            }
        }
    }
    return rows;
}

GameplayMechanicsCurveSegment ReadSegment(const Json& row) {
    return {Whole(row, "f"), Whole(row, "t"), Number(row, "vs"), Number(row, "ve")};
}

GameplayMechanicsLevelCountOverride ReadOverride(const Json& row) {
    return {Whole(row, "l"), Flag(row, "loop"), Number(row, "c")};
}

// Gaps are filled from a fresh combo and not from the block beneath: a plan that gives only a
// chance gets 2 to 3 pads with a gap of 8.
GameplayMechanicsResolvedCombo ResolveCombo(const Json& json) {
    GameplayMechanicsResolvedCombo combo;
    combo.Chance = Math::Clamp01(Number(json, "chance", combo.Chance));
    combo.CountMin = std::clamp(Whole(json, "countMin", combo.CountMin), 1, Block::MaxComboCount);
    // Uses the clamped CountMin as its lower bound, so it has to come second. A countMin of 5 with
    // a countMax of 3 gives 5 and 5, and a countMin of 12 gives 8 and 8.
    combo.CountMax = std::clamp(Whole(json, "countMax", combo.CountMax), combo.CountMin, Block::MaxComboCount);
    combo.Shape = Choice(json, "shape", combo.Shape);
    combo.Gap = std::max(0.f, Number(json, "gap", combo.Gap));
    return combo;
}

/// None of these is inherited from the block beneath.
void ReadCountShaping(const Json& json, Block& block) {
    const Block fresh;
    block.CountCurve = Rows(json, "countCurve", ReadSegment);
    block.LevelOverrides = Rows(json, "lo", ReadOverride);
    block.CountAttemptModifier = Whole(json, "cam");
    // A modifier without an interval gets an interval of 1, but a written `cai` wins, even when it
    // is 0.
    block.CountAttemptInterval = Whole(json, "cai", block.CountAttemptModifier != 0 ? 1 : 0);
    block.CountAttemptMin = Whole(json, "amn", fresh.CountAttemptMin);
    block.CountAttemptMax = Whole(json, "amx", fresh.CountAttemptMax);
    // Writing either limit turns the clamp on even without a modifier.
    block.CountAttemptClamp = block.CountAttemptModifier != 0 || Member(json, "amn") || Member(json, "amx");
    block.CountModifierPerScoreChange = Number(json, "cmsc");
    block.CountScoreMin = Whole(json, "cmn", fresh.CountScoreMin);
    block.CountScoreMax = Whole(json, "cmx", fresh.CountScoreMax);
}

// Works on a copy, so an error halfway leaves the caller's block as it was. Most absent keys keep
// the value beneath. The exceptions are despawnInZone, which falls back to the mechanic's own
// default, a combo, which is removed, and the count shaping.
Block ReadBlock(const Json& json, Block block, bool despawnInZoneDefault) {
    block.Authored = true;
    block.Enabled = true;
    block.FtaType = Choice(json, "fta", block.FtaType);
    block.FirstTimeAppearance = std::max(0, Whole(json, "firstTimeAppearance", block.FirstTimeAppearance));
    // Only the lower end is held here; BoundedCount applies the upper limit.
    block.Count = std::max(0.f, Number(json, "count", block.Count));
    block.MinDistance = std::max(0.f, Number(json, "minDistance", block.MinDistance));
    block.EdgeOffset = std::max(0.f, Number(json, "edgeOffset", block.EdgeOffset));
    block.SpawnInZones = Flag(json, "spawnInZones", block.SpawnInZones);
    block.DespawnInZone = Flag(json, "despawnInZone", despawnInZoneDefault);
    block.Exit = Choice(json, "exit", block.Exit);
    block.ShowTrail = Flag(json, "showTrail", block.ShowTrail);
    block.ShowTarget = Flag(json, "showTarget", block.ShowTarget);
    const Json* combo = Member(json, "combo");
    block.Combo = combo ? std::optional(ResolveCombo(*combo)) : std::nullopt;
    ReadCountShaping(json, block);
    return block;
}

void WarnSkipped(std::string_view part, const JsonError& error) {
    VandorLogger::LogWarning("GameplayMechanics Json " + std::string(part) +
                                 " is invalid and was skipped: " + error.what(),
                             LogCategory::Features);
}

void ApplyBlock(const Json& json, std::string_view id, Block& block) {
    try {
        // A block that is not enabled is ignored whole, so a plan cannot use it to switch off what
        // the defaults switch on.
        if (Flag(json, "enabled")) {
            block = ReadBlock(json, block, /*despawnInZoneDefault=*/id == GameplayMechanicsCatalog::PumpId);
        }
    } catch (const JsonError& error) {
        WarnSkipped("block", error);
    }
}

/// An item only fills a place that no enabled block has taken.
void ApplyItemsArray(const Json& items, GameplayMechanicsResolvedConfig& resolved) {
    for (const Json& item : items.Items()) {
        const Json* name = item.IsObject() ? Member(item, "id") : nullptr;
        const std::string id = name && name->IsString() ? name->AsString() : "";
        // The id test comes first because BlockFor answers null for an unknown id. Ids must match
        // in case here, unlike the keys at the root. The first item that applies sets Enabled and
        // shuts out later ones of the same id, while a disabled or unreadable one leaves the place
        // open.
        if (GameplayMechanicsCatalog::IsKnownId(id) && !resolved.BlockFor(id)->Enabled) {
            ApplyBlock(item, id, *resolved.BlockFor(id));
        }
    }
}

} // namespace

GameplayMechanicsResolvedConfig Parse(std::string_view json, GameplayMechanicsResolvedConfig defaults) {
    // Blank text means no plan, so it returns before the parser could raise an error and log a
    // warning.
    if (Strings::IsBlank(json)) {
        return defaults;
    }
    try {
        const Json root = Json::Parse(json);
        for (const std::string_view id : GameplayMechanicsCatalog::Ids) {
            if (const Json* block = Member(root, id)) {
                ApplyBlock(*block, id, *defaults.BlockFor(id));
            }
        }
        if (const Json* items = Member(root, "items")) {
            ApplyItemsArray(*items, defaults);
        }
    } catch (const JsonError& error) {
        // Blocks are written straight into `defaults`, so those applied before the error stay.
        WarnSkipped("root", error);
    }
    return defaults;
}

} // namespace Corvel::GameplayMechanicsJsonParser
