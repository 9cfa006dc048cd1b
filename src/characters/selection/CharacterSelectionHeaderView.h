#pragma once

#include "characters/screens/sorting/CharacterSelectionSorters.h"
#include "characters/widgets/CharacterHeaderBackground.h"
#include "engine/scene/Component.h"

#include <optional>
#include <string>
#include <vector>

namespace Corvel {

class CharacterSelectionCardAnimationView;
class Image;
class Label;

/// The title band over a section of the selection grid, with its icon, its moving background and how many of the
/// section's entries are owned.
class CharacterSelectionHeaderView final : public Component {
public:
    /// Which header this entry dresses, and how.
    struct RarityHeaderModel {
        CharacterSelectionSortingTypes SortingType = CharacterSelectionSortingTypes::Rarity;
        CharacterRarityType RarityType = CharacterRarityType::Common;
        CharacterClassType ClassType = CharacterClassType::None;
        bool IsUpgradeable = false;
        std::string Icon;
        /// A term after "CharacterPowers/".
        std::string HeaderText;
    };

    static constexpr float HeaderHeight = 150.f;
    static constexpr float TextXWithIcon = 60.f;
    static constexpr float TextXWithoutIcon = 0.f;

    static Ref<CharacterSelectionHeaderView> Build(Node& parent);
    /// The entries that cover every header the sorters can make.
    static std::vector<RarityHeaderModel> ShippedHeaders();

    CharacterSelectionCellModel* CellModel = nullptr;

    void UpdateView();
    void SetupHeaderGraphics(bool showCount);

    std::string HeaderText() const;

private:
    const RarityHeaderModel& FindModel(const CharacterSelectionCellModel& cell) const;
    static std::pair<CharacterHeaderBackground::BackgroundType, CharacterHeaderBackground::AnimationType>
    BackgroundFor(const CharacterSelectionCellModel& cell);

    Handle<Label> _countText;
    Handle<Node> _countContainer;
    std::vector<RarityHeaderModel> _headers;
    Handle<CharacterHeaderBackground> _headerBackground;
    Handle<Image> _headerIcon;
    Handle<Label> _headerText;
    Handle<CharacterSelectionCardAnimationView> _headerAnimator;
    std::optional<CharacterSelectionSortingTypes> _previousSortingType;
    std::optional<CharacterRarityType> _previousRarityType;
    std::optional<CharacterClassType> _previousClassType;
    std::optional<bool> _previousIsUpgradeable;
    std::optional<bool> _previousIsChapter;
};

} // namespace Corvel
