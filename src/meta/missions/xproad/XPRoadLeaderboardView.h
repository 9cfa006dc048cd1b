#pragma once

#include "core/async/AsyncWatcher.h"
#include "engine/data/Fields.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "ui/leaderboard/LeaderboardView.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Corvel {

class Animator;
class Image;
class Label;
class Sprite;
class XPRoadLeaderboardView;
struct XPRoadStepModel;

/// A row of the XP road's board: place, picture, name, rank badge and stars, and XP.
class XPRoadLeaderboardItemView final : public Component {
public:
    static constexpr float Height = 132.f;
    static constexpr const char* AnimateTrigger = "Animate";

    struct TintedImage {
        Handle<Image> Image;
        Color LocalPlayerColor;
        Color OtherPlayerColor;
    };

    static Ref<XPRoadLeaderboardItemView> Build(Node& parent);
    /// A larger card for one of the first places, shown above the list.
    static Ref<XPRoadLeaderboardItemView> BuildTopPlayer(Node& parent);

    void SetData(bool isLocalPlayer, const std::string& playerName, const Ref<Sprite>& picture, int position,
                 int stepIndex, int xpValue, XPRoadLeaderboardView& view);

private:
    void OnDestroy() override { _resetWatcher.Dispose(); }
    Task<> ResetProgressAsync(Handle<XPRoadLeaderboardView> view, CancellationToken token);
    void BuildContent(bool isTopPlayer);

    Handle<Label> _playerName;
    Handle<Image> _playerPicture;
    Handle<Animator> _animator;
    std::vector<Handle<Image>> _topPositionImages;
    Handle<Label> _positionText;
    Handle<Image> _rankImage;
    std::vector<Handle<Image>> _starImages;
    Handle<Label> _xpText;
    std::vector<TintedImage> _tintedImages;
    bool _isTopPlayer = false;
    AsyncWatcher _resetWatcher;
};

/// The XP road's board: players of the player's own rank, made up on the device and spread evenly over the rank's XP,
/// with the player placed among them by its XP. The first places keep their names and pictures from one opening to
/// the next, until the player moves.
class XPRoadLeaderboardView final : public LeaderboardView<XPRoadLeaderboardItemView> {
public:
    static constexpr const char* CachedTopPlayersKey = "Corvel.XPRoad.CachedTopPlayers";
    static constexpr int OwnPictureId = -100;
    static constexpr int XpBelowNextRank = 100;

    struct XPRoadLeaderboardEntry {
        std::string PlayerName;
        int PlayerIconId = 0;
        int StepIndex = 0;
        int XpValue = 0;
        CORVEL_FIELDS(PlayerName, PlayerIconId, StepIndex, XpValue)
    };

    static Ref<XPRoadLeaderboardView> Build(Node& parent);

    Task<> Show(XPRoadStepModel currentStep, int xpBalance);
    void ClearLeaderboard();
    void GenerateLeaderboard(const XPRoadStepModel& currentStep, int xpBalance);

    static bool HasCachedTopPlayers();
    static std::optional<std::vector<XPRoadLeaderboardEntry>> GetCachedTopPlayers();
    static void SetCachedTopPlayers(const std::vector<XPRoadLeaderboardEntry>& entries);
    void LoadOtherPlayerDataCache();
    void ClearOtherPlayerDataCache();
    bool IsOtherPlayerDataCachingRequired(int index) const;
    static const XPRoadStepModel& GetStepClamped(int xp, const std::vector<const XPRoadStepModel*>& steps);

    int LocalPlayerIndex() const { return _localPlayerIndex; }
    const std::vector<XPRoadLeaderboardEntry>& Entries() const { return _entries; }

protected:
    void RecycleItem(XPRoadLeaderboardItemView& item, int dataIndex) override;

private:
    Ref<Sprite> PictureOf(int id) const;

    int _localPlayerIndex = -1;
    std::map<int, XPRoadLeaderboardEntry> _otherPlayerDataCache;
    std::vector<XPRoadLeaderboardEntry> _entries;
    Handle<Label> _title;
    std::vector<Handle<XPRoadLeaderboardItemView>> _topPlayerItemViews;
};

} // namespace Corvel
