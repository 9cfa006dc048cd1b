/*
 * Declares a screen that is both a UI view and the data source of its own recycling list: the list
 * asks it for a count, a size and a view per index. Build creates the node tree, stores handles to
 * the list, slider and sorting controls in the view, and wakes the view last. Cell data is read
 * through one pointer, which starts at a vector the view owns. The sorter in use sits beside that
 * data in a public owning pointer.
 */
#pragma once

#include "characters/screens/sorting/CharacterSelectionSorters.h"
#include "core/async/AsyncWatcher.h"
#include "engine/canvas/controls/RecyclingList.h"
#include "engine/math/Color.h"
#include "ui/framework/UIScreenView.h"
#include "utils/extensions/ScrollHelper.h"

#include <limits>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace Corvel {

class CanvasGroup;
// Declaring this struct is enough even though OpenInfoScreenAsync takes it by value, as a
// parameter type need only be complete where the function is defined or called.
struct CharacterInfosScreenData;
class CharacterSelectionCardView;
class CharacterSelectionScrollView;
class CharacterSelectionSliderView;
class CharacterSelectionSortingView;
class CharacterSelectionStateModel;
class SkinOutfitData;
class Slider;
class UIButtonView;

/// The grid of every hero and classic skin, three to a row under section headers, in the order the player chose.
/// From here a card opens its info screen or upgrades its hero.
class CharacterSelectionScreenView final : public UIScreenView, public IListSource {
public:
    static constexpr std::string_view SortingTypeKey = "CharacterSelectionScreen.SortingType";
    static constexpr float ShineInterval = 3.f;
    static constexpr Vector2 ShineDelayFactor{0.75f, 0.5f};
    static constexpr float DeferScrollHeavyUiWorkSpeedThreshold = 2500.f;
    static constexpr float ScrollBarHideDelay = 1.f;
    static constexpr Color BottomFadeColor = Color::Hex(0x2C86DE);
    /// Room above the grid for the currency header.
    static constexpr float TopInset = 250.f;

    // Wake comes after every scene handle is assigned, so code that runs on waking finds them set.
    // A new scene reference belongs before that call too.
    static Ref<CharacterSelectionScreenView> Build(Node& parent);

    /// The order that the player chose last; kept on this device only.
    static CharacterSelectionSortingTypes SortingType();
    static void SetSortingType(CharacterSelectionSortingTypes sorting);
    /// A new sorter for an order that the player can choose; any other fails.
    static std::unique_ptr<AbstractCharacterSelectionSorter>
    SorterFromSortingAlg(CharacterSelectionSortingTypes sorting);

    void UpdateSorter(CharacterSelectionSortingTypes sorting);
    /// Keeps the scroll bar up for another second.
    void SetIsScrolling();

    // Owned by the view and null until assigned. Assigning a new sorter destroys the old one, so
    // don't keep a raw pointer to it.
    std::unique_ptr<AbstractCharacterSelectionSorter> CurrentSorter;

    // For the list.
    int GetNumberOfCells(RecyclingList& list) override;
    // The three list callbacks must agree on one state of the cells: an index based on a count
    // taken before a refill could lie past the new end.
    float GetCellViewSize(RecyclingList& list, int dataIndex) override;
    Component& GetCellView(RecyclingList& list, int dataIndex) override;

    // Dereferences without a check, so the pointer must never be null. A caller's reference stays
    // with the vector that was current at the call, and refilling that vector can invalidate
    // references to its elements.
    const std::vector<CharacterSelectionCellModel>& Cells() const { return *_cellModels; }
    const Handle<RecyclingList>& Scroller() const { return _scroller; }
    const Handle<CharacterSelectionSortingView>& SortingView() const { return _sortingView; }
    const Handle<CharacterSelectionStateModel>& StateModel() const { return _stateModel; }

    // Handlers.
    void OnCharacterSelected(Handle<CharacterSelectionCardView> card);
    void OnCharacterUpgradeClicked(Handle<CharacterSelectionCardView> card);
    void OnSortingClicked();
    void OnSortingSelected(CharacterSelectionSortingTypes sorting);
    void OnSliderValueChanged(float value);
    void OnSliderClicked();
    void OnAnyScreenOpened(Handle<UIScreenView> screen);
    void OnSkinUnlocked(Handle<SkinModel> skin);
    void OnGlobalCharacterSelected(Handle<CharacterModel> character);
    void OnCharacterPowerDiscovered();
    void OnCharacterCardCountChanged(Handle<CharacterModel> character);
    void OnCharacterOutfitSelected(Handle<SkinModel> skin, Handle<SkinOutfitData> outfit);
    void OnChaptersUnlocked();
    void OnInfoScreenFocussedCharacterChanged(Handle<CharacterModel> character, Handle<SkinModel> legacySkin);

private:
    // Private here, yet still reached by virtual calls through the base, because access is checked
    // against the type used in the call.
    void OnOpen() override;
    void OnClose() override;
    void OnUpdate() override;
    void OnDispose() override;

    void Initialize();
    void Open();
    void FillContent(bool resetToTop, bool refresh);
    void AddLegacySkins();
    void AddChaptersSkins();
    void RefreshOrReload();
    void ReloadAt(float normalizedPosition);
    bool SelectedCharacterPredicate(const CharacterSelectionCellModel& cell);
    CharacterSelectionCellModel* GetRowModel(int index);
    bool ShouldDeferScrollHeavyUiWork() const;
    void SetScrollBarEnabled(bool isEnabled, bool instantly);
    void SetDirty();
    Task<> ClearInitialDeferAsync();
    Task<> ApplySortingAsync(CharacterSelectionSortingTypes sorting);
    void OpenInfoScreenForCharacter(const Handle<CharacterModel>& character, bool autoPlayEvolution);
    void OpenInfoScreenForSkin(const Handle<SkinModel>& skin);
    Task<> OpenInfoScreenAsync(CharacterInfosScreenData data);
    void CompleteUpgrade(Handle<CharacterSelectionCardView> card);

    std::vector<CharacterSelectionCellModel> _ownCells;
    // Does not own its target, so a vector other than _ownCells must outlive its use here. By
    // default it points inside this very object, so a copied or moved view would still read the
    // old one's cells.
    std::vector<CharacterSelectionCellModel>* _cellModels = &_ownCells;
    bool _isInitialized = false;
    float _lastScrollingTime = 0.f;
    bool _isScrollBarVisible = true;
    float _lastShineTime = 0.f;
    bool _focusOnSelectedCharacter = true;
    bool _wasInfoScreenOpened = false;
    Handle<CharacterModel> _infoScreenFocussedCharacter;
    Handle<SkinModel> _infoScreenFocussedLegacySkin;
    CharacterSelectionLegacySorter _legacySorter;
    std::vector<Ref<CharacterModel>> _chapterModels;
    Ref<CharacterSelectionStateModel> _stateModelRef;
    // StateModel() hands out this handle, not the Ref above, so the two must be kept in step.
    Handle<CharacterSelectionStateModel> _stateModel;
    bool _firstTimeOpen = true;
    bool _deferInitialPreviewSpriteLoad = false;
    bool _dirtyScroll = false;
    /// The cell that the last fill jumped to, jumped to again after a reload.
    std::optional<int> _jumpTarget;
    // NaN equals nothing, itself included, so a first value of 0 still compares as different; a
    // start at 0 would make it look unchanged.
    float _lastSliderValue = std::numeric_limits<float>::quiet_NaN();
    ScrollHelper::SpeedState _scrollSpeedState;

    // Scene references.
    Handle<RecyclingList> _scroller;
    // The scroll view inside the list that _scroller refers to, whereas _scrollView is a separate
    // component added to that list.
    Handle<ScrollView> _scrollRect;
    // Vertical, in a bar 44 wide. The track stops 75 short of the bar at both ends, half the
    // knob's height of 150, so a knob centred on a track end just reaches the end of the bar.
    Handle<Slider> _slider;
    Handle<CharacterSelectionSliderView> _sliderView;
    // The fade group of the whole bar, not just the knob: strip, track and knob are all built
    // beneath it and fade together.
    Handle<CanvasGroup> _sliderHandle;
    // Built under the content rather than the page, so the page's phone width does not limit it.
    Handle<CharacterSelectionSortingView> _sortingView;
    Handle<UIButtonView> _sortingButton;
    // A square of 120 placed 30 from the top, so it ends at 150 and leaves 100 free above the
    // grid, which starts at 250.
    Handle<Node> _sortingButtonContainer;
    Handle<CharacterSelectionScrollView> _scrollView;
};

} // namespace Corvel
