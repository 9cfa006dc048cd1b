#pragma once

#include "engine/data/Fields.h"

#include <string>
#include <vector>

namespace Corvel {

/// A pool of texts to pick from, such as the names of bots.
struct PseudoPool {
    static constexpr int NoMaximum = -1;

    std::vector<std::string> Strings;
    CORVEL_FIELDS(Strings)

    /// The pool of assets/config/bot-names.json.
    static const PseudoPool& BotNames();

    /// A text whose length lies strictly between the bounds; empty, with a warning, when twenty draws find none.
    std::string GetRandomString(int minCharacterCount = 1, int maxCharacterCount = NoMaximum) const;
    /// Always the same text for one seed. It re-seeds the game's generator, for every later caller too.
    std::string GetSeededString(int seed) const;
};

} // namespace Corvel
