/*
 * Makes up a leaderboard for one rank and shows it as a recycled list with cards for the first
 * places. Show generates rows only when there are none, then refreshes the list and scrolls to the
 * player. GenerateLeaderboard turns the XP balance into a row number, spreads the other rows
 * evenly over the rank's XP range, and reuses names and pictures from a cache whose top rows are
 * also kept in VandorStorage. When the player's row changes, that cache is dropped and HasProgress
 * is raised; the player's row answers with an animation and clears the flag a second later.
 */
#include "meta/missions/xproad/XPRoadLeaderboardView.h"

#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "core/storage/VandorStorage.h"
#include "engine/animation/Animator.h"
#include "engine/art/Art.h"
#include "engine/async/Waits.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/layout/Layout.h"
#include "engine/data/JsonSerializer.h"
#include "engine/math/Scalar.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "meta/missions/XPRoadController.h"
#include "meta/missions/XPRoadHelper.h"
#include "meta/missions/xproad/XPRoadModel.h"
#include "meta/world/ProfileController.h"
#include "sdk/analytics/TrackingHelper.h"

#include <algorithm>

namespace Corvel {

namespace {

constexpr float ProgressResetSeconds = 1.f;
constexpr int MedalPlaces = 3;

} // namespace

// A row

void XPRoadLeaderboardItemView::SetData(bool isLocalPlayer, const std::string& playerName, const Ref<Sprite>& picture,
                                        int position, int stepIndex, int xpValue, XPRoadLeaderboardView& view) {
    // Rows are recycled, so each fill takes its own token for the delayed reset below.
    const CancellationToken token = _resetWatcher.InitTokenSource();
    const XPRoadStepModel* step = XPRoadHelper::GetStepModel(stepIndex);
    const XPRoadRankModel* rank = step ? XPRoadHelper::GetRankModel(step->RankId) : nullptr;
    const int stars = XPRoadHelper::GetStarLevelFromXp(xpValue);
    for (const TintedImage& tinted : _tintedImages) {
        tinted.Image->SetColor(isLocalPlayer ? tinted.LocalPlayerColor : tinted.OtherPlayerColor);
    }
    if (isLocalPlayer && view.HasProgress) {
        if (_animator) {
            _animator->SetTrigger(AnimateTrigger);
        }
        // The flag is cleared late on purpose: a player in place 2 has both a card and a list row,
        // and clearing it at once would keep the second one from animating.
        ResetProgressAsync(view, token).Forget();
    }
    _playerName->SetText(playerName);
    _playerPicture->SetSprite(picture);
    // Places count from 1: position 2 lights image 1 and blanks the number, while position 4
    // lights no medal and shows its number.
    const bool isMedal = position <= MedalPlaces;
    for (std::size_t i = 0; i < _topPositionImages.size(); ++i) {
        _topPositionImages[i]->Owner().SetActive(isMedal && position == static_cast<int>(i) + 1);
    }
    // The cards for the first places have no number label, rank badge or stars, hence the null
    // checks here and below.
    if (_positionText) {
        _positionText->SetText(isMedal ? std::string() : std::to_string(position));
    }
    if (rank) {
        for (std::size_t i = 0; i < _starImages.size(); ++i) {
            _starImages[i]->SetSprite(Art::Get(rank->StarIcon));
            _starImages[i]->Owner().SetActive(static_cast<int>(i) < stars);
        }
        if (_rankImage) {
            _rankImage->SetSprite(Art::Get(rank->Icon));
        }
    }
    if (_xpText) {
        _xpText->SetText(_isTopPlayer ? XPRoadHelper::FormatXp(xpValue, false) + "<sprite name=XP>"
                                      : XPRoadHelper::FormatXp(xpValue, true));
    }
}

Task<> XPRoadLeaderboardItemView::ResetProgressAsync(Handle<XPRoadLeaderboardView> view, CancellationToken token) {
    co_await Wait::UnscaledSeconds(ProgressResetSeconds, token);
    // Tested after the wait, since the view can be destroyed in the meantime.
    if (view) {
        view->HasProgress = false;
    }
}

// The board

void XPRoadLeaderboardView::RecycleItem(XPRoadLeaderboardItemView& item, int dataIndex) {
    // There can be fewer entries than rows asked for, for example after ClearLeaderboard; the row
    // then keeps its old content.
    if (dataIndex >= static_cast<int>(_entries.size())) {
        return;
    }
    const XPRoadLeaderboardEntry& entry = _entries[static_cast<std::size_t>(dataIndex)];
    item.SetData(dataIndex == _localPlayerIndex, entry.PlayerName, PictureOf(entry.PlayerIconId), dataIndex + 1,
                 entry.StepIndex, entry.XpValue, *this);
}

Ref<Sprite> XPRoadLeaderboardView::PictureOf(int id) const {
    const auto profile = ServiceController::Get<ProfileController>();
    // The player's entry holds OwnPictureId instead of a real id, so the current picture is looked
    // up each time the row is filled.
    return id == OwnPictureId ? profile->GetUserProfilePicture() : profile->GetProfilePictureById(id);
}

Task<> XPRoadLeaderboardView::Show(XPRoadStepModel currentStep, int xpBalance) {
    const CancellationToken token = LifetimeToken();
    const std::string rankName = XPRoadHelper::GetRankName(currentStep.RankId, true);
    if (_title) {
        _title->SetText(Localization::Translate("XPLeaderboardTitle", {{"XP_RANK_NAME", rankName}}));
    }
    // Rows that exist are kept, so a new balance shows here only after ClearLeaderboard has
    // emptied them.
    if (_localPlayerIndex == -1 || _entries.empty()) {
        GenerateLeaderboard(currentStep, xpBalance);
    }
    AnyLeaderboardView::Show();
    RefreshData();
    TrackingHelper::TrackXPLeaderboardOpen();
    // Focus needs rows that are already laid out, hence the flush between two frame waits.
    co_await Wait::NextFrame(token);
    Layout::Flush();
    co_await Wait::NextFrame(token);
    Focus(_localPlayerIndex, /*instantly=*/true);
}

void XPRoadLeaderboardView::ClearLeaderboard() {
    if (!_entries.empty()) {
        // Swapping with an empty vector also gives up the storage. _localPlayerIndex is kept, so
        // that the next GenerateLeaderboard can tell whether the player moved.
        std::vector<XPRoadLeaderboardEntry>().swap(_entries);
    }
}

void XPRoadLeaderboardView::GenerateLeaderboard(const XPRoadStepModel& currentStep, int xpBalance) {
    const std::vector<const XPRoadStepModel*> steps = XPRoadHelper::GetStepsForRank(currentStep.RankId);
    if (steps.empty()) {
        return;
    }
    const int count = ItemsCount();
    const int topCount = static_cast<int>(_topPlayerItemViews.size());
    _entries.clear();
    _entries.reserve(static_cast<std::size_t>(count));
    LoadOtherPlayerDataCache();

    const XPRoadModel& model = *ServiceController::Get<XPRoadController>()->Model();
    const int bottom = steps.front()->TotalXpRequired;
    const XPRoadStepModel& rankLast = *steps.back();
    int top = rankLast.TotalXpRequired;
    // The last rank has no step after it, so its upper end is the XP at which its last step is
    // full.
    if (XPRoadHelper::IsLastStep(rankLast.Index)) {
        top = model.GetMaxTotalXpRequired();
    } else if (const XPRoadStepModel* after = model.GetStepModel(rankLast.Index + 1)) {
        top = after->TotalXpRequired;
    }
    // Keeps the first row short of the next rank: if that starts at 2100 XP, the first row gets
    // 2000.
    top -= XpBelowNextRank;

    // A rank too narrow to spread over puts the player at its bottom.
    const float range = static_cast<float>(top - bottom);
    // Row 0 holds the most XP. With bottom 1000, top 2000 and 21 rows, a balance of 1250 gives a
    // share of 0.25 and row 20 - 5 = 15. A balance outside the range lands on the first or last
    // row.
    const float reached = xpBalance < bottom ? 0.f : static_cast<float>(std::min(xpBalance, top) - bottom);
    const float share = range > 0.f ? reached / range : 0.f;
    const int localIndex = count - 1 - Math::RoundToInt(static_cast<double>(share) * (count - 1));
    // The first generation raises HasProgress too, but keeps the cache: an index of -1 does not
    // mean that the player moved, and the saved top places must outlive the view.
    if (localIndex != _localPlayerIndex) {
        HasProgress = true;
        if (_localPlayerIndex != -1) {
            ClearOtherPlayerDataCache();
        }
    }
    _localPlayerIndex = localIndex;

    const auto profile = ServiceController::Get<ProfileController>();
    const std::vector<std::string> names = profile->GetRandomUniqueNames(count);
    std::vector<int> topPictures;
    // After a move the key is already deleted and new pictures are drawn. Otherwise the cached
    // ones are collected first, and a place missing from the cache gets a random picture.
    if (HasCachedTopPlayers()) {
        for (int k = 0; k < topCount; ++k) {
            const auto cached = _otherPlayerDataCache.find(k);
            topPictures.push_back(cached != _otherPlayerDataCache.end()
                                      ? cached->second.PlayerIconId
                                      : profile->GetRandomUniqueProfilePictureId(topPictures));
        }
    } else {
        topPictures = profile->GetRandomUniqueProfilePictureIds(topCount);
    }
    const std::vector<int> otherPictures = profile->GetRandomUniqueProfilePictureIds(count, topPictures);

    for (int i = 0; i < count; ++i) {
        if (i == localIndex) {
            _entries.push_back({.PlayerName = profile->GetPlayerName(),
                                .PlayerIconId = OwnPictureId,
                                .StepIndex = GetStepClamped(xpBalance, steps).Index,
                                .XpValue = xpBalance});
            continue;
        }
        const auto cached = _otherPlayerDataCache.find(i);
        const bool isCached = cached != _otherPlayerDataCache.end();
        XPRoadLeaderboardEntry entry;
        const auto index = static_cast<std::size_t>(i);
        // A cached name wins; if the drawn list is shorter than count, the rows past its end get a
        // single random name each.
        entry.PlayerName = isCached               ? cached->second.PlayerName
                           : index < names.size() ? names[index]
                                                  : profile->GetRandomName();
        if (isCached) {
            entry.PlayerIconId = cached->second.PlayerIconId;
        } else if (i < topCount && index < topPictures.size()) {
            entry.PlayerIconId = topPictures[index];
        } else {
            entry.PlayerIconId =
                index < otherPictures.size() ? otherPictures[index] : profile->GetRandomProfilePictureId();
        }
        // Row 0 gets top and the last row gets bottom: with 2000, 1000 and 21 rows, row 15 has t =
        // 0.75 and 1250 XP. Cached rows pass through here as well, so the cache preserves only
        // their names and pictures.
        const float t = count > 1 ? Math::Clamp01(static_cast<float>(i) / static_cast<float>(count - 1)) : 0.f;
        entry.XpValue = Math::RoundToInt(static_cast<double>(top) + static_cast<double>(bottom - top) * t);
        entry.StepIndex = GetStepClamped(entry.XpValue, steps).Index;
        // The copy must be taken before entry is moved into the list below.
        if (IsOtherPlayerDataCachingRequired(i)) {
            _otherPlayerDataCache[i] = entry;
        }
        _entries.push_back(std::move(entry));
    }

    // The cards are not part of the recycled list, so RecycleItem never fills them and they are
    // set here.
    for (int k = 0; k < topCount && k < count; ++k) {
        const XPRoadLeaderboardEntry& entry = _entries[static_cast<std::size_t>(k)];
        _topPlayerItemViews[static_cast<std::size_t>(k)]->SetData(k == localIndex, entry.PlayerName,
                                                                  PictureOf(entry.PlayerIconId), k + 1, entry.StepIndex,
                                                                  entry.XpValue, *this);
    }

    // Written only while nothing is saved, so the stored places stay the same until
    // ClearOtherPlayerDataCache deletes them.
    if (!HasCachedTopPlayers() && static_cast<int>(_otherPlayerDataCache.size()) >= topCount) {
        std::vector<XPRoadLeaderboardEntry> top;
        for (int k = 0; k < topCount; ++k) {
            if (const auto cached = _otherPlayerDataCache.find(k); cached != _otherPlayerDataCache.end()) {
                top.push_back(cached->second);
            }
        }
        SetCachedTopPlayers(top);
    }
}

bool XPRoadLeaderboardView::HasCachedTopPlayers() {
    return VandorStorage::HasKey(CachedTopPlayersKey);
}

std::optional<std::vector<XPRoadLeaderboardView::XPRoadLeaderboardEntry>> XPRoadLeaderboardView::GetCachedTopPlayers() {
    if (!HasCachedTopPlayers()) {
        return std::nullopt;
    }
    try {
        return JsonSerializer::Deserialize<std::vector<XPRoadLeaderboardEntry>>(
            VandorStorage::GetString(CachedTopPlayersKey));
    } catch (const std::exception& error) {
        // A failed read is logged and reported like a missing save, so the caller goes on without
        // cached rows.
        VandorLogger::LogException(error);
        return std::nullopt;
    }
}

void XPRoadLeaderboardView::SetCachedTopPlayers(const std::vector<XPRoadLeaderboardEntry>& entries) {
    try {
        VandorStorage::SetString(CachedTopPlayersKey, JsonSerializer::Serialize(entries));
    } catch (const std::exception& error) {
        VandorLogger::LogException(error);
        VandorStorage::SetString(CachedTopPlayersKey, "");
    }
}

void XPRoadLeaderboardView::LoadOtherPlayerDataCache() {
    const auto cached = GetCachedTopPlayers();
    if (!cached) {
        return;
    }
    // The position in the saved list becomes the row number, and replaces a row already held in
    // memory under that number.
    for (std::size_t i = 0; i < cached->size(); ++i) {
        _otherPlayerDataCache[static_cast<int>(i)] = (*cached)[i];
    }
}

void XPRoadLeaderboardView::ClearOtherPlayerDataCache() {
    // Both copies must go, or LoadOtherPlayerDataCache would bring the saved rows back at the next
    // generation.
    _otherPlayerDataCache.clear();
    if (HasCachedTopPlayers()) {
        VandorStorage::DeleteKey(CachedTopPlayersKey);
    }
}

bool XPRoadLeaderboardView::IsOtherPlayerDataCachingRequired(int index) const {
    // With the player at row 10 this keeps rows 0 to 2 and 7 to 13. The player's own row passes
    // too, but GenerateLeaderboard skips it before asking.
    return (index <= 2 && _localPlayerIndex >= 3) || (_localPlayerIndex - 3 <= index && index <= _localPlayerIndex + 3);
}

const XPRoadStepModel& XPRoadLeaderboardView::GetStepClamped(int xp, const std::vector<const XPRoadStepModel*>& steps) {
    // Needs a non-empty list in rising order of threshold. With thresholds 1000, 1300 and 1650, an
    // XP of 1400 gives the step at 1650, and so does 5000 through the fallback. Callers take the
    // steps of one rank, so the result stays inside that rank.
    for (const XPRoadStepModel* step : steps) {
        if (step->TotalXpRequired > xp) {
            return *step;
        }
    }
    return *steps.back();
}

} // namespace Corvel
