/*
 * Dresses the bands that head the shop's sections. A band is built and stored under its section
 * number, then takes its look from a table, and its animation can be stopped and later set again.
 * Setup and stop use the stored handles directly, so the bands have to be built before either
 * runs.
 */
#include "characters/shop/CharactersShopScreenView.h"

#include "characters/widgets/CharacterHeaderBackground.h"
#include "engine/scene/Node.h"

#include <array>
#include <utility>

namespace Corvel {

namespace {

using BackgroundType = CharacterHeaderBackground::BackgroundType;
using AnimationType = CharacterHeaderBackground::AnimationType;

// Indexed by section number: 0 deals, 1 card offers, 2 chests, 3 gems, 4 coins. The gems band thus
// takes the epic gradient with waves, and moving a section on the page means moving its row here.
constexpr std::array<std::pair<BackgroundType, AnimationType>, CharactersShopScreenView::HighlightSectionsCount>
    SectionLooks{{
        {BackgroundType::Deals, AnimationType::None},
        {BackgroundType::CommonGradient, AnimationType::Waves},
        {BackgroundType::LegendaryGradient, AnimationType::None},
        {BackgroundType::EpicGradient, AnimationType::Waves},
        {BackgroundType::RareGradient, AnimationType::Waves},
    }};

} // namespace

Node& CharactersShopScreenView::BuildSectionHeader(int section, Node& parent, Vector2 size) {
    const Ref<CharacterHeaderBackground> header = CharacterHeaderBackground::Build(parent, size);
    _sectionHeaders[section] = header;
    return header->Owner();
}

void CharactersShopScreenView::SetupSectionHeaders() {
    for (std::size_t section = 0; section < SectionLooks.size(); ++section) {
        _sectionHeaders[section]->SetBackground(SectionLooks[section].first);
        _sectionHeaders[section]->SetAnimation(SectionLooks[section].second);
    }
}

// The backgrounds stay as they are; SetupSectionHeaders brings the animations back.
void CharactersShopScreenView::StopSectionHeaders() {
    // The deals' band has no animation of its own.
    for (std::size_t section = 1; section < SectionLooks.size(); ++section) {
        _sectionHeaders[section]->SetAnimation(AnimationType::None);
    }
}

} // namespace Corvel
