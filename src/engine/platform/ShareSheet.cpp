#include "engine/platform/ShareSheet.h"

#include "engine/data/Strings.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/Links.h"

namespace Corvel {
namespace {

struct Shares {
    std::string Last;
    int Count = 0;
};

Shares& Current() {
    static Shares shares;
    return shares;
}

} // namespace

bool ShareSheet::Share(const std::string& /*title*/, const std::string& subject, const std::string& text,
                       Target target) {
    Shares& shares = Current();
    shares.Last = text;
    ++shares.Count;
    if (target == Target::Mail) {
        // No address yet: the player chooses whom it goes to in the mail program.
        return Links::Open("mailto:?subject=" + Strings::EscapeUrl(subject) + "&body=" + Strings::EscapeUrl(text));
    }
    Clipboard::SetText(text);
    return true;
}

const std::string& ShareSheet::LastShared() {
    return Current().Last;
}

int ShareSheet::SharedCount() {
    return Current().Count;
}

} // namespace Corvel
