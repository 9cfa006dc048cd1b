#pragma once

#include "backend/client/records/QnParams.h"
#include "engine/async/Task.h"

#include <string>
#include <string_view>

namespace Corvel::Backend {

/// Types the facts that the SDK gathers about this installation.
class QnParamsFactory {
public:
    /// A missing fact is logged, if it is required, and never stops the rest.
    static Task<QnParams> GetQXParamsAsync(std::string userId);
    /// The language alone, in capitals: "pt-BR" is "PT", "zh_Hant" "ZH". Empty when there is none.
    static std::string NormalizeLocale(std::string_view code);
};

/// The backend's own contribution to those facts: the analytics session, the language and the attribution id.
class NakamaQxParamsGenerator {
public:
    static void Register();
};

} // namespace Corvel::Backend
