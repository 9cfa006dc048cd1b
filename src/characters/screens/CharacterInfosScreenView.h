#pragma once

#include "engine/object/Object.h"
#include "ui/framework/UIScreenView.h"
#include "ui/framework/UIViewData.h"

namespace Corvel {

class CharacterModel;

struct CharacterInfosScreenData : ScreenData {
    Handle<CharacterModel> Character;
    bool AutoPlayEvolution = false;
    Action OnClose;
};

/// One character, with its level and its powers.
// TODO(characters/screens): everything but what the home screen calls; it is not among the configured views
class CharacterInfosScreenView final : public UIScreenViewWith<CharacterInfosScreenData> {};

} // namespace Corvel
