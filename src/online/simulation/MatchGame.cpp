/*
 * Connects the match to the lockstep kit. Arguments packs the configuration into bytes and
 * supplies a factory; the factory decodes them and constructs the game, which fills the shared
 * context and its system list. Frames then point at that context, and the kit's calls become
 * signals to the systems.
 */
#include "online/simulation/MatchGame.h"

#include "online/simulation/DeterministicSystemSetup.h"
#include "online/simulation/Frame.h"
#include "online/simulation/content/SimulationAssets.h"

namespace Corvel::Simulation {

MatchGame::MatchGame(const Lockstep::SessionConfig& session, RuntimeConfig config, const SimulationAssets& assets) {
    const MatchSettings* settings = assets.FindMatchSettings(config.MatchSettings);
    const SimulationPrototypes* prototypes = assets.FindPrototypes(config.Prototypes);
    // The lookups above use names from the configuration, so they and these checks come before it
    // is moved away.
    Require(config.IsPlayable(), "The match configuration is out of range.");
    Require(settings && settings->Arena && prototypes, "The match configuration names an unknown asset.");
    _match.Session = session;
    _match.Config = std::move(config);
    _match.Settings = *settings;
    _match.Prototypes = *prototypes;
    // Comes last because the list depends on the configuration stored just above.
    DeterministicSystemSetup::AddSystemsUser(_match.Systems, _match.Config);
}

Lockstep::SessionArguments MatchGame::Arguments(const RuntimeConfig& config,
                                                std::shared_ptr<const SimulationAssets> assets) {
    Lockstep::SessionArguments arguments;
    arguments.Session.PlayerCount = std::min(config.MaxPlayers, Input::MaxCount);
    arguments.RuntimeConfig = config.Encode();
    // The factory shares ownership of the assets, so they live as long as it does. It reads the
    // bytes it is handed, not the caller's configuration, so the session decides which one is
    // played.
    arguments.CreateGame = [assets = std::move(assets)](const Lockstep::SessionConfig& session,
                                                        Lockstep::ByteView bytes) {
        auto agreed = RuntimeConfig::Decode(bytes);
        Require(agreed.has_value(), "The match configuration is malformed.");
        return std::make_unique<MatchGame>(session, std::move(*agreed), *assets);
    };
    return arguments;
}

Frame* MatchGame::VerifiedFrame(const Lockstep::SessionRunner& runner) {
    // The cast is unchecked: the runner must be playing a MatchGame. Null stays null.
    return static_cast<Frame*>(runner.Verified());
}

const Frame* MatchGame::PredictedFrame(const Lockstep::SessionRunner& runner) {
    return static_cast<const Frame*>(runner.Predicted());
}

const Frame* MatchGame::PredictedPreviousFrame(const Lockstep::SessionRunner& runner) {
    return static_cast<const Frame*>(runner.PredictedPrevious());
}

std::unique_ptr<Lockstep::FrameBase> MatchGame::CreateFrame() {
    return std::make_unique<Frame>(_match);
}

void MatchGame::Initialize(Lockstep::FrameBase& frame) {
    static_cast<Frame&>(frame).Raise(&System::OnInit);
}

void MatchGame::Simulate(Lockstep::FrameBase& frame) {
    static_cast<Frame&>(frame).Raise(&System::Update);
}

} // namespace Corvel::Simulation
