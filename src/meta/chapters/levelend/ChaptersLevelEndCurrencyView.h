/*
 * Declares the currency counter, which grows by whole prizes in RevealPrize and by single units in
 * Multiply.
 */
#pragma once

#include "core/async/AsyncBehaviour.h"

namespace Corvel {

class GameplayMilestonesPrize;
class GameplayMilestonesPrizeView;
class Label;
class ParticleImage;

/// The counter of season currency on the chapter level end, into which the reached prizes fly.
class ChaptersLevelEndCurrencyView final : public AsyncBehaviour {
public:
    static Ref<ChaptersLevelEndCurrencyView> Build(Node& parent);

    // The sum on display; the amount paid out is worked out elsewhere, by ChaptersController.
    int CurrencyCount = 0;

    void Reset();
    void RevealPrize(const Handle<GameplayMilestonesPrizeView>& sourceView, const Ref<GameplayMilestonesPrize>& prize,
                     float revealDuration, bool instant);
    Task<> Multiply(float multiplier, CancellationToken token);
    void PlayCurrencyImpact(bool isMultiply);
    const Handle<Label>& CurrencyText() const { return _currencyText; }

private:
    void Land(int quantity);
    void ShowCount();

    Handle<Label> _currencyText;
    Handle<Node> _currencyTarget;
    Handle<Node> _counter;
    Handle<ParticleImage> _burstVFX;
    Handle<Node> _multiplySequence;
    Handle<Node> _separator;
    // Set by the first landing, so that the glow plays once until Reset.
    bool _separatorPlayed = false;
    // Set by an instant reveal; flights that end afterwards no longer add their quantity.
    bool _finalValue = false;
    int _flying = 0;
};

} // namespace Corvel
