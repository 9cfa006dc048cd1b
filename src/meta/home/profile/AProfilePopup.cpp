/*
 * Runs the name and picture half of the profile popup. Opening it fills the name field, draws the
 * account view and makes sure that the font can show the name. An edited name goes from
 * OnNameEditEnded to SavePlayerName, which validates it, hands it to the profile and then writes
 * the stored name back into the field. The profile therefore stays the one source of what the
 * field shows.
 */
#include "meta/home/profile/AProfilePopup.h"

#include "appservices/localization/LanguageManager.h"
#include "core/services/ServiceController.h"
#include "engine/canvas/controls/TextInput.h"
#include "engine/canvas/effects/ShineEffect.h"
#include "engine/data/Strings.h"
#include "engine/math/Vector.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/tween/Tween.h"
#include "meta/world/ProfileController.h"
#include "meta/world/WorldPlayerProfileView.h"
#include "skins/SkinController.h"
#include "utils/AndroidSystemUiHelper.h"
#include "utils/text/TextValidator.h"

#include <algorithm>
#include <array>

namespace Corvel {

namespace {

constexpr Vector3 CardPunch{0.05f};
constexpr float CardPunchSeconds = 0.5f;

struct ReservedName {
    /// In lower case, without separators.
    std::string_view Name;
    std::string_view SkinId;
};

/// Whoever takes one of these names is given its skin.
constexpr std::array<ReservedName, 0> ReservedNames{};

// The name is compared in lower case and without spaces, dots, underscores and hyphens, so "A.b-C"
// is looked up as "abc". Entries in the table must have that form to match.
void CheckHackForUA(const std::string& name) {
    std::string plain = Strings::ToLower(name);
    std::erase_if(plain, [](char letter) { return std::string_view(" ._-").find(letter) != std::string_view::npos; });
    const auto reserved = std::ranges::find(ReservedNames, plain, &ReservedName::Name);
    if (reserved != ReservedNames.end()) {
        ServiceController::Get<SkinController>()->UnlockSkinById(
            reserved->SkinId, "UA_hack",
            {.SetAsCurrent = true, .ForceShowNotification = true, .AdditionalTrackingData = {{"input", name}}});
    }
}

} // namespace

void AProfilePopup::OnWake() {
    TextValidator::SetupFontAwareValidation(*_username);
    _username->EditEnded.Subscribe(this, &AProfilePopup::OnNameEditEnded);
}

void AProfilePopup::OnOpen() {
    UpdateUsernameView();
    SetDataSavingView();
    EnsureFontForName().Forget();
}

void AProfilePopup::OnDispose() {
    _nameUpdateWatcher.Dispose();
    _logOutWatcher.Dispose();
    UIPopupView::OnDispose();
}

void AProfilePopup::OnProfilePictureClicked() const {
    // Only a picture of the player's own can be removed, so only then does a click toggle the
    // bubble. Otherwise it goes straight to choosing one.
    if (_profile->HasUserProfilePicture()) {
        _editDeleteBubble->SetActive(!_editDeleteBubble->ActiveSelf());
    } else {
        OnProfileEditClicked();
    }
}

void AProfilePopup::OnProfileEditClicked() const {
    _worldPlayerProfileView->OnUpdatePlayerPicPressed();
    _editDeleteBubble->SetActive(false);
}

void AProfilePopup::OnProfileDeleteClicked() const {
    // The reset comes first, because the next line reads back whichever picture the profile now
    // holds.
    _profile->SetUserPlaceholderPicture();
    _worldPlayerProfileView->SetPlayerPictureImage(_profile->GetUserProfilePicture());
    _editDeleteBubble->SetActive(false);
}

void AProfilePopup::OnNameEditEnded(const std::string& text) {
    // Comes before the checks, so it also runs when the name is unchanged or the popup is closing.
    AndroidSystemUiHelper::RestoreImmersiveMode();
    if (!IsDisposed() && _username->Owner().ActiveInHierarchy() && text != _profile->GetPlayerName()) {
        SavePlayerName(text).Forget();
    }
}

Task<> AProfilePopup::SavePlayerName(std::string text) {
    const CancellationToken token = _nameUpdateWatcher.InitTokenSource();
    const std::optional<std::string> name = TextValidator::ValidateAndSanitize(text);
    if (name) {
        PlayEffect();
        const bool isAccepted = co_await _profile->SetPlayerName(*name, token);
        // Stops here if the popup was disposed during the wait, before the code below reaches its
        // field.
        token.ThrowIfCancelled();
        if (isAccepted) {
            CheckHackForUA(*name);
        }
    }
    // Also reached by a name that failed validation or was not accepted, and puts the stored name
    // back in the field.
    UpdateUsernameView();
}

Task<> AProfilePopup::EnsureFontForName() {
    if (co_await ServiceController::Get<LanguageManager>()->EnsureFontForText(_profile->GetPlayerName()) &&
        !IsDisposed()) {
        // The label may have been drawn before the font was ready, so its mesh is built again.
        _username->GetLabel().SetMeshDirty();
    }
}

void AProfilePopup::UpdateUsernameView() const {
    // A field in use is left alone, so that a late answer does not overwrite what the player is
    // typing.
    if (!_username->HasFocus()) {
        _username->SetTextWithoutNotify(_profile->GetPlayerName());
    }
}

void AProfilePopup::PlayEffect() const {
    _shine->Play();
    // A replay may catch the card in mid-punch, say at a scale of 1.03. Ending that tween and
    // going back to 1 keeps repeated punches from adding up.
    Tween::KillAll(*_shinyVandorCard);
    _shinyVandorCard->SetLocalScale(1.f);
    Tween::PunchScale(*_shinyVandorCard, CardPunch, CardPunchSeconds, /*vibrato=*/0, /*elasticity=*/0.f).Unscaled();
}

} // namespace Corvel
