#include "engine/data/FormatText.h"

#include <algorithm>

namespace Corvel {
namespace {

/// `placeholder` is "index[,width][:pattern]".
std::optional<std::string> Fill(std::string_view placeholder, std::initializer_list<FormatArgument> arguments) {
    constexpr int MaxWidth = 256;
    const std::size_t colon = placeholder.find(':');
    const auto head = Strings::Split(placeholder.substr(0, colon), ",");
    const auto index = Numbers::TryParseInt(head.front());
    const auto width = head.size() > 1 ? Numbers::TryParseInt(head[1]) : 0;
    if (!index || !width || *index < 0 || *index >= std::ssize(arguments)) {
        return std::nullopt;
    }
    const std::string text =
        arguments.begin()[*index].Write(colon == std::string_view::npos ? "" : placeholder.substr(colon + 1));
    const int padded = std::clamp(*width, -MaxWidth, MaxWidth);
    return padded < 0 ? Strings::PadRight(text, -padded) : Strings::PadLeft(text, padded);
}

} // namespace

std::string FormatTextWith(std::string_view format, std::initializer_list<FormatArgument> arguments) {
    std::string text;
    while (!format.empty()) {
        const bool isDoubled = format.starts_with("{{") || format.starts_with("}}");
        const std::size_t close = !isDoubled && format.front() == '{' ? format.find('}') : std::string_view::npos;
        if (const auto filled =
                close == std::string_view::npos ? std::nullopt : Fill(format.substr(1, close - 1), arguments)) {
            text += *filled;
            format.remove_prefix(close + 1);
        } else {
            text += format.front();
            format.remove_prefix(isDoubled ? 2 : 1);
        }
    }
    return text;
}

} // namespace Corvel
