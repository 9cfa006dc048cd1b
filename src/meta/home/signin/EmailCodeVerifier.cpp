/*
 * Lets the backend ask the player for the code sent by email, through the sign-in popup. A request
 * finds or opens that popup and waits there for the code. A refusal is passed on to the popup if
 * it is still open, and otherwise dropped.
 */
#include "meta/home/signin/EmailCodeVerifier.h"

#include "core/services/ServiceController.h"
#include "meta/home/signin/EmailSignInPopupView.h"
#include "sdk/core/services/QuorvinTallixServices.h"
#include "ui/framework/UIController.h"

#include <memory>

namespace Corvel {
namespace {

/// The open popup, or the one opened for the question; null where there is no interface to ask in.
Task<Handle<EmailSignInPopupView>> FindPopupAsync(CancellationToken token) {
    const auto ui = ServiceController::TryGet<UIController>();
    if (!ui) {
        co_return {};
    }
    // A popup that is already open is used again, so that the question does not open a second one
    // over it.
    if (const auto open = ui->TryGetOpenPopup<EmailSignInPopupView>()) {
        co_return open;
    }
    co_return co_await ui->OpenPopup<EmailSignInPopupView>(token, {.Stack = true});
}

} // namespace

void EmailCodeVerifier::Register() {
    // A verifier that is already registered stays, so calling this again changes nothing.
    if (!Sdk::QuorvinTallixServices::IsRegistered<Backend::IEmailCodeVerifier>()) {
        Sdk::QuorvinTallixServices::Add<Backend::IEmailCodeVerifier>(std::make_shared<EmailCodeVerifier>());
    }
}

Task<std::string> EmailCodeVerifier::GetVerificationCodeAsync(std::string email, CancellationToken token) {
    const Handle<EmailSignInPopupView> popup = co_await FindPopupAsync(token);
    // With no popup to ask in, the answer is an empty code.
    if (!popup) {
        co_return std::string();
    }
    co_return co_await popup->AskForCodeAsync(std::move(email), std::move(token));
}

void EmailCodeVerifier::CodeRefused(const std::string&) {
    const auto ui = ServiceController::TryGet<UIController>();
    // Does not open a popup, unlike the request for a code.
    if (const auto popup = ui ? ui->TryGetOpenPopup<EmailSignInPopupView>() : Handle<EmailSignInPopupView>()) {
        popup->CodeRefused();
    }
}

} // namespace Corvel
