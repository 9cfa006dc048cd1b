#include "engine/data/codec/QrCode.h"

#include <qrencode.h>

#include <memory>
#include <string>

namespace Corvel {

std::optional<QrCode> QrCode::Encode(std::string_view text) {
    const std::string data(text);
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> encoded(
        QRcode_encodeString8bit(data.c_str(), /*version=*/0, QR_ECLEVEL_Q), &QRcode_free);
    if (!encoded) {
        return std::nullopt;
    }
    QrCode code;
    code._size = encoded->width;
    code._modules.resize(static_cast<std::size_t>(code._size * code._size));
    for (std::size_t at = 0; at < code._modules.size(); ++at) {
        // The lowest bit of each byte says whether the module is dark.
        code._modules[at] = (encoded->data[at] & 1U) != 0;
    }
    return code;
}

} // namespace Corvel
