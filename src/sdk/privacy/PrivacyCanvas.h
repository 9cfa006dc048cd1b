#pragma once

#include "engine/async/Task.h"
#include "engine/data/Json.h"
#include "engine/object/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "sdk/privacy/PrivacyAPI.h"
#include "sdk/privacy/PrivacyCache.h"

#include <string>
#include <string_view>

namespace Corvel {
class Button;
class Toggle;
} // namespace Corvel

namespace Corvel::Sdk {

/// What the player pressed on a privacy page.
enum class PrivacyChoice { Close, Confirm, LearnMore, DeleteData, AccessData };

/// The privacy screens, over everything else. One page shows at a time; each is built when it is asked for, and its
/// task ends with the button that the player pressed.
class PrivacyCanvas final : public Component {
public:
    static Ref<PrivacyCanvas> Build(Node& parent);

    /// The service's texts, by name, in place of the game's own.
    void SetTexts(Json texts) { _texts = std::move(texts); }

    /// What the switches of the next two pages show, and were left at.
    PrivacyConsent Consent() const { return _consent; }
    void SetConsent(PrivacyConsent consent);
    Task<PrivacyChoice> ShowConsent();
    Task<PrivacyChoice> ShowSettings();
    Task<PrivacyChoice> ShowLearnMore();

    Task<PrivacyChoice> ShowDataRequest(DataRequest request);
    const std::string& Email() const { return _email; }

    /// Takes the names of two texts.
    Task<PrivacyChoice> ShowMessage(std::string_view title, std::string_view message);
    void ShowLoading();
    void Hide();
    /// The name of the open page's title, or nothing while no page is open.
    std::string_view OpenPageTitle() const { return _page ? std::string_view(_pageTitle) : std::string_view(); }

private:
    std::string Words(std::string_view name) const;
    /// Replaces the page, and answers the panel of the new one.
    Node& OpenPage(std::string_view title);
    void AddParagraph(Node& panel, std::string_view name) const;
    void AddSwitches(Node& panel);
    void AddPartners(Node& panel) const;
    void Offer(Button& button, PrivacyChoice choice);
    void OfferLearnMore(Node& panel);
    void SetOverSixteen(bool isOverSixteen);

    Handle<Node> _page;
    std::string _pageTitle;
    Handle<Toggle> _adsSwitch;
    Handle<Toggle> _analyticsSwitch;
    CompletionSource<PrivacyChoice> _choice;
    Json _texts;
    PrivacyConsent _consent;
    bool _isOverSixteen = false;
    std::string _email;
};

} // namespace Corvel::Sdk
