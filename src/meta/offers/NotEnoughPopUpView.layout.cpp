/*
 * Builds the popup's frame and the cards in it. Build creates the labels, the note and an empty
 * product row; Initialize later fills in the texts and calls AddProduct for each product on offer.
 * The button of a card leads to Take with the product that the card stands for.
 */
#include "meta/offers/NotEnoughPopUpView.h"

#include "economy/display/CurrencySpriteHelper.h"
#include "economy/display/RewardView.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/text/Label.h"
#include "meta/offers/ShopController.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/kit/Kit.h"
#include "ui/transitions/UITransition.h"
#include "ui/widgets/CloseOnRequest.h"

#include <fmt/format.h>

namespace Corvel {

using namespace Kit;

Ref<NotEnoughPopUpView> NotEnoughPopUpView::Build(Node& parent) {
    Draft root(parent, "NotEnough");
    auto& view = root->Add<NotEnoughPopUpView>();
    const auto popup = Popup(view.CreateContent(UITransitions::Popup()), {});
    view._title = popup.ribbon.label;
    view._message = Paragraph(popup, {}, 54.f);
    view._products = Row(popup, 30.f);
    view._storeNote = Note(popup, "Store/NoMoney");
    CloseOnRequest(view, popup);
    return root.Wake(view);
}

void NotEnoughPopUpView::AddProduct(const std::string& productId, const CurrencyAmount& amount) {
    const auto tray = Tray(*_products).Size(365.f, 480.f).Named(fmt::format("Product{}", _products->ChildCount()));
    Glow(tray, Colors::White, 260.f).On(Anchor::Center, 0.f, 100.f);
    const auto pile = Icon(tray, {}, 230.f).At(Anchor::Top, 0.f, 20.f);
    pile->SetSprite(CurrencySpriteHelper::GetSpriteForQuantity(amount.Currency, amount.Quantity));
    Title(tray, Literal(std::to_string(amount.Quantity))).At(Anchor::Bottom, 0.f, 156.f);

    // Gems for a coin pack and money for a gem pack. For the video this is empty and goes unused,
    // as its button shows a fixed term.
    const Caption price = Literal(ShopController::GetLocalizedProductPrice(productId, /*newAssets=*/false));
    auto button = productId == VideoProductId
                      ? TextButton(tray, "Video", "Revive/Free", Tones::Reward, ButtonSize::Small).WithIcon("video")
                      : TextButton(tray, "Take", price, Tones::Go, ButtonSize::Small);
    const Handle<UIButtonView> take = button.Width(305.f).At(Anchor::Bottom, 0.f, 30.f);
    // The id is captured by copy, because the click comes long after the caller's reference has
    // ended. The pile goes along as the source, so that the currency bursts from the picture on
    // the card that was tapped.
    take->Click.Subscribe(this, [this, productId, source = Handle<Node>(pile)] { Take(productId, *source); });
}

} // namespace Corvel
