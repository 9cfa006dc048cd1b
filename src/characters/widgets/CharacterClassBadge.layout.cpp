/*
 * Builds the badge and fills its class table from the shipped classes, so that Setup has entries
 * to search.
 */
#include "characters/widgets/CharacterClassBadge.h"

#include "characters/config/CharactersViewConfiguration.h"
#include "engine/scene/Template.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr float Height = 84.f;
constexpr float IconSize = 104.f;

} // namespace

Ref<CharacterClassBadge> CharacterClassBadge::Build(Node& parent) {
    Draft root(parent, "ClassBadge");
    Place(*root).Size(330.f, IconSize);
    auto& badge = root->Add<CharacterClassBadge>();
    // The qualifier is needed because plain CharacterClass names the badge's nested struct inside
    // this member function.
    for (const Corvel::CharacterClass& shipped : Corvel::CharacterClass::Shipped()) {
        badge._characterClasses.push_back({shipped.ClassType, shipped.Icon, shipped.Color});
    }
    // The plate runs from 60 to 330 and the disc from 0 to 104, so they overlap by 44. The label's
    // left inset of 52 starts the text at 112, to the right of the disc.
    const auto plate = Box(root, Colors::White, RoundedBox::Round).Size(270.f, Height).On(Anchor::Right, -135.f, 0.f);
    badge._nameBackground = plate;
    badge._classLabel = Title(plate, {}, 46.f).Fill({.left = 52.f, .right = 18.f}).Named("Class");
    const auto disc = Disc(root, Colors::White, IconSize).On(Anchor::Left, IconSize * 0.5f, 0.f);
    badge._classIcon = Icon(disc, "classes/paint", IconSize * 0.66f).On(Anchor::Center);
    return root.Wake(badge);
}

} // namespace Corvel
