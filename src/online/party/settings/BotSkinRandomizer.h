#pragma once

#include "engine/object/Object.h"
#include "online/party/settings/BotSkinsConfig.h"

#include <set>
#include <string>
#include <vector>

namespace Corvel {

class SkinModel;
class RandomStream;

/// Chooses a bot's skin: sometimes a hero's, never one already worn, and away from worn colours while it can.
class BotSkinRandomizer {
public:
    explicit BotSkinRandomizer(BotSkinsConfig config) : _config(config) {}

    /// Throws `std::invalid_argument` when the pool holds nothing but coloured cubes.
    void GetRandomBotSkin(const std::vector<Handle<SkinModel>>& skinsPool, const std::vector<std::string>& excludeSkins,
                          const std::set<std::string>& colorExcludedSkins, Handle<SkinModel>& skin,
                          std::string& outfitId, RandomStream& random) const;
    /// A cube that is neither the plain cube nor the excluded one.
    static bool IsColoredCube(const SkinModel& skin);

private:
    /// One of the skin's outfits, as often as the configuration says; none otherwise.
    std::string RandomOutfit(const SkinModel& skin, RandomStream& random) const;

    BotSkinsConfig _config;
};

} // namespace Corvel
