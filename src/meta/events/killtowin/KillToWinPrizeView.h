#pragma once

#include "core/async/AsyncBehaviour.h"
#include "meta/events/killtowin/KillToWinModels.h"

#include <array>

namespace Corvel {

class ChestUIView;
struct ChestPrize;
class Image;
class Label;
class Node;

/// One prize of the race: a chest, or coins, gems and a skin, each with the check mark that appears as it is given.
class KillToWinPrizeView final : public AsyncBehaviour {
public:
    static Ref<KillToWinPrizeView> Build(Node& parent);

    void Initialize(const KillToWinPrizeModel& model);
    /// Hands the prize out, with its check marks.
    void Checkmarks(bool animate);
    void SetChestClaimed(bool claimed) const;
    /// The screen goes: a chest handed out and not yet opened is left to home, which shows it.
    void LeaveChestToHome();

private:
    struct RewardSet {
        Handle<Node> Container;
        Handle<Image> Icon;
        Handle<Label> Text;
        Handle<Image> Checkmark;
    };

    void OnDispose() override;
    Task<> LoadSkinIcon(std::string skinId, CancellationToken token);
    static void ShowCheckmark(const Handle<Image>& checkmark, float delay, bool animate);
    void OpenChest();

    KillToWinPrizeModel _model;
    std::array<RewardSet, 3> _rewards;
    Handle<Node> _chestGroup;
    Handle<ChestUIView> _chest;
    Handle<Image> _chestCheckmark;
    /// Stored as the prize is handed out, and opened once its check mark has shown.
    Ref<ChestPrize> _chestToOpen;
    Tween _chestOpening;
    bool _handedOut = false;
};

/// A prize's place on the screen, lit while the local player holds it.
class KillToWinPlayerSlotView final : public AsyncBehaviour {
public:
    static Ref<KillToWinPlayerSlotView> Build(Node& parent, int place);

    const Handle<KillToWinPrizeView>& Prize() const { return _prize; }
    void SetClaimed(bool isPlayer, bool claimed) const;
    void SetActive(bool active) const;
    /// The prize is taken by someone else.
    void SetDisabled(bool disabled) const;

private:
    Handle<KillToWinPrizeView> _prize;
    Handle<Image> _highlight;
    Handle<Node> _disabledOverlay;
};

} // namespace Corvel
