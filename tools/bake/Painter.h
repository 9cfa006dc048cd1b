#pragma once

#include "Bitmap.h"
#include "Catalogue.h"

#include <filesystem>
#include <memory>

struct hb_font_t;

namespace Corvel::Bake {

/// Turns artwork into pixels, and keeps them on disk so that only new or changed artwork is painted again.
class Painter {
public:
    Painter(const std::filesystem::path& emojiFont, std::filesystem::path cacheFolder);

    Bitmap Paint(const Artwork& artwork) const;

private:
    Bitmap PaintEmoji(const std::string& emoji) const;

    std::shared_ptr<hb_font_t> _emojiFont;
    std::filesystem::path _cacheFolder;
};

} // namespace Corvel::Bake
