/*
 * Dresses a section header of the selection grid from the cell model it is given. UpdateView is
 * the entry point: it plays or skips the appear animation, writes the owned count and rebuilds the
 * graphics when one of five compared values differs from the last call. The rebuild picks text and
 * icon from a table of models and the background from a separate mapping, with chapter headers
 * handled before both. Headers are recycled, so the state that belongs to a section lives in the
 * cell and the state that belongs to the drawn graphics lives in the view.
 */
#include "characters/selection/CharacterSelectionHeaderView.h"

#include "characters/CharactersUtils.h"
#include "characters/selection/CharacterSelectionCardAnimationView.h"
#include "economy/display/CurrencySpriteHelper.h"
#include "engine/art/Art.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/data/FormatText.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "meta/chapters/ChaptersController.h"
#include "utils/extensions/Transforms.h"

#include <stdexcept>

namespace Corvel {

namespace {

using Background = CharacterHeaderBackground::BackgroundType;
using Animation = CharacterHeaderBackground::AnimationType;

// Stores the new value and tells whether it differs from the one before. An empty optional is
// unequal to any value, so the first call for each field returns true and a new header gets its
// graphics.
template <class T>
bool Changed(std::optional<T>& previous, T value) {
    const bool changed = previous != value;
    previous = value;
    return changed;
}

} // namespace

std::vector<CharacterSelectionHeaderView::RarityHeaderModel> CharacterSelectionHeaderView::ShippedHeaders() {
    using Sorting = CharacterSelectionSortingTypes;
    // An empty brace stands for a key that the sorting does not use, since FindModel compares just
    // the key that belongs to the sorting. The four class entries have no text because their name
    // comes from CharactersUtils.
    return {
        {Sorting::Rarity, CharacterRarityType::Common, {}, false, "star", "cp_ui_rarity_common"},
        {Sorting::Rarity, CharacterRarityType::Rare, {}, false, "sparkles", "cp_ui_rarity_rare"},
        {Sorting::Rarity, CharacterRarityType::Epic, {}, false, "medal", "cp_ui_rarity_epic"},
        {Sorting::Rarity, CharacterRarityType::Legendary, {}, false, "crown", "cp_ui_rarity_legendary"},
        {Sorting::Class, {}, CharacterClassType::Paint, false, "classes/paint", ""},
        {Sorting::Class, {}, CharacterClassType::Shield, false, "classes/shield", ""},
        {Sorting::Class, {}, CharacterClassType::Speed, false, "classes/speed", ""},
        {Sorting::Class, {}, CharacterClassType::Vision, false, "classes/vision", ""},
        {Sorting::Class, {}, CharacterClassType::None, false, "", "cp_ui_sorting_class"},
        {Sorting::Upgradeability, {}, {}, true, "arrow-up", "cp_ui_header_upgradeable"},
        {Sorting::Upgradeability, {}, {}, false, "", "cp_ui_header_not_upgradeable"},
        {Sorting::Level, {}, {}, false, "chart", "cp_ui_header_all_characters"},
        {Sorting::Legacy, {}, {}, false, "palette", "cp_ui_header_classic"},
    };
}

void CharacterSelectionHeaderView::UpdateView() {
    // CellModel is dereferenced without a test, so it must be set before this call.
    CharacterSelectionCellModel& cell = *CellModel;
    // The played flag is in the cell, not in the view, so scrolling a section away and back does
    // not animate it again, whichever view shows it.
    if (!cell.IsAppearPlayed && cell.IsAnimationAllowed) {
        _headerAnimator->Initialize();
        _headerAnimator->PlayAppearSequence(CharacterSelectionCardAnimationView::AppearStaggerDelay);
    } else {
        _headerAnimator->SetAppeared();
    }
    // Set on both paths: a cell first shown while animation was not allowed counts as played and
    // will not animate later.
    cell.IsAppearPlayed = true;

    const bool showCount = cell.SortingType == CharacterSelectionSortingTypes::Rarity ||
                           cell.SortingType == CharacterSelectionSortingTypes::Class ||
                           cell.SortingType == CharacterSelectionSortingTypes::Legacy;
    if (showCount) {
        // With 3 of 12 owned this gives 3/12, with the slash at 80% of the text size. It runs on
        // each call, outside the comparison below, so a new count shows even when the graphics
        // stay.
        _countText->SetText(FormatText("{0}<size=80%>/</size>{1}", cell.HeaderUnlockedCount, cell.HeaderTotalCount));
    }
    _countContainer->SetActive(showCount);

    // Every value is compared, so that none is skipped by an early answer.
    bool changed = Changed(_previousSortingType, cell.SortingType);
    changed = Changed(_previousRarityType, cell.HeaderRarity) || changed;
    changed = Changed(_previousClassType, cell.HeaderClass) || changed;
    changed = Changed(_previousIsUpgradeable, cell.HeaderIsUpgradeable) || changed;
    changed = Changed(_previousIsChapter, cell.FromChapter1) || changed;
    // Going from Rare to Epic rebuilds the graphics, and a mere change of counts does not.
    // Anything new that SetupHeaderGraphics reads from the cell must be compared above too, or a
    // recycled header keeps the look of its former section.
    if (changed) {
        SetupHeaderGraphics(showCount);
    }
}

// Returns the first entry whose sorting matches and whose key for that sorting matches. The
// reference points into _headers, so it holds as long as that vector is not changed.
const CharacterSelectionHeaderView::RarityHeaderModel&
CharacterSelectionHeaderView::FindModel(const CharacterSelectionCellModel& cell) const {
    using Sorting = CharacterSelectionSortingTypes;
    for (const RarityHeaderModel& model : _headers) {
        if (model.SortingType != cell.SortingType) {
            continue;
        }
        switch (cell.SortingType) {
        case Sorting::Rarity:
            if (model.RarityType == cell.HeaderRarity) {
                return model;
            }
            break;
        case Sorting::Class:
            if (model.ClassType == cell.HeaderClass) {
                return model;
            }
            break;
        case Sorting::Upgradeability:
            if (model.IsUpgradeable == cell.HeaderIsUpgradeable) {
                return model;
            }
            break;
        // These sortings have a single entry each, so the sorting alone decides.
        case Sorting::Level:
        case Sorting::Legacy:
            return model;
        }
    }
    // A new rarity, class or sorting without a table entry ends up here instead of showing a wrong
    // header.
    throw std::logic_error(FormatText("No header for sorting {0}", static_cast<int>(cell.SortingType)));
}

std::pair<Background, Animation> CharacterSelectionHeaderView::BackgroundFor(const CharacterSelectionCellModel& cell) {
    using Sorting = CharacterSelectionSortingTypes;
    switch (cell.SortingType) {
    case Sorting::Rarity:
        switch (cell.HeaderRarity) {
        case CharacterRarityType::Common:
            return {Background::CommonGradient, Animation::Waves};
        case CharacterRarityType::Rare:
            return {Background::RareGradient, Animation::Sparkles};
        case CharacterRarityType::Epic:
            return {Background::EpicGradient, Animation::Spiral};
        case CharacterRarityType::Legendary:
            return {Background::LegendaryGradient, Animation::None};
        default:
            // An unlisted rarity throws, while an unlisted class below falls back to the common
            // gradient, because class None is a valid section.
            throw std::logic_error(FormatText("No header for rarity {0}", static_cast<int>(cell.HeaderRarity)));
        }
    case Sorting::Class:
        switch (cell.HeaderClass) {
        case CharacterClassType::Paint:
            return {Background::PaintClass, Animation::Waves};
        case CharacterClassType::Shield:
            return {Background::ShieldClass, Animation::Waves};
        case CharacterClassType::Speed:
            return {Background::SpeedClass, Animation::Waves};
        case CharacterClassType::Vision:
            return {Background::VisionClass, Animation::Waves};
        default:
            return {Background::CommonGradient, Animation::Waves};
        }
    case Sorting::Upgradeability:
        // The section that cannot be upgraded shares its background with the level sorting.
        return {cell.HeaderIsUpgradeable ? Background::UpgradeableFilter : Background::LevelFilter, Animation::Waves};
    case Sorting::Level:
        return {Background::LevelFilter, Animation::Waves};
    case Sorting::Legacy:
        return {Background::Legacy, Animation::None};
    }
    throw std::logic_error(FormatText("No header for sorting {0}", static_cast<int>(cell.SortingType)));
}

void CharacterSelectionHeaderView::SetupHeaderGraphics(bool showCount) {
    const CharacterSelectionCellModel& cell = *CellModel;
    _headerBackground->SetWhiteOverlayVisible(showCount);
    RectTransform& text = RectTransform::Of(_headerText->Owner());
    // Tested before FindModel, because the chapter header also carries the Legacy sorting and
    // would otherwise get the classic title and palette icon.
    if (cell.FromChapter1) {
        _headerBackground->SetBackground(Background::Chapter1);
        _headerBackground->SetAnimation(Animation::MovingGradient);
        const Handle<ChaptersController> chapters = ServiceController::TryGet<ChaptersController>();
        // Without a chapters controller the title is left empty and the header is still drawn.
        _headerText->SetText(chapters ? chapters->SeasonName() : std::string());
        _headerIcon->SetSprite(CurrencySpriteHelper::GetSpriteForCurrency({Currency::PNT_CHPT_1, 1}, true));
        // The view may have last shown a section without an icon, so the icon is switched on again
        // here.
        _headerIcon->Owner().SetActive(true);
        Transforms::SetAnchoredX(text, TextXWithIcon);
        return;
    }
    const RarityHeaderModel& model = FindModel(cell);
    const bool hasIcon = !model.Icon.empty();
    // An entry without an icon leaves the old sprite in place and hides its node. The title then
    // moves from x 60 back to 0.
    if (hasIcon) {
        _headerIcon->SetSprite(Art::Get(model.Icon));
    }
    _headerIcon->Owner().SetActive(hasIcon);
    Transforms::SetAnchoredX(text, hasIcon ? TextXWithIcon : TextXWithoutIcon);
    // Class names come from CharactersUtils. Other entries are translated by their full term, for
    // example "CharacterPowers/cp_ui_rarity_epic".
    _headerText->SetText(model.SortingType == CharacterSelectionSortingTypes::Class
                             ? CharactersUtils::GetCharacterClassName(model.ClassType)
                             : Localization::Translate("CharacterPowers/" + model.HeaderText));
    const auto [background, animation] = BackgroundFor(cell);
    _headerBackground->SetBackground(background);
    _headerBackground->SetAnimation(animation);
}

std::string CharacterSelectionHeaderView::HeaderText() const {
    return _headerText->Text();
}

} // namespace Corvel
