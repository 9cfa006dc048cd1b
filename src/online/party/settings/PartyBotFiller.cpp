/*
 * Builds the bots of a match one at a time and later announces them at an even pace. Each bot's
 * skin joins the exclusions before the next is drawn. Generated bots are only returned; the
 * announcement works on those stored through SetBots.
 */
#include "online/party/settings/PartyBotFiller.h"

#include "core/services/ServiceController.h"
#include "engine/async/Waits.h"
#include "engine/math/Random.h"
#include "gameplay/arena/rules/SimilarZoneColorsMatchmaking.h"
#include "meta/world/ProfileController.h"
#include "skins/SkinController.h"
#include "skins/model/SkinModel.h"

#include <fmt/format.h>

#include <algorithm>

namespace Corvel {
namespace {

/// Zones whose hues lie closer than this look alike.
constexpr float SimilarColorDegrees = 24.f;

} // namespace

std::vector<Simulation::BotInfo> PartyBotFiller::GenerateBots(int count, std::vector<std::string>& excludeSkins) {
    std::vector<Simulation::BotInfo> bots;
    bots.reserve(static_cast<std::size_t>(std::max(0, count)));
    if (NoBots || count <= 0) {
        return bots;
    }
    const auto skins = ServiceController::TryGet<SkinController>();
    if (!skins) {
        return bots;
    }
    const auto pool = skins->GetBotSkinsPool();
    const auto profiles = ServiceController::TryGet<ProfileController>();
    // Nobody in one match shares a name.
    std::vector<std::string> names;
    for (int index = 0; index < count; ++index) {
        // Worn ids and ids that are merely close in colour are kept apart, because the randomizer
        // gives up the colour rule before it repeats a worn skin.
        _colorBuffer = excludeSkins;
        SimilarZoneColorsMatchmaking::ExpandExcludedSkinIdsByColor(*skins, _colorBuffer, SimilarColorDegrees);
        _colorExcluded.clear();
        for (const auto& id : _colorBuffer) {
            if (std::ranges::find(excludeSkins, id) == excludeSkins.end()) {
                _colorExcluded.insert(id);
            }
        }
        Handle<SkinModel> skin;
        std::string outfitId;
        _randomizer.GetRandomBotSkin(pool, excludeSkins, _colorExcluded, skin, outfitId, Random::Stream());
        // Changes the caller's list, so the next bot, and later calls with the same list, avoid
        // this skin and its colours.
        excludeSkins.push_back(skin->Id());
        names.push_back(profiles ? profiles->GetRandomNameOtherThan(names) : fmt::format("Bot {}", index + 1));
        bots.push_back({.PlayerNickname = names.back(),
                        .SkinId = skin->Id(),
                        .OutfitId = outfitId,
                        .TeamId = -1,
                        .TeamSlotIndex = -1});
    }
    return bots;
}

Task<> PartyBotFiller::AnnounceBots(float duration, int visibleCount, CancellationToken token) {
    // With 2 bots, 5 visible and a duration of 3 seconds, two events go out, each followed by a
    // wait of 1.5 seconds. Stopping below one also keeps the division from meeting zero.
    const int count = std::min(visibleCount, static_cast<int>(_bots.size()));
    if (count < 1) {
        co_return;
    }
    // A copy, since SetBots or Clear may change the stored list during a wait.
    const auto bots = _bots;
    for (int index = 0; index < count; ++index) {
        OnBotAdded.Raise(bots[static_cast<std::size_t>(index)]);
        co_await Wait::Seconds(duration / static_cast<float>(count), token);
    }
}

void PartyBotFiller::Dispose() {
    OnBotAdded.Clear();
}

} // namespace Corvel
