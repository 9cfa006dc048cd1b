/*
 * Fills a debug menu section with switches, statistics and actions for bots, and resolves the id
 * of a forced look into a character or a skin. Services are mostly fetched with TryGet when
 * needed, so parts of the menu drop out or show a dash when one is missing. The action buttons
 * combine a function that picks bots with a Player method to call on them. Picking a look stores
 * its id here, and ForcedCharacter and ForcedSkin look it up anew at each call.
 */
#include "gameplay/bots/debug/BotsDebugger.h"

#include "characters/CharactersManager.h"
#include "characters/model/DummyCharacterModel.h"
#include "core/debugger/FieldGroup.h"
#include "core/debugger/VandorDebugger.h"
#include "core/signals/EventBus.h"
#include "gameplay/bots/debug/BotStatsTracker.h"
#include "gameplay/bots/debug/PumpTowerTest.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "sdk/analytics/GameplayMetricsTracker.h"
#include "skins/SkinController.h"

#include <algorithm>

namespace Corvel {
namespace {

constexpr float SendBotsToTowersDelay = 10.f;
constexpr int CharactersPerGroup = 3;
constexpr int SkinsPerGroup = 5;

// The living bots at the time of the call, or an empty list when there is no ZoneManager.
std::vector<Handle<Player>> Bots() {
    const auto roster = ServiceController::TryGet<ZoneManager>();
    return roster ? roster->LivingBots() : std::vector<Handle<Player>>{};
}

std::vector<Handle<Player>> ClosestBot() {
    const std::vector<Handle<Player>> bots = Bots();
    // Bots can only have come from a ZoneManager, so a plain Get is enough here. The check for an
    // empty list also matters below, since std::ranges::min needs at least one element.
    const Handle<Player> player = bots.empty() ? nullptr : ServiceController::Get<ZoneManager>()->MainPlayer();
    if (!player) {
        return {};
    }
    // Squared distances give the same order as real ones without a square root. The result is a
    // list of one, so that ForEachBot can take this function in the same way as Bots.
    return {std::ranges::min(
        bots, {}, [&](const Handle<Player>& bot) { return SqrDistance(bot->Position2D(), player->Position2D()); })};
}

// Builds the handler of a button. The bots are picked when it is pressed, not when the menu is
// drawn, so bots that spawned in between are included. The delay is handed on to the Player
// method; nothing waits here.
Action ForEachBot(std::vector<Handle<Player>> (*pick)(), void (Player::*action)(float), float delay) {
    return [=] {
        for (const Handle<Player>& bot : pick()) {
            ((*bot).*action)(delay);
        }
    };
}

} // namespace

void BotsDebugger::OnServiceInitialize() {
    // Made before the section is added, because the pump tower button calls it without a null
    // check.
    _towerTest = MakeRef<PumpTowerTest>();
    _towerTest->Listen();
    const auto refresh = [this](GameMode) { VandorDebugger::TryRefresh(this); };
    EventBus::GameStartedAllModes.Subscribe(this, refresh);
    EventBus::GameFinishedAllModes.Subscribe(this, refresh);
    VandorDebugger::TryAdd(this, "Bots");
}

Ref<ICharacterModel> BotsDebugger::ForcedCharacter() const {
    const auto characters = ServiceController::TryGet<CharactersManager>();
    // An empty id means that nothing is forced, and null tells the caller so.
    if (ForcedBotCharacterOrSkinId.empty() || !characters) {
        return nullptr;
    }
    const CharactersConfiguration& all = characters->GetCharactersConfiguration();
    if (const auto config =
            std::ranges::find(all.CharacterConfigs, ForcedBotCharacterOrSkinId, &CharacterConfig::CharacterId);
        config != all.CharacterConfigs.end()) {
        // A rarity without a configuration leaves the character at level 1 instead of its highest
        // level.
        const CharacterRarityConfig* rarity = all.GetRarityConfig(config->Rarity);
        return MakeRef<DummyCharacterModel>(*config, static_cast<float>(rarity ? rarity->MaxLevel : 1));
    }
    // Reached when no character has the id. If no skin has it either, the result is null, as if
    // nothing were forced.
    if (const Handle<SkinModel> skin = ForcedSkin()) {
        return MakeRef<DummyCharacterModel>(skin);
    }
    return nullptr;
}

Handle<SkinModel> BotsDebugger::ForcedSkin() const {
    const auto skins = ServiceController::TryGet<SkinController>();
    return skins && !ForcedBotCharacterOrSkinId.empty() ? skins->TryGetSkinById(ForcedBotCharacterOrSkinId) : nullptr;
}

void BotsDebugger::DrawDebuggerMenu(FieldGroup& group) {
    group.ToggleField("Spread Bot Init Across Frames", ZoneManager::SpreadBotInitAcrossFrames);
    group.ToggleField("Force Bots CP Usage", ForceBotsPowerUsage);
    DrawStatistics(group);
    DrawActions(group);
    DrawForcedLooks(group);
}

void BotsDebugger::DrawStatistics(FieldGroup& group) {
    if (const auto tracker = ServiceController::TryGet<BotStatsTracker>()) {
        group.ToggleField("Bot Stats Logging", BotStatsTracker::IsEnabled(),
                          [tracker](bool isOn) { tracker->SetEnabled(isOn); });
        group.ButtonField("Reset Bot Stats", [tracker] { tracker->Reset(); });
    }
    // The controller is looked up each time the text is read, so the label can go from a dash to
    // figures without being drawn again.
    group.LabelField("Last Bots Metrics", [] {
        const auto match = ServiceController::TryGet<GameplayController>();
        return match ? match->GameplayMetrics().GetLatestMetrics().ToString() : "-";
    });
    group.LabelField("Average Bots Metrics", [] {
        const auto match = ServiceController::TryGet<GameplayController>();
        return match ? match->GameplayMetrics().GetAverageMetrics().ToString() : "-";
    });
}

void BotsDebugger::DrawActions(FieldGroup& group) {
    // Both Player methods used here must take one float, the delay, to fit ForEachBot.
    constexpr auto Collide = &Player::DebugForceCollideWithSelf;
    group.ButtonField("Self-collide bots after 7 seconds", ForEachBot(Bots, Collide, 7.f));
    group.ButtonField("Self-collide bots after 0.5 seconds", ForEachBot(Bots, Collide, 0.5f));
    group.ButtonField("Self-collide bot closest to player after 2 seconds", ForEachBot(ClosestBot, Collide, 2.f));
    group.ButtonField("Self-kill bots after 0.5 seconds", ForEachBot(Bots, &Player::DebugKillSelf, 0.5f));
    group.ButtonField("Send bots to pump towers after 10 seconds",
                      [this] { _towerTest->StartAfter(SendBotsToTowersDelay); });
}

void BotsDebugger::DrawForcedLooks(FieldGroup& group) {
    // Shared by the clear button and both lists, so that each change of the id also refreshes the
    // section. Clearing is the same step with an empty id.
    const auto force = [this](const std::string& id) {
        ForcedBotCharacterOrSkinId = id;
        VandorDebugger::TryRefresh(this);
    };
    group.LabelField("Forced Character/Skin",
                     [this] { return ForcedBotCharacterOrSkinId.empty() ? "Off" : ForcedBotCharacterOrSkinId; });
    group.ButtonField("Clear Forced Character/Skin", [force] { force(""); });

    if (const auto characters = ServiceController::TryGet<CharactersManager>()) {
        std::vector<ListFieldItem> items;
        for (const CharacterConfig& config : characters->GetCharactersConfiguration().CharacterConfigs) {
            items.emplace_back(config.CharacterId, "character");
        }
        group.ListField("Force Bot Character", items, CharactersPerGroup, force);
    }
    if (const auto skins = ServiceController::TryGet<SkinController>()) {
        std::vector<ListFieldItem> items;
        // Skins that belong to a character's power are left out of this list.
        for (const Handle<SkinModel>& skin : skins->Where(std::not_fn(&SkinModel::IsCharacterPowerSkin))) {
            // ForcedSkin searches by Id, so the item carries it beside the title.
            items.emplace_back(skin->Title(), skin->Id(), skin->Id());
        }
        group.ListField("Force Bot Skin", items, SkinsPerGroup, force);
    }
}

} // namespace Corvel
