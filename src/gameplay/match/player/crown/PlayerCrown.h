#pragma once

#include "core/services/CachedService.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/Component.h"

#include <optional>

namespace Corvel {

class CrownView;
class CrownViewsPool;
class Player;

/// Whether a player is due a crown, and the pooled crown that it wears meanwhile.
class PlayerCrown final : public Component {
public:
    static constexpr int NoRank = -1;

    explicit PlayerCrown(Player& player);

    bool IsKing() const { return _isKing; }
    bool HasCrown() const { return _hasCrown; }
    /// Whether a crown object is attached, shown or not.
    bool HasView() const { return static_cast<bool>(_crown); }
    int Rank() const { return _rank; }

    void SetIsKing(bool isKing, int rank);
    /// Shows the crown that is due, if it may be shown by now.
    void Refresh() { SetIsKing(_isKing, _rank); }
    /// Plain crowns wait a few seconds after a player's start.
    void AllowAfterDelay();
    void Hide();
    /// Undoes `Hide` at once.
    void Reveal();
    void RefreshOnSkin(bool isSkinShown);
    void SetFXAllowed(bool allowed);
    /// In a jump, the crown stays on the hopping body.
    void SyncHopFollow(bool jumping);
    /// Gives the crown back at once. The player is still due it.
    void Clear();
    /// Forgets the standing too.
    void Reset();

private:
    struct HopRest {
        Vector3 Position;
        Quaternion Rotation;
    };

    bool MayShow() const;
    bool EnsureCrown();
    void Show(bool isShown, bool instant);
    Task<> AllowCrowns();
    Task<> Retire(Handle<CrownView> crown);

    Handle<Player> _player;
    CachedService<CrownViewsPool> _crownViewsPool;
    Handle<CrownView> _crown;
    /// Those that are still playing their way out.
    std::vector<Handle<CrownView>> _retiring;
    std::optional<HopRest> _hopRest;
    int _rank = NoRank;
    bool _isKing = false;
    bool _hasCrown = false;
    bool _isCrownAllowed = false;
};

} // namespace Corvel
