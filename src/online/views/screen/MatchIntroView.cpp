#include "online/views/screen/MatchIntroView.h"

#include "appservices/audio/AudioManager.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "online/lobby/PlayerAvatar.h"
#include "online/simulation/Frame.h"
#include "online/views/kit/LockstepMatchRunner.h"
#include "skins/SkinController.h"
#include "skins/model/SkinModel.h"
#include "social/player/NakamaPlayerService.h"
#include "ui/kit/Kit.h"

namespace Corvel::Online {

using namespace Simulation;
using Kit::Panel;
using Kit::Title;
namespace Tones = Kit::Tones;

namespace {

constexpr float CardWidth = 420.f;
constexpr float CardHeight = 150.f;
constexpr float AvatarSize = 120.f;
constexpr float CardSlideDuration = 0.35f;
constexpr float CardStagger = 0.08f;
constexpr float CardSlideDistance = 700.f;
constexpr float CardPopDuration = 0.35f;
constexpr float CardStartScale = 0.7f;
constexpr float CardEndScale = 0.9f;
constexpr float VersusPopLeadSeconds = 0.12f;
constexpr float VersusPopDelaySeconds = 0.2f;
constexpr float VersusPopDuration = 0.2f;
constexpr float RetireVersusScale = 1.15f;

} // namespace

// A card

Ref<MatchIntroCard> MatchIntroCard::Build(Node& parent, bool isLocal) {
    const auto plate = Panel(parent, isLocal ? Tones::Reward : Tones::Paper).Named("Card").Size(CardWidth, CardHeight);
    auto& card = plate.Add<MatchIntroCard>();
    const auto face = Kit::Group(plate, "Face").Size(AvatarSize).At(Anchor::Left, 18.f);
    card._characterIcon = PlayerAvatar::Build(face, AvatarSize);
    card._nameLabel = Title(plate, {}, 44.f).Named("Name").Fill({.left = 156.f, .right = 20.f});
    return plate.GetNode().Get<MatchIntroCard>();
}

void MatchIntroCard::SetName(const std::string& name) {
    _nameLabel->SetText(name);
}

void MatchIntroCard::SetSkin(const std::string& skinId, const std::string& outfitId) {
    _characterIcon->Initialize(skinId, outfitId);
}

// The base

MatchEventListener::Subscriptions MatchIntroViewBase::Listen(LockstepMatchRunner& runner) {
    return {runner.Events().Subscribe<EventCountdownTick>(
        [this](const EventCountdownTick& tick) { OnCountdownTick(tick.Seconds); })};
}

void MatchIntroViewBase::OnEnable() {
    _checkedStart = false;
    MatchEventListener::OnEnable();
}

void MatchIntroViewBase::OnDisable() {
    MatchEventListener::OnDisable();
    HideNow();
}

bool MatchIntroViewBase::CanStartIntro(const Frame* frame) const {
    if (!frame) {
        return false;
    }
    const auto* countdown = frame->TryGetSingleton<Countdown>();
    return countdown && ShouldShow(*frame) &&
           (countdown->MatchStartTick - frame->Number()) / frame->UpdateRate() > RetireAtSeconds;
}

void MatchIntroViewBase::OnUpdate() {
    MatchEventListener::OnUpdate();
    const Frame* frame = VerifiedFrame();
    if (!_checkedStart && frame) {
        _checkedStart = true;
        if (CanStartIntro(frame)) {
            Show(*frame);
        }
    }
    if (_shown && !_fadingOut && frame && !frame->ExistsAny<Countdown>()) {
        FadeOut();
    }
}

void MatchIntroViewBase::OnCountdownTick(int seconds) {
    const Frame* frame = VerifiedFrame();
    if (!_shown && !_fadingOut && seconds > RetireAtSeconds && frame && ShouldShow(*frame)) {
        Show(*frame);
    }
    if (seconds < 1) {
        if (_shown) {
            FadeOut();
        }
    } else if (_shown && seconds <= RetireAtSeconds) {
        Retire();
    }
}

MatchIntroViewBase::IntroEntry MatchIntroViewBase::LocalEntry(const Frame& frame) {
    IntroEntry entry{.IsLocal = true};
    for (const Simulation::Entity player : frame.Filter<PlayerLink, NameTag>()) {
        if (frame.Context().IsLocalPlayer(frame.Get<PlayerLink>(player).PlayerRef)) {
            entry.Name = std::string(frame.Get<NameTag>(player).Value.View());
        }
    }
    const auto players = ServiceController::TryGet<NakamaPlayerService>();
    if (players && players->GetPlayerData().DisplayName && !players->GetPlayerData().DisplayName->empty()) {
        entry.Name = *players->GetPlayerData().DisplayName;
    }
    if (const auto skins = ServiceController::TryGet<SkinController>()) {
        const Handle<SkinModel> worn = skins->GetCurrentSkin();
        entry.SkinId = worn->Id();
        entry.OutfitId = worn->GetOutfitId();
    }
    return entry;
}

void MatchIntroViewBase::Show(const Frame& frame) {
    _shown = true;
    _retired = false;
    _fadingOut = false;
    _parts.Content->Owner().SetActive(true);
    OnShowStarted();
    _parts.Content->SetAlpha(0.f);
    _fade.Kill();
    _fade = Tween::Fade(*_parts.Content, 1.f, FadeInSeconds);
    if (_parts.Minimap) {
        _parts.Minimap->SetActive(false);
    }
    std::vector<IntroEntry> left;
    std::vector<IntroEntry> right;
    CollectEntries(frame, left, right);
    ClearCards();
    _leftShown = FillColumn(left, _parts.LeftSlots);
    _rightShown = FillColumn(right, _parts.RightSlots);

    _introSequence.Kill();
    _introSequence = Tween::Sequence().Target(_parts.Content->Owner());
    const float landed = PlayCardsIn(_introSequence, _leftShown, _rightShown);
    Node& versus = *_parts.Versus;
    versus.SetActive(false);
    const float impact = std::max(0.f, landed - VersusPopLeadSeconds);
    _introSequence.InsertCallback(impact, this, [] { AudioManager::TryPlay("lightning_strike"); });
    _introSequence.InsertCallback(impact + VersusPopDelaySeconds, this, [&versus] {
        versus.SetActive(true);
        versus.SetLocalScale(0.001f);
        Tween::Scale(versus, 1.f, VersusPopDuration).Ease(Ease::OutBack);
    });
}

int MatchIntroViewBase::FillColumn(const std::vector<IntroEntry>& entries, const std::vector<Handle<Node>>& slots) {
    int shown = 0;
    for (const IntroEntry& entry : entries) {
        if (shown >= std::ssize(slots)) {
            break;
        }
        Node& slot = *slots[static_cast<std::size_t>(shown++)];
        const Ref<MatchIntroCard> card = MatchIntroCard::Build(slot, entry.IsLocal);
        card->SetName(entry.Name);
        if (!entry.SkinId.empty()) {
            card->SetSkin(entry.SkinId, entry.OutfitId);
        }
        _cards.emplace_back(card);
    }
    return shown;
}

void MatchIntroViewBase::Retire() {
    if (std::exchange(_retired, true)) {
        return;
    }
    _introSequence.Kill();
    Tween retire = Tween::Sequence().Target(_parts.Content->Owner());
    PlayCardsOut(retire);
    Node& versus = *_parts.Versus;
    retire.Insert(0.f, Tween::Scale(versus, RetireVersusScale, RetireSeconds));
    retire.AppendCallback(this, [&versus] { versus.SetActive(false); });
    _introSequence = retire;
}

void MatchIntroViewBase::FadeOut() {
    if (std::exchange(_fadingOut, true)) {
        return;
    }
    _introSequence.Kill();
    OnHide();
    if (_parts.Minimap) {
        _parts.Minimap->SetActive(true);
    }
    _fade.Kill();
    _fade = Tween::Fade(*_parts.Content, 0.f, FadeOutSeconds).OnComplete(this, [this] {
        _parts.Content->Owner().SetActive(false);
        _parts.Content->SetAlpha(1.f);
        ClearCards();
        _shown = false;
    });
}

void MatchIntroViewBase::HideNow() {
    _introSequence.Kill();
    _fade.Kill();
    _parts.Content->Owner().SetActive(false);
    if (_parts.Minimap) {
        _parts.Minimap->SetActive(true);
    }
    ClearCards();
    _shown = false;
    _fadingOut = false;
}

void MatchIntroViewBase::ClearCards() {
    for (const Handle<MatchIntroCard>& card : _cards) {
        if (card) {
            Destroy(card->Owner());
        }
    }
    _cards.clear();
}

// Team battle

bool MatchIntroView::ShouldShow(const Frame& frame) const {
    return frame.Config().IsTeamBattle();
}

void MatchIntroView::SortColumn(std::vector<IntroEntry>& column) {
    std::ranges::stable_sort(column, {}, &IntroEntry::SlotIndex);
    if (const auto local = std::ranges::find_if(column, &IntroEntry::IsLocal); local != column.end()) {
        std::rotate(local, local + 1, column.end());
    }
}

void MatchIntroView::CollectEntries(const Frame& frame, std::vector<IntroEntry>& left,
                                    std::vector<IntroEntry>& right) const {
    for (int index = 0; index < Simulation::Input::MaxCount; ++index) {
        const PlayerSlot slot{index};
        const RuntimePlayer* human = frame.PlayerData(slot);
        if (!human) {
            continue;
        }
        IntroEntry entry = frame.Context().IsLocalPlayer(slot)
                               ? LocalEntry(frame)
                               : IntroEntry{human->PlayerNickname, human->SkinId, human->OutfitId, false, 0};
        entry.SlotIndex = human->TeamSlotIndex;
        (human->TeamId != 0 ? right : left).push_back(std::move(entry));
    }
    for (const BotInfo& bot : frame.Config().Bots) {
        (bot.TeamId != 0 ? right : left)
            .push_back({bot.PlayerNickname, bot.SkinId, bot.OutfitId, false, bot.TeamSlotIndex});
    }
    SortColumn(left);
    SortColumn(right);
}

float MatchIntroView::PlayCardsIn(Tween& sequence, int leftCount, int rightCount) {
    float end = 0.f;
    const auto slide = [&](const std::vector<Handle<Node>>& slots, int count, float side) {
        for (int index = 0; index < count; ++index) {
            Node& slot = *slots[static_cast<std::size_t>(index)];
            const Vector3 home = slot.LocalPosition();
            slot.SetLocalPosition(home + Vector3(side * CardSlideDistance, 0.f, 0.f));
            const float start = static_cast<float>(index) * CardStagger;
            sequence.Insert(start,
                            Tween::To(
                                &slot, [&slot] { return slot.LocalPosition(); },
                                [&slot](Vector3 value) { slot.SetLocalPosition(value); }, home, CardSlideDuration)
                                .Ease(Ease::OutCubic));
            end = std::max(end, start + CardSlideDuration);
        }
    };
    slide(GetParts().LeftSlots, leftCount, -1.f);
    slide(GetParts().RightSlots, rightCount, 1.f);
    return end;
}

void MatchIntroView::PlayCardsOut(Tween& retire) {
    const auto slide = [&](const std::vector<Handle<Node>>& slots, int count, float side) {
        for (int index = 0; index < count; ++index) {
            Node& slot = *slots[static_cast<std::size_t>(index)];
            const Vector3 home = slot.LocalPosition();
            retire.Insert(0.f, Tween::To(
                                   &slot, [&slot] { return slot.LocalPosition(); },
                                   [&slot](Vector3 value) { slot.SetLocalPosition(value); },
                                   home + Vector3(side * CardSlideDistance, 0.f, 0.f), RetireSeconds)
                                   .Ease(Ease::InCubic));
            retire.AppendCallback(this, [&slot, home] { slot.SetLocalPosition(home); });
        }
    };
    slide(GetParts().LeftSlots, LeftShown(), -1.f);
    slide(GetParts().RightSlots, RightShown(), 1.f);
}

// Free-for-all

bool PaintBrawlMatchIntroView::ShouldShow(const Frame& frame) const {
    return !frame.Config().IsTeamBattle();
}

void PaintBrawlMatchIntroView::Distribute(std::vector<IntroEntry> others, std::size_t slotsPerColumn,
                                          std::vector<IntroEntry>& left, std::vector<IntroEntry>& right) {
    for (std::size_t index = 0; index < others.size(); ++index) {
        const bool leftFree = left.size() < slotsPerColumn;
        const bool rightFree = right.size() < slotsPerColumn;
        if (leftFree && (index % 2 == 0 || !rightFree)) {
            left.push_back(std::move(others[index]));
        } else if (rightFree) {
            right.push_back(std::move(others[index]));
        }
    }
}

void PaintBrawlMatchIntroView::CollectEntries(const Frame& frame, std::vector<IntroEntry>& left,
                                              std::vector<IntroEntry>& right) const {
    left.push_back(LocalEntry(frame));
    std::vector<IntroEntry> others;
    for (int index = 0; index < Simulation::Input::MaxCount; ++index) {
        const PlayerSlot slot{index};
        const RuntimePlayer* human = frame.PlayerData(slot);
        if (human && !frame.Context().IsLocalPlayer(slot)) {
            others.push_back({human->PlayerNickname, human->SkinId, human->OutfitId, false, 0});
        }
    }
    for (const BotInfo& bot : frame.Config().Bots) {
        others.push_back({bot.PlayerNickname, bot.SkinId, bot.OutfitId, false, 0});
    }
    Distribute(std::move(others), GetParts().LeftSlots.size(), left, right);
}

float PaintBrawlMatchIntroView::PlayCardsIn(Tween& sequence, int leftCount, int rightCount) {
    float end = 0.f;
    const auto pop = [&](const std::vector<Handle<Node>>& slots, int count, float offset) {
        for (int index = 0; index < count; ++index) {
            Node& slot = *slots[static_cast<std::size_t>(index)];
            slot.SetLocalScale(CardStartScale);
            const float start = offset + static_cast<float>(index) * 2.f * CardStagger;
            sequence.Insert(start, Tween::Scale(slot, CardEndScale, CardPopDuration).Ease(Ease::OutBack));
            end = std::max(end, start + CardPopDuration);
        }
    };
    pop(GetParts().LeftSlots, leftCount, 0.f);
    pop(GetParts().RightSlots, rightCount, CardStagger);
    return end;
}

void PaintBrawlMatchIntroView::PlayCardsOut(Tween& retire) {
    const auto shrink = [&](const std::vector<Handle<Node>>& slots, int count) {
        for (int index = 0; index < count; ++index) {
            retire.Insert(0.f, Tween::Scale(*slots[static_cast<std::size_t>(index)], CardStartScale, RetireSeconds));
        }
    };
    shrink(GetParts().LeftSlots, LeftShown());
    shrink(GetParts().RightSlots, RightShown());
}

} // namespace Corvel::Online
