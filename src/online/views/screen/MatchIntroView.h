#pragma once

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "online/views/kit/MatchEventListener.h"

#include <string>
#include <vector>

namespace Corvel {
class CanvasGroup;
class Image;
class Label;
class PlayerAvatar;
class PartyModeService;
} // namespace Corvel

namespace Corvel::Kit {
struct Tone;
} // namespace Corvel::Kit

namespace Corvel::Simulation {
class Frame;
} // namespace Corvel::Simulation

namespace Corvel::Online {

class CountdownView;

/// One participant's card on the intro of an online match: its face and its name.
class MatchIntroCard final : public Component {
public:
    struct Style {
        const Kit::Tone* Plate = nullptr;
        /// The face on the right, for the right-hand column.
        bool Mirrored = false;
        bool IsLocal = false;
    };

    static Ref<MatchIntroCard> Build(Node& parent, const Style& style);

    void SetName(const std::string& name);
    void SetSkin(const std::string& skinId, const std::string& outfitId);

private:
    Handle<PlayerAvatar> _characterIcon;
    Handle<Label> _nameLabel;
};

/// While an online match counts down, its participants as cards in two columns with a "versus" badge between them.
/// The cards retire three seconds before the start, and the intro fades when the match begins.
class MatchIntroViewBase : public MatchEventListener {
public:
    struct IntroEntry {
        std::string Name;
        std::string SkinId;
        std::string OutfitId;
        bool IsLocal = false;
        int SlotIndex = 0;
    };

    struct Parts {
        Handle<CanvasGroup> Content;
        std::vector<Handle<Node>> LeftSlots;
        std::vector<Handle<Node>> RightSlots;
        Handle<Node> Versus;
        /// The ring around the badge, which keeps pinging out of it.
        Handle<Image> VersusRing;
        /// The wave that runs out of the badge as it strikes.
        Handle<Image> Shockwave;
        /// A glow behind each column.
        Handle<Image> LeftGlow;
        Handle<Image> RightGlow;
        Handle<CountdownView> Countdown;
        Handle<Node> Minimap;
    };

    static constexpr int RetireAtSeconds = 3;
    static constexpr float FadeInSeconds = 0.1f;
    static constexpr float FadeOutSeconds = 0.3f;
    static constexpr float RetireSeconds = 0.25f;

    bool IsShown() const { return _shown; }
    int LeftShown() const { return _leftShown; }
    int RightShown() const { return _rightShown; }
    /// The names on the cards, left column first.
    const std::vector<std::string>& ShownNames() const { return _shownNames; }

    /// Takes the countdown's tick as the match would send it.
    void OnCountdownTick(int seconds);

    /// A human of the party by user id, as this device knows it: from the room, else from the friends list.
    static IntroEntry ResolveHuman(const std::string& userId, const std::string& localUserId,
                                   const Simulation::Frame& frame);

protected:
    explicit MatchIntroViewBase(Parts parts) : _parts(std::move(parts)) {}

    virtual bool ShouldShow(const Simulation::Frame& frame) const = 0;
    virtual void CollectEntries(const Simulation::Frame& frame, std::vector<IntroEntry>& left,
                                std::vector<IntroEntry>& right) const = 0;
    /// Answers when the last card has landed.
    virtual float PlayCardsIn(Tween& sequence, int leftCount, int rightCount) = 0;
    virtual void PlayCardsOut(Tween& retire) = 0;
    virtual MatchIntroCard::Style CardStyle(const IntroEntry& entry, int column) const = 0;
    virtual void OnShowStarted() {}
    virtual void OnHide() {}

    /// The party that the match was started from; none in a replay.
    static PartyModeService* Party();

    /// The local player, as its own device knows it.
    static IntroEntry LocalEntry(const Simulation::Frame& frame);

    const Parts& GetParts() const { return _parts; }

private:
    Subscriptions Listen(LockstepMatchRunner& runner) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    bool CanStartIntro(const Simulation::Frame* frame) const;
    void Show(const Simulation::Frame& frame);
    int FillColumn(const std::vector<IntroEntry>& entries, const std::vector<Handle<Node>>& slots, int column);
    void CaptureLayout();
    void RestoreLayout();
    void Strike();
    void PopVersus();
    void PunchContent();
    void Retire();
    void FadeOut();
    void HideNow();
    void ClearCards();

    Parts _parts;
    std::vector<Handle<MatchIntroCard>> _cards;
    std::vector<std::string> _shownNames;
    std::vector<Vector3> _slotHomes;
    Vector3 _contentScale{1.f};
    bool _layoutCaptured = false;
    Tween _introSequence;
    Tween _fade;
    Tween _punch;
    Tween _versusLoop;
    Tween _ringLoop;
    Tween _shockwave;
    bool _shown = false;
    bool _fadingOut = false;
    bool _retired = false;
    bool _checkedStart = false;
    int _leftShown = 0;
    int _rightShown = 0;
};

/// The intro of a team battle: team 0 on the left, team 1 on the right, sliding in from the sides.
class MatchIntroView final : public MatchIntroViewBase {
public:
    explicit MatchIntroView(Parts parts) : MatchIntroViewBase(std::move(parts)) {}

    /// Each column by seat, the local player last.
    static void SortColumn(std::vector<IntroEntry>& column);

private:
    bool ShouldShow(const Simulation::Frame& frame) const override;
    void CollectEntries(const Simulation::Frame& frame, std::vector<IntroEntry>& left,
                        std::vector<IntroEntry>& right) const override;
    float PlayCardsIn(Tween& sequence, int leftCount, int rightCount) override;
    void PlayCardsOut(Tween& retire) override;
    MatchIntroCard::Style CardStyle(const IntroEntry& entry, int column) const override;
    void OnShowStarted() override;
};

/// The intro of a free-for-all: the local player heads the left column and the others alternate.
class PaintBrawlMatchIntroView final : public MatchIntroViewBase {
public:
    explicit PaintBrawlMatchIntroView(Parts parts) : MatchIntroViewBase(std::move(parts)) {}

    /// The others by their order, to the left on even places while it has room.
    static void Distribute(std::vector<IntroEntry> others, std::size_t slotsPerColumn, std::vector<IntroEntry>& left,
                           std::vector<IntroEntry>& right);

private:
    bool ShouldShow(const Simulation::Frame& frame) const override;
    void CollectEntries(const Simulation::Frame& frame, std::vector<IntroEntry>& left,
                        std::vector<IntroEntry>& right) const override;
    float PlayCardsIn(Tween& sequence, int leftCount, int rightCount) override;
    void PlayCardsOut(Tween& retire) override;
    MatchIntroCard::Style CardStyle(const IntroEntry& entry, int column) const override;
    void OnShowStarted() override;
    void OnHide() override;
};

} // namespace Corvel::Online
