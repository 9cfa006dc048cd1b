#pragma once

#include "engine/render/Light.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "gameplay/hud/leaderboard/LeaderboardRow.h"

#include <string>

namespace Corvel {

class Image;
class Label;
class ParticleImage;
class Player;
class RankBadge;
class RankUpHighlightVfx;
class RectTransform;
struct TextStyle;

enum class LeaderboardRowStyle {
    /// A picture in a ring that fills with the share.
    Classic,
    /// The same, and it celebrates the player's climb.
    Highlight,
    /// A named stripe in the player's colour, which celebrates too.
    Sporty,
    Light,
};

/// A row of the classic or the light leaderboard.
class GameplayLeaderboardRowView final : public LeaderboardRow {
public:
    static constexpr float Pitch = 88.f;

    /// On the upper right corner of `parent`, which its end reaches past.
    static Ref<GameplayLeaderboardRowView> Build(Node& parent, LeaderboardRowStyle style);
    static std::string FormatPercentage(float percentage, bool hasDecimals);
    /// The coloured face of a row, with a gloss and a darker edge that keep it apart from a zone of its own colour
    /// behind it; answers the face, whose colour is the player's.
    static Handle<Image> BuildFace(Node& content, bool glossy = true);

    void Activate() override;
    void Deactivate() override;
    void Disable();
    /// The share's distance from the stripe's round end.
    void SetPercentInset(float inset) const;
    /// Takes `by` off the stripe's full width, from the left, where shorter figures leave room to spare.
    void Shorten(float by);
    bool IsShown() const { return _content->ActiveSelf(); }

    void Fill(const Handle<Player>& player) override;
    void SetRank(int rank) override;
    void PlayRankUpVfx() const;
    void PlayFirstPlaceAnimation() override;
    void StopLocalPlayerHighlights();

private:
    void BuildStripe(LeaderboardRowStyle style);
    void BuildPicture(LeaderboardRowStyle style);
    void ShowName(const Player& player, const TextStyle& smallest) const;
    void ShowColors(const Player& player) const;

    Handle<Node> _content;
    Handle<Label> _percent;
    Handle<Label> _rank;
    Handle<Label> _name;
    /// The room of `_name`, in which a name is shown whole or ends in an ellipsis.
    Vector2 _nameRoom{0.f};
    float _width = 0.f;
    float _shortened = 0.f;
    /// The name that `_name` shows, whole or shortened.
    std::string _fittedName;
    Handle<RankBadge> _medal;
    Handle<Image> _playerPic;
    Handle<Image> _playerBackground;
    Handle<Image> _background;
    Handle<Node> _localPlayerBackground;
    Handle<Image> _radialFill;
    Handle<Node> _radialFillGlow;
    Handle<RectTransform> _crown;
    Handle<Node> _crownProgression;
    Handle<RankUpHighlightVfx> _rankUpVfx;
    Handle<ParticleImage> _firstPlaceParticle;
    Tween _crownHop;
    bool _decimalEnabled = true;
    bool _lightGameplayUiEnabled = false;
    bool _noColors = false;
    bool _crownProgressionUiEnabled = false;
};

} // namespace Corvel
