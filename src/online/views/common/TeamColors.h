#pragma once

#include "engine/math/Color.h"
#include "engine/object/Object.h"
#include "engine/scene/Component.h"
#include "online/simulation/model/Types.h"

#include <optional>
#include <vector>

namespace Corvel {
class Sprite;
class Texture;
} // namespace Corvel

namespace Corvel::Simulation {
class Frame;
} // namespace Corvel::Simulation

namespace Corvel::Online {

struct SkyboxGradient {
    Color TopColor = Colors::White;
    Color MiddleColor = Colors::White;
    Color BottomColor = Colors::White;
};

/// One team's look in a team battle.
struct TeamTheme {
    /// Its zones, minimap marks, effects and trails.
    Color Base = Colors::White;
    Color Bright = Colors::White;
    Color Deep = Colors::White;
    Color Highlight = Colors::White;
    Color NameText = Colors::White;
    Color WinGlow = Colors::White;
    Color ResultsPanel = Colors::White;
    Color ResultsHighlight = Colors::White;
    Ref<Sprite> Emblem;
    /// The flat texture of its zones, in place of a skin's patterns.
    Ref<Texture> ZoneTexture;
    SkyboxGradient Gradient;
    SkyboxGradient ResultsGradient;
    Ref<Texture> BorderTexture;
};

/// The look of both teams of a team battle, by team id.
class TeamBattleTheme final : public Object {
public:
    std::vector<TeamTheme> Teams;
    float ZoneTextureTiling = 8.f;
    Ref<Texture> ArenaTexture;
    float ArenaTextureTiling = 2.f;

    /// Blue against red, in the game's colours.
    static Ref<TeamBattleTheme> CreateDefault();

    const TeamTheme* TryGetTeam(int teamId) const;
};

/// The one place where views ask for a team's colours. White, and false, wherever there is no team look.
class TeamColors {
public:
    static const Ref<TeamBattleTheme>& Theme() { return ThemeSlot(); }
    static void SetTheme(Ref<TeamBattleTheme> theme) { ThemeSlot() = std::move(theme); }
    /// Installs it only when none is installed.
    static void EnsureTheme(const Ref<TeamBattleTheme>& theme);
    static void ResetStatics();

    /// Logs, once, when no theme is installed.
    static const TeamTheme* TryGetTheme(int teamId);
    static bool TryGet(int teamId, Color& color);
    static bool TryGetBright(int teamId, Color& color);
    static bool TryGetDeep(int teamId, Color& color);
    static bool TryGetHighlight(int teamId, Color& color);
    static bool TryGetNameText(int teamId, Color& color);
    static bool TryGetWinGlow(int teamId, Color& color);
    static bool TryGetResultsPanel(int teamId, Color& color);
    static bool TryGetResultsHighlight(int teamId, Color& color);
    static bool TryGetEmblem(int teamId, Ref<Sprite>& emblem);

    // By entity: only while team rules apply, and for a player with a team.
    static bool TryGetForEntity(const Simulation::Frame& frame, Simulation::Entity player, Color& color);
    static bool TryGetBright(const Simulation::Frame& frame, Simulation::Entity player, Color& color);
    static bool TryGetNameText(const Simulation::Frame& frame, Simulation::Entity player, Color& color);
    static const TeamTheme* TryGetTheme(const Simulation::Frame& frame, Simulation::Entity player);
    /// Through the trail's or zone's link to its player.
    static bool TryGetForLinkedEntity(const Simulation::Frame& frame, Simulation::Entity entity, Color& color);
    /// The zone's own team first.
    static bool TryGetForZone(const Simulation::Frame& frame, Simulation::Entity zone, Color& color);
    static bool TryGetTeamIdForLinkedEntity(const Simulation::Frame& frame, Simulation::Entity entity, int& teamId);

    static Color GetShadow(Color color) { return {0.6f * color.r, 0.6f * color.g, 0.6f * color.b, color.a}; }

private:
    static Ref<TeamBattleTheme>& ThemeSlot();
    static bool& MissingThemeLogged();
    static std::optional<int> TeamOfPlayer(const Simulation::Frame& frame, Simulation::Entity player);
};

/// Installs the scene's team look for its match.
class TeamBattleThemeInitializer final : public Component {
public:
    explicit TeamBattleThemeInitializer(Ref<TeamBattleTheme> theme) : _theme(std::move(theme)) {}

private:
    void OnWake() override;

    Ref<TeamBattleTheme> _theme;
};

} // namespace Corvel::Online
