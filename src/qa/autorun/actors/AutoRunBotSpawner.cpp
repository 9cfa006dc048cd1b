/*
 * Spawns the bots of a scripted match at their set times, and loads their skins beforehand.
 * Preloading and spawning resolve a bot through the same functions and the same seed, so they
 * arrive at the same skin. Each spawn goes through the zone manager, whose callback then gives the
 * player its character, powers and seeded AI. Waiting is counted in physics steps, not frames.
 */
#include "qa/autorun/actors/AutoRunBotSpawner.h"

#include "characters/CharactersManager.h"
#include "characters/model/DummyCharacterModel.h"
#include "core/logging/VandorLogger.h"
#include "engine/data/FormatText.h"
#include "engine/scene/Node.h"
#include "gameplay/bots/brains/GameplayAIController.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/match/player/SpawnPlayerModel.h"
#include "gameplay/territory/zonemanager/RunningMatch.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "qa/autorun/AutoRunAiController.h"
#include "qa/autorun/AutoRunSeed.h"
#include "qa/autorun/actors/AutoRunBrainDrivers.h"
#include "qa/autorun/actors/AutoRunPlayerHandler.h"
#include "qa/autorun/actors/PhysicsSteps.h"
#include "skins/SkinController.h"
#include "skins/SkinViewConfigsProvider.h"
#include "skins/model/SkinModel.h"

namespace Corvel {

namespace {

constexpr float CharacterLevel = 1.f;

// Each pick uses a new generator, so it depends on the seed and the candidates alone, not on how
// many bots came before. The order and number of candidates matter too: adding one can change what
// a seed picks. The result points into `candidates`, which has to outlive it.
template <class T>
const T* PickBySeed(const std::vector<T>& candidates, int seed) {
    return candidates.empty()
               ? nullptr
               : &candidates[MakeRef<AutoRunSeed>(seed)->NextInt(0, static_cast<int>(candidates.size()))];
}

Handle<SkinModel> ResolveSkin(BotSkinType skinType, int seed) {
    const auto skins = ServiceController::TryGet<SkinController>();
    if (!skins) {
        return nullptr;
    }
    if (skinType != BotSkinType::Random) {
        const std::optional<std::string> id = AutoRunDefinitionData::GetSkinId(skinType);
        // A skin named by the script skips the filter below, which applies to random picks only.
        return id ? skins->GetSkinById(*id) : nullptr;
    }
    const SkinList candidates =
        skins->Where([](const SkinModel& skin) { return skin.IsUsableByOpponents() && !skin.IsCharacterPowerSkin(); });
    const Handle<SkinModel>* picked = PickBySeed(candidates, seed);
    // The handle is copied out, because `picked` points into the local list.
    return picked ? *picked : nullptr;
}

// Null means a bot without a character, whether the script wants none, the powers cannot be loaded
// or the id is unknown. The bot still spawns, with the skin from its `SkinType`.
Ref<ICharacterModel> ResolveCharacterModel(const BotDefinition& bot) {
    const auto characters = ServiceController::TryGet<CharactersManager>();
    // A player who has not discovered the powers has not loaded them either.
    if (!bot.UseCharacter || !characters || !characters->EnsurePowersConfigurationLoaded()) {
        return nullptr;
    }
    const CharactersConfiguration& catalogue = characters->GetCharactersConfiguration();
    const CharacterConfig* config = nullptr;
    if (bot.CharacterType == BotCharacterType::Random) {
        config = PickBySeed(catalogue.CharacterConfigs, bot.Seed);
    } else if (const std::optional<std::string> id = AutoRunDefinitionData::GetCharacterId(bot.CharacterType)) {
        config = catalogue.GetCharacterConfig(*id);
    }
    return config ? MakeRef<DummyCharacterModel>(*config, CharacterLevel) : nullptr;
}

// A character brings its own skin, and the bot's `SkinType` is then ignored.
Handle<SkinModel> ResolveBotSkin(const BotDefinition& bot, const Ref<ICharacterModel>& character) {
    return character ? character->Skin() : ResolveSkin(bot.SkinType, bot.Seed);
}

/// A run gives its bots their powers whether or not the player has discovered them.
void InitializeCharacterPowers(Player& player, const Ref<ICharacterModel>& character) {
    if (RunningMatch::Mode() != GameMode::Default || character->IsLegacy()) {
        VandorLogger::LogWarning(
            FormatText("Bot powers skipped: CanShowPowers={0}, IsLegacy={1}, AutoRunActive={2}, GameMode={3}",
                       ServiceController::Get<CharactersManager>()->CanShowPowers(), character->IsLegacy(),
                       player.IsAutoRunActive(), RunningMatch::Mode()),
            LogCategory::AutoRun);
        return;
    }
    // A controller that is already there is kept, but the proximity trigger is applied in both
    // cases.
    if (!player.GetCharacterController()) {
        player.SetupCharacterPowers(character);
    }
    AutoRunPlayerHandler::ApplyAutoRunProximityTrigger(player);
}

// Hands the bot's AI over to the run's own driver. The seed has to be set before the first
// `UpdateAI`, so that this first decision already follows it, and the player is turned last,
// towards the destination as it stands after that update. With another kind of brain, only the
// driver and the external tick are set up.
void OnAutoRunBotSpawned(Player& player, int seed) {
    const Handle<GameplayAIController>& holder = player.GetGameplayAIController();
    if (!player.IsAI() || !holder) {
        return;
    }
    player.Owner().GetOrAdd<AutoRunBotAiDriver>().Initialize(holder);
    holder->UseExternalAutoRunTick(true);
    if (const auto brain = holder->ActiveAIController().As<AutoRunAiController>()) {
        brain->SetSeed(seed);
        brain->UpdateAI();
        player.FaceDestinationForAutoRun(holder->GetCurrentDestination());
    }
}

} // namespace

// Drops the skins of the previous run, then loads each skin of this one once. The bots are taken
// by value, so the coroutine has its own copy across its suspension.
Task<> AutoRunBotSpawner::PreloadSpawnAssets(std::vector<BotDefinition> bots, CancellationToken token) {
    ReleasePreloadedAssets();
    // Without bots there is nothing to load, so an absent provider is no error then.
    if (!bots.empty() && !_skinViewConfigsProvider.TryGet()) {
        VandorLogger::LogError("SkinViewConfigsProvider not registered, cannot preload AutoRun skins.",
                               LogCategory::AutoRun);
        co_return;
    }
    std::set<std::string> taken;
    std::vector<Task<>> loads;
    for (const BotDefinition& bot : bots) {
        const Handle<SkinModel> skin = bot.Active ? ResolveBotSkin(bot, ResolveCharacterModel(bot)) : nullptr;
        // `insert` reports true only for a new id, so three bots with the same skin cause one
        // load.
        if (skin && taken.insert(skin->Id()).second) {
            loads.push_back(PreloadSkin(skin, token));
        }
    }
    co_await Wait::All(loads);
}

// Failures are logged here and not passed on, so one broken skin does not stop the others from
// loading or the run from going on.
Task<> AutoRunBotSpawner::PreloadSkin(Handle<SkinModel> skin, CancellationToken token) {
    try {
        const AnyAssetLease lease = co_await _skinViewConfigsProvider->LoadConfig(skin, {}, token);
        if (lease.IsValid()) {
            // The local lease ends with this coroutine, and the copy in the member outlasts it.
            _preloadedSkinLeases.push_back(lease);
        } else {
            VandorLogger::LogError(FormatText("Failed to preload AutoRun skin {0}.", skin->Id()), LogCategory::AutoRun);
        }
    } catch (const std::exception& failure) {
        VandorLogger::LogError(FormatText("Failed to preload AutoRun skin {0}: {1}", skin->Id(), failure.what()),
                               LogCategory::AutoRun);
    }
}

void AutoRunBotSpawner::ResetBots() {
    if (const auto& roster = _zoneManager.TryGet()) {
        roster->KillBots(/*countAsKill=*/false);
        roster->ResetPlayersSpawning();
        roster->ResetAutoRunOwnerIdCounter();
    }
}

// Spawns the bots one after another in order of time. The sort is stable, so bots with equal times
// keep the order of the script.
Task<> AutoRunBotSpawner::SpawnBots(std::vector<BotDefinition> bots, CancellationToken token) {
    // One step passes even before a bot whose time is zero.
    co_await PhysicsSteps::Pass(1, token);
    std::ranges::stable_sort(bots, {}, &BotDefinition::SpawnTime);
    float previousTime = 0.f;
    for (const BotDefinition& bot : bots) {
        // Spawn times count from the start, and the waits are the gaps between them: 1, 1 and 2.5
        // seconds give waits of 1, 0 and 1.5. An inactive bot moves `previousTime` on as well, so
        // those after it keep their times.
        co_await PhysicsSteps::Pass(PhysicsSteps::In(bot.SpawnTime - std::exchange(previousTime, bot.SpawnTime)),
                                    token);
        if (bot.Active) {
            co_await SpawnBot(bot, token);
        }
    }
}

Task<> AutoRunBotSpawner::SpawnBot(const BotDefinition& bot, CancellationToken token) {
    const Ref<ICharacterModel> character = ResolveCharacterModel(bot);
    // The character and seed are captured by value, as `bot` is only a reference and the callback
    // may run after this function has returned. The character goes in before the AI is set up,
    // whose first update then finds it in place.
    const auto setUp = [character, seed = bot.Seed](const Handle<Player>& player) {
        if (character) {
            player->InitCharacterModel(character);
            InitializeCharacterPowers(*player, character);
        }
        OnAutoRunBotSpawned(*player, seed);
    };
    // Delay and chance are switched off, so that when, where and how large the bot appears follows
    // from the script.
    const SpawnPlayerModel request{
        .IsBot = true,
        .UseSpawnDelay = false,
        .UseSpawnChance = false,
        .UseChanceForBiggerStartSize = false,
        .StartZoneSizeMultiplier = AutoRunPlayerHandler::StartZoneSizeMultiplier,
        .IgnoreSafeZone = true,
        .ForceSpawnPosition = bot.SpawnPosition,
        .SpawnCallback = setUp,
        .Skin = ResolveBotSkin(bot, character),
    };
    // Without a zone manager the bot is left out, and an empty task is returned.
    return _zoneManager.TryGet() ? _zoneManager->AutoSpawnBot(request, bot.Seed, std::move(token)) : Task<>();
}

} // namespace Corvel
