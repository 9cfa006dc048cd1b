#include "engine/platform/ShareSheet.h"

#include "engine/platform/Clipboard.h"

namespace Corvel {
namespace {

std::string& Last() {
    static std::string text;
    return text;
}

} // namespace

void ShareSheet::Share(const std::string& /*title*/, const std::string& /*subject*/, const std::string& text) {
    Last() = text;
    Clipboard::SetText(text);
}

const std::string& ShareSheet::LastShared() {
    return Last();
}

} // namespace Corvel
