/*
 * Runs the character selection screen: it builds the list of cells, feeds them to a recycling
 * scroller and answers taps, upgrades, sorting and scrolling. Opening leads to FillContent, which
 * takes the current sorter's cells, appends the classic skins, puts the chapter section on top and
 * picks a cell to jump to. The scroller then asks for sizes and views by index. Events from
 * elsewhere mostly raise flags, which the next opening or fill uses up. _cellModels may point into
 * the sorter, so replacing the sorter and refilling belong together.
 */
#include "characters/selection/CharacterSelectionScreenView.h"

#include "appservices/audio/AudioManager.h"
#include "characters/CharactersManager.h"
#include "characters/CharactersUtils.h"
#include "characters/screens/CharacterInfosScreenView.h"
#include "characters/selection/CharacterSelectionCardView.h"
#include "characters/selection/CharacterSelectionHeaderView.h"
#include "characters/selection/CharacterSelectionRowView.h"
#include "characters/selection/CharacterSelectionSliderView.h"
#include "characters/selection/CharacterSelectionSortingView.h"
#include "characters/selection/CharacterSelectionStateModel.h"
#include "characters/shop/CharactersShopScreenView.h"
#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "core/signals/EventBus.h"
#include "core/storage/PreferencesSaver.h"
#include "economy/CurrenciesController.h"
#include "economy/header/HeaderView.h"
#include "engine/async/Waits.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/controls/Slider.h"
#include "engine/data/Enum.h"
#include "engine/data/Preferences.h"
#include "engine/math/Scalar.h"
#include "engine/runtime/Time.h"
#include "engine/tween/Tween.h"
#include "meta/chapters/ChaptersController.h"
#include "meta/chapters/ChaptersV1Config.h"
#include "meta/missions/FirstWeekController.h"
#include "meta/offers/NotEnoughPopUpController.h"
#include "online/lobby/PartyScreenView.h"
#include "sdk/ads/QuorvinTallixWrapper.h"
#include "sdk/analytics/TrackingHelper.h"
#include "skins/SkinController.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/framework/UIController.h"
#include "ui/navbar/NavBarController.h"
#include "ui/navbar/NavBarScreens.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Corvel {

namespace {

constexpr float ScrollBarShowSeconds = 0.15f;
constexpr float ScrollBarHideSeconds = 0.2f;
constexpr float SortingSettleSeconds = 0.2f;
constexpr float HeaderShowSeconds = 0.2f;

// The tolerance grows with the larger value: near 1 it is about 0.000001. The tiny second term
// keeps it above zero when both are 0, as the strict comparison would otherwise call two equal
// zeros different.
bool ApproximatelyEqual(float a, float b) {
    const float tolerance =
        std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 8.f * std::numeric_limits<float>::denorm_min());
    return std::abs(a - b) < tolerance;
}

/// Screens from which coming back keeps the grid where it was.
bool KeepsScrollPosition(const UIScreenView& screen) {
    // Opening a screen outside this list makes OnAnyScreenOpened ask for a jump to the selected
    // character.
    static const std::array<UIViewId, 8> kept{
        UIViewId::Of<CharactersShopScreenView>(), UIViewId::Of<MissionsScreenView>(),
        UIViewId::Of<MissionsV2ScreenView>(),     UIViewId::Of<HomeScreenView>(),
        UIViewId::Of<WorldScreenView>(),          UIViewId::Of<CharacterSelectionScreenView>(),
        UIViewId::Of<CharacterInfosScreenView>(), UIViewId::Of<PartyScreenView>(),
    };
    return std::ranges::find(kept, screen.Type()) != kept.end();
}

} // namespace

CharacterSelectionSortingTypes CharacterSelectionScreenView::SortingType() {
    // The choice is saved as the enum's number, so reordering the enum would change what stored
    // choices mean. With nothing stored the number is 0.
    return static_cast<CharacterSelectionSortingTypes>(Preferences::GetInt(SortingTypeKey, 0));
}

void CharacterSelectionScreenView::SetSortingType(CharacterSelectionSortingTypes sorting) {
    Preferences::SetInt(SortingTypeKey, static_cast<int>(sorting));
    // Saved at once, so the choice does not wait for some later save.
    PreferencesSaver::Save();
}

std::unique_ptr<AbstractCharacterSelectionSorter>
CharacterSelectionScreenView::SorterFromSortingAlg(CharacterSelectionSortingTypes sorting) {
    switch (sorting) {
    case CharacterSelectionSortingTypes::Rarity:
        return std::make_unique<CharacterSelectionRaritySorter>();
    case CharacterSelectionSortingTypes::Class:
        return std::make_unique<CharacterSelectionClassSorter>();
    case CharacterSelectionSortingTypes::Upgradeability:
        return std::make_unique<CharacterSelectionUpgradeabilitySorter>();
    case CharacterSelectionSortingTypes::Level:
        return std::make_unique<CharacterSelectionLevelSorter>();
    case CharacterSelectionSortingTypes::Legacy:
        // Legacy has no main sorter: classic skins are added to any sorting by _legacySorter, so
        // asking for one throws.
        break;
    }
    throw std::out_of_range("sorting: " + std::to_string(static_cast<int>(sorting)));
}

// Leaves the screen on its own list, so a FillContent has to follow before the new order can show.
// Assigning the new sorter frees the old one together with its cells, which is why the pointer is
// moved first.
void CharacterSelectionScreenView::UpdateSorter(CharacterSelectionSortingTypes sorting) {
    // The cells were the old sorter's until the next fill.
    _cellModels = &_ownCells;
    CurrentSorter = SorterFromSortingAlg(sorting);
}

void CharacterSelectionScreenView::SetIsScrolling() {
    // Restarts the wait before the scroll bar hides. It does not show a hidden bar.
    _lastScrollingTime = Time::Now();
}

// Runs once, on the first opening. Each subscription made here has its counterpart in OnDispose,
// so the two lists must be changed together.
void CharacterSelectionScreenView::Initialize() {
    _isInitialized = true;
    _stateModelRef = MakeRef<CharacterSelectionStateModel>();
    _stateModel = _stateModelRef;
    _scroller->SetSource(*this, *this);
    // Pressing the list and dragging it both report a drag to the cards through the shared state
    // model, as the slider and the sorting button do further down.
    _scrollView->PointerDown.Subscribe(_stateModel.Get(), &CharacterSelectionStateModel::FireDragged);
    _scrollRect->DragBegan.Subscribe(_stateModel.Get(), &CharacterSelectionStateModel::FireDragged);
    _slider->ValueChanged.Subscribe(this, &CharacterSelectionScreenView::OnSliderValueChanged);
    _sliderView->Click.Subscribe(this, &CharacterSelectionScreenView::OnSliderClicked);
    _sortingView->SortingTypeSelected.Subscribe(this, &CharacterSelectionScreenView::OnSortingSelected);
    _sortingButton->Click.Subscribe(this, &CharacterSelectionScreenView::OnSortingClicked);
    _stateModel->CharacterSelected.Subscribe(this, &CharacterSelectionScreenView::OnCharacterSelected);
    _stateModel->UpgradeClicked.Subscribe(this, &CharacterSelectionScreenView::OnCharacterUpgradeClicked);
    UiController->ScreenOpened.Subscribe(this, &CharacterSelectionScreenView::OnAnyScreenOpened);
    ServiceController::Get<SkinController>()->OnSkinUnlocked.Subscribe(this,
                                                                       &CharacterSelectionScreenView::OnSkinUnlocked);
    EventBus::CharacterSelected.Subscribe(this, &CharacterSelectionScreenView::OnGlobalCharacterSelected);
    EventBus::CharacterPowersDiscovered.Subscribe(this, &CharacterSelectionScreenView::OnCharacterPowerDiscovered);
    EventBus::CharacterCardCountChanged.Subscribe(this, &CharacterSelectionScreenView::OnCharacterCardCountChanged);
    EventBus::CharacterOutfitSelected.Subscribe(this, &CharacterSelectionScreenView::OnCharacterOutfitSelected);
    EventBus::ChapterFtaReached.Subscribe(this, &CharacterSelectionScreenView::OnChaptersUnlocked);
    // FillContent uses CurrentSorter without a test, so the sorter is made before Open goes on.
    UpdateSorter(SortingType());
}

void CharacterSelectionScreenView::OnOpen() {
    try {
        // A cancellation is caught first and passed on to the caller. Other standard exceptions
        // are logged, so a failed opening does not spread.
        Open();
    } catch (const OperationCancelled&) {
        throw;
    } catch (const std::exception& exception) {
        VandorLogger::LogException(exception, LogCategory::UI, this);
    }
}

void CharacterSelectionScreenView::Open() {
    if (!_isInitialized) {
        Initialize();
    }
    const Handle<NavBarController> navBar = ServiceController::TryGet<NavBarController>();
    if (navBar && FirstWeekController::Ongoing()) {
        navBar->SetNotificationActive<CharacterSelectionScreenView>(false);
    }
    const Handle<CharactersManager> characters = ServiceController::Get<CharactersManager>();
    // Sorting works on the characters with powers, so its button is hidden while those cannot be
    // shown.
    _sortingButtonContainer->SetActive(characters->CanShowPowers());
    SetScrollBarEnabled(false, true);
    if (navBar) {
        navBar->SetGlowColor(BottomFadeColor, /*instant=*/false);
    }
    _sortingView->SetEnabled(false, true);
    _sortingView->SetSelected(SortingType(), true);
    if (const auto header = ServiceController::TryGet<HeaderView>()) {
        header->Show(/*showPlus=*/true, /*instantly=*/false, /*fade=*/false, HeaderShowSeconds, /*opaqueBkg=*/false);
    }
    _lastShineTime = ShineInterval;
    // Three ways to fill: the first opening loads from the top, a dirty list is rebuilt at its
    // present position, and otherwise the visible cells are refreshed in place.
    if (_firstTimeOpen) {
        // Raised before the reload, because GetCellView hands it to the rows while they are being
        // made.
        _deferInitialPreviewSpriteLoad = true;
        FillContent(false, false);
        // The first fill already contains the changes that raised the flag, so the next opening
        // need not rebuild for them.
        _dirtyScroll = false;
        ReloadAt(0.f);
        _firstTimeOpen = false;
        ClearInitialDeferAsync().Forget();
    } else if (_dirtyScroll) {
        FillContent(false, false);
        _dirtyScroll = false;
        // The position is read after the fill and before the reload, so the list stays where it
        // was unless the fill chose a cell to jump to.
        ReloadAt(_scroller->NormalizedScrollPosition());
    } else {
        FillContent(false, true);
    }
    // The fill may have moved the list a long way. Starting the speed afresh keeps that move from
    // being taken for fast scrolling.
    ScrollHelper::ResetSpeed(_scrollSpeedState, _scroller->ScrollPosition());
}

Task<> CharacterSelectionScreenView::ClearInitialDeferAsync() {
    // One frame is enough for the first rows to have read the flag. Rows made later load their
    // sprites without delay.
    co_await Wait::NextFrame(LifetimeToken());
    _deferInitialPreviewSpriteLoad = false;
}

void CharacterSelectionScreenView::OnClose() {
    const Handle<CharactersManager> characters = ServiceController::TryGet<CharactersManager>();
    if (!characters) {
        return;
    }
    for (const Handle<CharacterModel>& character : characters->GetAllCharacters()) {
        // Owned characters lose their new mark once the screen has been seen. Those not owned keep
        // theirs.
        if (character && character->InternalLevel() > 0.f) {
            character->SetIsNew(false);
        }
    }
    if (const auto navBar = ServiceController::TryGet<NavBarController>()) {
        // Comes after the loop, so the bar's notification is worked out from the cleared marks.
        navBar->RefreshCharacterScreenNotification();
    }
}

// Rebuilds the whole cell list and settles where to scroll. Visible cells still hold pointers into
// the old list afterwards, so the caller must reload, or pass refresh to have it done here. A jump
// target takes precedence over resetToTop.
void CharacterSelectionScreenView::FillContent(bool resetToTop, bool refresh) {
    _jumpTarget.reset();
    _cellModels = &_ownCells;
    _cellModels->clear();
    // These models belong to the chapter rows of the previous fill. They go together with the
    // cells that showed them.
    _chapterModels.clear();
    const Handle<CharactersManager> characters = ServiceController::Get<CharactersManager>();
    if (characters->CanShowPowers()) {
        CurrentSorter->SetCharacters(characters->GetAllCharacters());
        CurrentSorter->Sort();
        // The sorter's own list, so that its characters, given to the info screen, hold the sections added here.
        _cellModels = &CurrentSorter->OutputCells();
        // The sections are added before the search below, so the index it finds already counts the
        // chapter rows at the top.
        AddLegacySkins();
        AddChaptersSkins();
        _scrollRect->StopMovement();

        std::optional<int> target;
        // Gives the index of the first matching cell, or nothing. The index is what the scroller
        // needs, and unlike a pointer it outlives changes to the vector's storage.
        const auto findCell = [this](auto&& predicate) -> std::optional<int> {
            const auto found = std::ranges::find_if(*_cellModels, predicate);
            return found == _cellModels->end() ? std::nullopt
                                               : std::optional<int>(static_cast<int>(found - _cellModels->begin()));
        };
        const auto holdsSelected = [this](const CharacterSelectionCellModel& cell) {
            return SelectedCharacterPredicate(cell);
        };
        // Coming back from the info screen, the character last focused there wins, then the
        // classic skin focused there, then the selected character. Without that screen the list
        // moves only if a focus was asked for, and the request is used up here.
        if (!_wasInfoScreenOpened) {
            if (std::exchange(_focusOnSelectedCharacter, false)) {
                target = findCell(holdsSelected);
            }
        } else {
            _wasInfoScreenOpened = false;
            target = findCell([this](const CharacterSelectionCellModel& cell) {
                return std::ranges::any_of(cell.Characters, [this](const Handle<CharacterModel>& character) {
                    return character && character == _infoScreenFocussedCharacter;
                });
            });
            // Skins are compared instead of models, because the chapter rows get new
            // CharacterModel objects in each fill and the old handle would not match them.
            if (!target && _infoScreenFocussedLegacySkin) {
                target = findCell([this](const CharacterSelectionCellModel& cell) {
                    return std::ranges::any_of(cell.Characters, [this](const Handle<CharacterModel>& character) {
                        return character && character->ViewConfig().Skin == _infoScreenFocussedLegacySkin;
                    });
                });
            }
            if (!target) {
                target = findCell(holdsSelected);
            }
        }
        // Kept as well as used at once: a reload after this fill moves the list, and ReloadAt then
        // repeats the jump.
        _jumpTarget = target;
        if (target) {
            _scroller->JumpTo(*target, 0.5f, 0.5f);
        } else if (resetToTop) {
            _scroller->SetScrollPosition(0.f);
        }
        // Done after the sections are added, so that their cells may animate too. The rows and
        // headers check this flag together with IsAppearPlayed.
        for (CharacterSelectionCellModel& cell : *_cellModels) {
            cell.IsAnimationAllowed = true;
        }
    } else {
        // Without powers the grid holds just the classic and chapter sections, and there is no
        // jump to a character.
        AddLegacySkins();
        AddChaptersSkins();
        if (resetToTop) {
            _scrollRect->StopMovement();
            _scroller->SetScrollPosition(0.f);
        }
    }
    if (refresh) {
        RefreshOrReload();
    }
}

// A cell matches if it holds the selected character itself or, when a classic skin is worn, a
// character showing that skin. The skin test is guarded by legacySelected, so that characters
// without a skin do not match the null legacySkin.
bool CharacterSelectionScreenView::SelectedCharacterPredicate(const CharacterSelectionCellModel& cell) {
    const Handle<CharactersManager> characters = ServiceController::Get<CharactersManager>();
    const Handle<CharacterModel> selected = characters->GetSelectedCharacter();
    const bool legacySelected = characters->IsLegacyCharacterSelected();
    const Handle<SkinModel> legacySkin = legacySelected ? characters->GetLegacySkin() : nullptr;
    return std::ranges::any_of(cell.Characters, [&](const Handle<CharacterModel>& character) {
        return character && (character == selected || (legacySelected && character->ViewConfig().Skin == legacySkin));
    });
}

void CharacterSelectionScreenView::AddLegacySkins() {
    _legacySorter.Sort();
    const std::vector<CharacterSelectionCellModel>& legacy = _legacySorter.OutputCells();
    // A header with no rows under it is left out.
    if (legacy.size() > 1) {
        // The cells are copied, so flags such as IsAppearPlayed change in this list and not in the
        // legacy sorter's.
        _cellModels->insert(_cellModels->end(), legacy.begin(), legacy.end());
    }
}

// Puts the chapter's skins at the top in the configured order. With seven skins the rows take 3, 3
// and 1 and go to indices 0, 1 and 2. The header then goes in at 0 and pushes them to 1, 2 and 3.
void CharacterSelectionScreenView::AddChaptersSkins() {
    if (!ChaptersController::Unlocked()) {
        return;
    }
    const ChaptersV1Config& config = ChaptersController::Config();
    const Handle<SkinController> skins = ServiceController::Get<SkinController>();
    int unlocked = 0;
    int top = 0;
    CharacterSelectionCellModel row;
    const auto insertRow = [this, &row, &top] {
        // The exchange leaves an empty row behind for the next three skins. The growing top index
        // keeps the rows in order ahead of the sorter's cells.
        _cellModels->insert(_cellModels->begin() + top, std::exchange(row, {}));
        ++top;
    };
    for (const std::string& id : config.FamilySkinsOrder) {
        const Handle<SkinModel> skin = skins->GetSkinById(id);
        // _chapterModels keeps the models for as long as the cells need them. An id without a skin
        // still takes a place in the row, but does not count as unlocked.
        _chapterModels.push_back(MakeRef<CharacterModel>(skin));
        row.Characters.push_back(_chapterModels.back());
        if (skin && !skin->IsLocked()) {
            ++unlocked;
        }
        if (static_cast<int>(row.Characters.size()) == CharacterSelectionRowView::CellsPerRow) {
            insertRow();
        }
    }
    // The last row may be short. The row view leaves its remaining cards without a character.
    if (!row.Characters.empty()) {
        insertRow();
    }
    CharacterSelectionCellModel header;
    header.IsHeader = true;
    // The Legacy sorting makes the header show its count, and FromChapter1 gives it the chapter's
    // title and background.
    header.SortingType = CharacterSelectionSortingTypes::Legacy;
    header.FromChapter1 = true;
    header.HeaderUnlockedCount = unlocked;
    header.HeaderTotalCount = static_cast<int>(config.FamilySkinsOrder.size());
    _cellModels->insert(_cellModels->begin(), header);
}

// Taking the target with an exchange makes the jump happen for one reload, so later reloads leave
// the list where they put it.
void CharacterSelectionScreenView::ReloadAt(float normalizedPosition) {
    _scroller->Reload(normalizedPosition);
    // A reload measures the cells anew and moves the list, so the fill's jump is made again.
    if (const std::optional<int> target = std::exchange(_jumpTarget, std::nullopt)) {
        _scroller->JumpTo(*target, 0.5f, 0.5f);
    }
}

void CharacterSelectionScreenView::RefreshOrReload() {
    // With cells on screen, or with nothing to show, the list is not reloaded and keeps its scroll
    // position. A list that has data but no visible cells yet is loaded from the top.
    if (_cellModels->empty() || _scroller->VisibleCount() > 0) {
        for (int index = 0; index < _scroller->VisibleCount(); ++index) {
            // Visible cells are numbered from the first visible index: with first index 4 and a
            // count of 5 this visits 4 to 8.
            Component* cell = _scroller->CellAt(_scroller->FirstVisibleIndex() + index);
            if (auto* row = dynamic_cast<CharacterSelectionRowView*>(cell)) {
                row->RefreshCellView();
            } else if (auto* header = dynamic_cast<CharacterSelectionHeaderView*>(cell)) {
                // A header holds a plain pointer to its cell, which the new fill has replaced, so
                // it is looked up again. A row does the same for itself through its getter. An
                // index past the end of a shorter list gives null, and the header is then left as
                // it was.
                header->CellModel = GetRowModel(_scroller->FirstVisibleIndex() + index);
                if (header->CellModel) {
                    header->UpdateView();
                }
            }
        }
        return;
    }
    _scroller->Reload(0.f);
}

int CharacterSelectionScreenView::GetNumberOfCells(RecyclingList& /*list*/) {
    return static_cast<int>(_cellModels->size());
}

// Gives 150 for a header, 470 for a row with an owned character and 370 for other rows. Ownership
// can change a row's height, and a refresh in place does not measure again, so such changes need a
// reload.
float CharacterSelectionScreenView::GetCellViewSize(RecyclingList& /*list*/, int dataIndex) {
    const CharacterSelectionCellModel& cell = (*_cellModels)[static_cast<std::size_t>(dataIndex)];
    if (cell.IsHeader) {
        return CharacterSelectionHeaderView::HeaderHeight;
    }
    return IsFullHeight(cell) ? CharacterSelectionRowView::DefaultHeight : CharacterSelectionRowView::MinimalRowHeight;
}

Component& CharacterSelectionScreenView::GetCellView(RecyclingList& list, int dataIndex) {
    CharacterSelectionCellModel& cell = (*_cellModels)[static_cast<std::size_t>(dataIndex)];
    if (cell.IsHeader) {
        auto& header = list.TakeCell<CharacterSelectionHeaderView>();
        // Set before UpdateView, which dereferences it.
        header.CellModel = &cell;
        header.UpdateView();
        header.Owner().SetName("Header " + std::to_string(dataIndex));
        return header;
    }
    auto& row = list.TakeCell<CharacterSelectionRowView>();
    row.CellModel = &cell;
    row.Owner().SetName("Row " + std::to_string(dataIndex));
    // Must come before SetupView, which passes the state model on to the cards.
    row.StateModel = _stateModel;
    // The row gets a getter by index instead of a pointer, so it can find its cell again after a
    // refill. While the list moves fast the cards are told to appear at once, without animation.
    row.SetupView(
        _scrollRect, dataIndex, [this](int index) { return GetRowModel(index); }, ShouldDeferScrollHeavyUiWork(),
        _deferInitialPreviewSpriteLoad);
    return row;
}

CharacterSelectionCellModel* CharacterSelectionScreenView::GetRowModel(int index) {
    // A row may ask for an index that a shorter list no longer has, and gets null instead of a
    // read past the end.
    if (index < 0 || index >= static_cast<int>(_cellModels->size())) {
        return nullptr;
    }
    return &(*_cellModels)[static_cast<std::size_t>(index)];
}

bool CharacterSelectionScreenView::ShouldDeferScrollHeavyUiWork() const {
    return ScrollHelper::IsSpeedAtOrAboveThreshold(*_scroller, _scrollSpeedState, DeferScrollHeavyUiWorkSpeedThreshold);
}

void CharacterSelectionScreenView::OnUpdate() {
    // Hidden content needs no upkeep, and before Initialize the state model used below does not
    // exist.
    if (!Content().ActiveInHierarchy() || !_isInitialized) {
        return;
    }
    ScrollHelper::SampleSpeed(_scrollSpeedState, *_scroller);
    // The slider is 1 at the top of the list and 0 at the end: a scroll position of 0.25 puts it
    // at 0.75.
    const float position = 1.f - _scroller->NormalizedScrollPosition();
    if (!ApproximatelyEqual(position, _lastSliderValue)) {
        _lastSliderValue = position;
        // Set without notifying, or OnSliderValueChanged would scroll the list in answer to its
        // own movement.
        _slider->SetValueWithoutNotify(position);
    }
    const float now = Time::Now();
    // Slow drift at or below a speed of 1 counts as rest, so the bar can hide before the list has
    // come to a full stop.
    const bool scrolling = std::abs(_scroller->LinearVelocity()) > 1.f || _scrollRect->IsDragging();
    if (scrolling || _sliderView->IsHolding()) {
        _lastScrollingTime = now;
        // The time is renewed each frame while the list moves or the slider is held, so
        // ScrollBarHideDelay counts from the end of the movement.
        SetScrollBarEnabled(true, false);
    } else if (now - _lastScrollingTime >= ScrollBarHideDelay) {
        SetScrollBarEnabled(false, false);
    }
    if (now - _lastShineTime >= ShineInterval) {
        _stateModel->FirePlayShine(ShineDelayFactor);
        _lastShineTime = now;
    }
}

void CharacterSelectionScreenView::SetScrollBarEnabled(bool isEnabled, bool instantly) {
    // Asking for the present state does nothing, so OnUpdate can call this each frame without
    // restarting the fade.
    if (_isScrollBarVisible == isEnabled) {
        return;
    }
    _isScrollBarVisible = isEnabled;
    // A fade still running would go on changing the alpha against the new one, so it is stopped
    // first, for the instant change too.
    Tween::KillAll(*_sliderHandle);
    const float alpha = isEnabled ? 1.f : 0.f;
    if (instantly) {
        _sliderHandle->SetAlpha(alpha);
        return;
    }
    Tween::Fade(*_sliderHandle, alpha, isEnabled ? ScrollBarShowSeconds : ScrollBarHideSeconds).Target(*_sliderHandle);
}

void CharacterSelectionScreenView::OnSliderValueChanged(float value) {
    // Remembered so that OnUpdate finds the slider already in step and does not set it again.
    _lastSliderValue = value;
    // The slider rises upward, the list's position grows downward.
    const float position = _scroller->ScrollSize() * (1.f - value);
    // The speed is sampled from the target before the list moves, so cells taken during the move
    // can already see that it is fast.
    ScrollHelper::SampleSpeed(_scrollSpeedState, position);
    _scroller->SetScrollPosition(position);
    _lastScrollingTime = Time::Now();
    SetScrollBarEnabled(true, false);
}

void CharacterSelectionScreenView::OnSliderClicked() {
    _stateModel->FireDragged();
}

void CharacterSelectionScreenView::OnSortingClicked() {
    AudioManager::TryPlay("PopoverOpen");
    _sortingView->SetEnabled(true, false);
    _stateModel->FireDragged();
}

void CharacterSelectionScreenView::OnSortingSelected(CharacterSelectionSortingTypes sorting) {
    ApplySortingAsync(sorting).Forget();
}

// Saves the choice, swaps the sorter and refills from the top, then keeps input blocked for a
// short moment while the new list settles.
Task<> CharacterSelectionScreenView::ApplySortingAsync(CharacterSelectionSortingTypes sorting) {
    // Declared before the guard below, so it is destroyed after it: the panel is told to close
    // first, then the input is released.
    UILease lease = UiController->AcquireRaycastLease(RaycastBlockSource::CharacterSorting);
    const CancellationToken token = LifetimeToken();
    // However the wait ends, the panel closes and the input comes back.
    struct Finally {
        Handle<CharacterSelectionSortingView> panel;
        ~Finally() {
            if (panel) {
                panel->SetEnabled(false, false);
            }
        }
    } finally{_sortingView};
    SetSortingType(sorting);
    // The order matters: this drops the old sorter's cells and FillContent fills the list from the
    // new one.
    UpdateSorter(sorting);
    FillContent(true, false);
    // Reloads directly and not through ReloadAt, so the new order starts at the top even if the
    // fill found a cell to jump to.
    _scroller->Reload(0.f);
    SetScrollBarEnabled(false, true);
    // Reads the choice back from the preferences, so it has to follow SetSortingType.
    TrackingHelper::TrackCharacterScreenSortingChanged(Enum::Name(SortingType()));
    co_await Wait::UnscaledSeconds(SortingSettleSeconds, token);
}

void CharacterSelectionScreenView::OnCharacterSelected(Handle<CharacterSelectionCardView> card) {
    const Handle<CharacterModel> character = card ? card->Character : nullptr;
    if (!character) {
        return;
    }
    // Opening a character counts as having seen it, so its new mark goes before the kind of skin
    // is looked at.
    character->SetIsNew(false);
    const Handle<SkinModel>& skin = character->ViewConfig().Skin;
    // Skins that belong to a character with powers open that character's page. Others open as
    // classic skins, without a character.
    if (skin && skin->IsCharacterPowerSkin()) {
        OpenInfoScreenForCharacter(character, false);
        return;
    }
    OpenInfoScreenForSkin(skin);
}

void CharacterSelectionScreenView::OpenInfoScreenForCharacter(const Handle<CharacterModel>& character,
                                                              bool autoPlayEvolution) {
    CharacterInfosScreenData data;
    data.Character = character;
    data.AutoPlayEvolution = autoPlayEvolution;
    data.SortedCharacters = CurrentSorter ? CurrentSorter->OutputCharacters() : CharacterList{};
    // The info screen calls this back while the player moves through its characters. WhileAlive
    // ties the callback to this view, as the other screen could outlast it.
    data.FocusedCharacterChanged = WhileAlive(this, [this](Handle<CharacterModel> focused, Handle<SkinModel> skin) {
        OnInfoScreenFocussedCharacterChanged(std::move(focused), std::move(skin));
    });
    OpenInfoScreenAsync(std::move(data)).Forget();
}

void CharacterSelectionScreenView::OpenInfoScreenForSkin(const Handle<SkinModel>& skin) {
    CharacterInfosScreenData data;
    data.LegacySkin = skin;
    // The sorted characters are passed for a classic skin as well, so the info screen gets the
    // same list either way.
    data.SortedCharacters = CurrentSorter ? CurrentSorter->OutputCharacters() : CharacterList{};
    data.FocusedCharacterChanged = WhileAlive(this, [this](Handle<CharacterModel> focused, Handle<SkinModel> legacy) {
        OnInfoScreenFocussedCharacterChanged(std::move(focused), std::move(legacy));
    });
    OpenInfoScreenAsync(std::move(data)).Forget();
}

Task<> CharacterSelectionScreenView::OpenInfoScreenAsync(CharacterInfosScreenData data) {
    const Handle<CharacterInfosScreenView> screen =
        co_await UiController->OpenScreen<CharacterInfosScreenView>(OpenToken(), std::move(data));
    // The flag is raised only if the screen really opened. The next fill then returns to what was
    // last focused there.
    if (screen) {
        _wasInfoScreenOpened = true;
    }
}

void CharacterSelectionScreenView::OnInfoScreenFocussedCharacterChanged(Handle<CharacterModel> character,
                                                                        Handle<SkinModel> legacySkin) {
    // Both values are replaced each time, so moving from a classic skin to a character leaves no
    // old skin for FillContent to find.
    _infoScreenFocussedCharacter = std::move(character);
    _infoScreenFocussedLegacySkin = std::move(legacySkin);
}

// Upgrades by one of three ways: after a rewarded video without spending, by paying the cost, or
// not at all, with the pop-up for missing currency. The first two end in CompleteUpgrade.
void CharacterSelectionScreenView::OnCharacterUpgradeClicked(Handle<CharacterSelectionCardView> card) {
    if (!card || !card->Character) {
        return;
    }
    const CurrencyAmount cost = card->CurrencyRequired();
    if (cost.Currency == Currency::None) {
        VandorLogger::LogWarning(
            "[CharacterSelectionScreenView] Ignored character upgrade with no currency requirement.",
            LogCategory::Powers);
        return;
    }
    const Handle<CharacterModel> character = card->Character;
    if (card->RvDeal()) {
        // Asked before the upgrade, so it looks at the next level. CompleteUpgrade runs afterwards
        // and looks at the level reached.
        const Placement placement = CharactersUtils::NextLevelIsEvolutionLevel(*character)
                                        ? Placement::character_evolve
                                        : Placement::character_upgrade;
        ServiceController::Get<QuorvinTallixWrapper>()->ShowRv(
            WhileAlive(this,
                       [this, card](bool success) {
                           // The video ends some time after the tap, so the card and its character
                           // are tested again before use.
                           if (!success || !card || !card->Character) {
                               return;
                           }
                           ServiceController::Get<CharactersManager>()->UpgradeCharacter(card->Character->Id(),
                                                                                         /*spendCurrency=*/false);
                           CompleteUpgrade(card);
                       }),
            placement, card->Owner());
        return;
    }
    if (CurrenciesController::CanSpendCurrency(cost)) {
        ServiceController::Get<CharactersManager>()->UpgradeCharacter(character->Id(), /*spendCurrency=*/true);
        CompleteUpgrade(card);
        return;
    }
    // With a cost of 500 and 320 in hand, the pop-up is told that 180 are missing.
    const auto missing = static_cast<int>(cost.Quantity - CurrenciesController::GetCurrency(cost.Currency));
    ServiceController::Get<NotEnoughPopUpController>()->Show(
        cost.Currency, missing, card->GetPlacement(),
        WhileAlive(_stateModel, [model = _stateModel] { model->FireCurrenciesChanged(); }));
}

// Expects a card with a character whose level has already been raised. Reaching an evolution level
// opens the info screen to play the evolution, and other levels play the upgrade on the card
// itself.
void CharacterSelectionScreenView::CompleteUpgrade(Handle<CharacterSelectionCardView> card) {
    const Handle<CharacterModel> character = card->Character;
    if (CharactersUtils::IsAtEvolutionLevel(*character)) {
        OpenInfoScreenForCharacter(character, true);
    } else {
        card->PlayUpgrade(character->VisibleLevel());
    }
    // Sent in both cases, after the upgrade, so listeners compare their prices with the present
    // balance.
    _stateModel->FireCurrenciesChanged();
}

void CharacterSelectionScreenView::OnAnyScreenOpened(Handle<UIScreenView> screen) {
    if (!screen || !KeepsScrollPosition(*screen)) {
        // Stays raised until a fill uses it, however many screens are opened in between.
        _focusOnSelectedCharacter = true;
    }
}

// Asks for a rebuild on the next opening. While this screen is the current one with no pop-up over
// it, the request is dropped, so the grid is not rebuilt under the player's hands.
void CharacterSelectionScreenView::SetDirty() {
    if (UiController->OpenPopups().empty() && UiController->CurrentScreen() &&
        UiController->CurrentScreen()->Type() == Type()) {
        return;
    }
    _dirtyScroll = true;
}

void CharacterSelectionScreenView::OnSkinUnlocked(Handle<SkinModel> /*skin*/) {
    SetDirty();
}

void CharacterSelectionScreenView::OnGlobalCharacterSelected(Handle<CharacterModel> /*character*/) {
    // The character may have been chosen on another screen, so the next fill can bring it into
    // view.
    _focusOnSelectedCharacter = true;
}

void CharacterSelectionScreenView::OnCharacterPowerDiscovered() {
    SetDirty();
}

void CharacterSelectionScreenView::OnCharacterCardCountChanged(Handle<CharacterModel> character) {
    // Further cards for a character already known do not call for a rebuild. A new one does, as it
    // may belong in another place.
    if (character && character->IsNew()) {
        SetDirty();
    }
}

void CharacterSelectionScreenView::OnCharacterOutfitSelected(Handle<SkinModel> /*skin*/,
                                                             Handle<SkinOutfitData> /*outfit*/) {
    SetDirty();
}

void CharacterSelectionScreenView::OnChaptersUnlocked() {
    // The chapter section is added during a fill, so the list must be built again for it to show.
    SetDirty();
}

void CharacterSelectionScreenView::OnDispose() {
    UIScreenView::OnDispose();
    // A screen that was never opened has subscribed to nothing, and its state model does not
    // exist.
    if (!_isInitialized) {
        return;
    }
    _scrollView->PointerDown.Unsubscribe(_stateModel.Get(), &CharacterSelectionStateModel::FireDragged);
    _scrollRect->DragBegan.Unsubscribe(_stateModel.Get(), &CharacterSelectionStateModel::FireDragged);
    _slider->ValueChanged.Unsubscribe(this, &CharacterSelectionScreenView::OnSliderValueChanged);
    _sliderView->Click.Unsubscribe(this, &CharacterSelectionScreenView::OnSliderClicked);
    _sortingView->SortingTypeSelected.Unsubscribe(this, &CharacterSelectionScreenView::OnSortingSelected);
    _sortingButton->Click.Unsubscribe(this, &CharacterSelectionScreenView::OnSortingClicked);
    _stateModel->CharacterSelected.Unsubscribe(this, &CharacterSelectionScreenView::OnCharacterSelected);
    _stateModel->UpgradeClicked.Unsubscribe(this, &CharacterSelectionScreenView::OnCharacterUpgradeClicked);
    // Services may already be gone while the program shuts down, so they are looked up with TryGet
    // instead of being taken for granted.
    if (const auto ui = ServiceController::TryGet<UIController>()) {
        ui->ScreenOpened.Unsubscribe(this, &CharacterSelectionScreenView::OnAnyScreenOpened);
    }
    if (const auto skins = ServiceController::TryGet<SkinController>()) {
        skins->OnSkinUnlocked.Unsubscribe(this, &CharacterSelectionScreenView::OnSkinUnlocked);
    }
    // The bus is shared by the whole program and does not belong to this screen, so handlers left
    // on it would point at a view that no longer exists.
    EventBus::CharacterSelected.Unsubscribe(this, &CharacterSelectionScreenView::OnGlobalCharacterSelected);
    EventBus::CharacterPowersDiscovered.Unsubscribe(this, &CharacterSelectionScreenView::OnCharacterPowerDiscovered);
    EventBus::CharacterCardCountChanged.Unsubscribe(this, &CharacterSelectionScreenView::OnCharacterCardCountChanged);
    EventBus::CharacterOutfitSelected.Unsubscribe(this, &CharacterSelectionScreenView::OnCharacterOutfitSelected);
    EventBus::ChapterFtaReached.Unsubscribe(this, &CharacterSelectionScreenView::OnChaptersUnlocked);
}

} // namespace Corvel
