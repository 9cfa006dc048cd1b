#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/object/Event.h"
#include "engine/object/Object.h"
#include "online/party/settings/BotSkinRandomizer.h"
#include "online/simulation/model/RuntimeConfig.h"

#include <set>
#include <string>
#include <vector>

namespace Corvel {

/// The bots that fill a party match up to its head count, and their announcement in the lobby.
class PartyBotFiller final : public Object {
public:
    explicit PartyBotFiller(BotSkinsConfig config) : _randomizer(config) {}

    /// Debug: the match gets no bots.
    bool NoBots = false;
    Event<Simulation::BotInfo> OnBotAdded;

    const std::vector<Simulation::BotInfo>& Bots() const { return _bots; }

    /// Bots with skins unlike those listed; each chosen skin is added to the list.
    std::vector<Simulation::BotInfo> GenerateBots(int count, std::vector<std::string>& excludeSkins);
    /// Raises `OnBotAdded` for the first bots, spread over `duration` seconds of game time.
    Task<> AnnounceBots(float duration, int visibleCount, CancellationToken token);
    void SetBots(std::vector<Simulation::BotInfo> bots) { _bots = std::move(bots); }
    void Clear() { _bots.clear(); }
    void Dispose();

private:
    BotSkinRandomizer _randomizer;
    std::vector<Simulation::BotInfo> _bots;
    std::vector<std::string> _colorBuffer;
    std::set<std::string> _colorExcluded;
};

} // namespace Corvel
