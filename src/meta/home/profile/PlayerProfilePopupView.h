/*
 * Declares the profile popup whose handles Build fills, before OnOpen and ShowRank write to them.
 */
#pragma once

#include "engine/async/Task.h"
#include "engine/object/Object.h"
#include "meta/home/profile/AProfilePopup.h"

namespace Corvel {

class Image;
class Label;
class Node;

/// The player's profile, with their rank and their records.
class PlayerProfilePopupView final : public AProfilePopup {
public:
    static Ref<PlayerProfilePopupView> Build(Node& parent);

private:
    void OnOpen() override;
    Task<> ShowRank();

    // Hidden at each opening until ShowRank has a standing to show.
    Handle<Node> _rank;
    Handle<Image> _rankIcon;
    Handle<Label> _rankLabel;
    Handle<Label> _killsLabel;
    Handle<Label> _countriesLabel;
    Handle<Label> _wins100Label;
};

} // namespace Corvel
