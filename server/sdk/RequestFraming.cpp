#include "server/sdk/RequestFraming.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

namespace Corvel::Server {
namespace {

using Verdict = RequestFraming::Verdict;

/// Longer than any chunk's size line or trailer that a client sends.
constexpr std::size_t LongestChunkLine = 4096;

bool IsTokenCharacter(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           (c != '\0' && std::strchr("!#$%&'*+-.^_`|~", c) != nullptr);
}

bool IsToken(std::string_view text) {
    return !text.empty() && std::ranges::all_of(text, [](unsigned char c) { return IsTokenCharacter(c); });
}

/// Visible characters, spaces and tabs, and the bytes past ASCII that older clients send; no other control.
bool IsFieldValue(std::string_view text) {
    return std::ranges::all_of(text, [](unsigned char c) { return c == '\t' || (c >= ' ' && c != 0x7f); });
}

bool IsTarget(std::string_view text) {
    return !text.empty() && std::ranges::all_of(text, [](unsigned char c) { return c > ' ' && c != 0x7f; });
}

bool IsHexDigit(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
    return std::ranges::equal(a, b, [&](unsigned char x, unsigned char y) { return lower(x) == lower(y); });
}

std::string_view Trimmed(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

/// Whether the head breaks HTTP/1.1's lines: a NUL anywhere, or a line that ends with a bare LF or holds a bare CR.
/// Such a head reads one way here and another in whatever stands in front of the server.
bool BreaksItsLines(std::string_view head) {
    for (std::size_t at = 0; at < head.size(); ++at) {
        const char c = head[at];
        if (c == '\0' || (c == '\n' && (at == 0 || head[at - 1] != '\r')) ||
            (c == '\r' && at + 1 < head.size() && head[at + 1] != '\n')) {
            return true;
        }
    }
    return false;
}

/// How far a body sent in chunks has come: whole (its last chunk and its trailers in), still coming, or broken (a
/// size that is not hexadecimal digits, a line that does not end with CRLF, data longer than its size said).
struct Chunks {
    enum { Whole, Coming, Broken } Framing = Coming;
    /// What the chunks read so far said that they hold, the one that is coming included.
    std::size_t Bytes = 0;
    /// A size past what the server can count.
    bool BeyondCount = false;
    /// Once whole: where the body ends, past its trailers.
    std::size_t End = 0;
};

/// Reads the chunks of a body, and gathers their data into `data` when it is given.
Chunks ReadChunks(std::string_view body, std::string* data = nullptr) {
    Chunks chunks;
    std::size_t at = 0;
    const auto line = [&](std::string_view& text) {
        const std::size_t end = body.find('\n', at);
        if (end == std::string_view::npos) {
            if (body.size() - at > LongestChunkLine) {
                chunks.Framing = Chunks::Broken;
            }
            return false;
        }
        if (end == at || body[end - 1] != '\r' || end - at > LongestChunkLine) {
            chunks.Framing = Chunks::Broken;
            return false;
        }
        text = body.substr(at, end - 1 - at);
        at = end + 1;
        return true;
    };
    for (std::string_view size; line(size);) {
        // The size in hexadecimal digits, then nothing, or its extensions after a semicolon.
        const auto digitsEnd = static_cast<std::size_t>(
            std::ranges::find_if_not(size, [](unsigned char c) { return IsHexDigit(c); }) - size.begin());
        const std::string_view digits = size.substr(0, digitsEnd);
        const std::string_view extensions = Trimmed(size.substr(digitsEnd));
        if (digits.empty() || (!extensions.empty() && extensions.front() != ';')) {
            chunks.Framing = Chunks::Broken;
            return chunks;
        }
        std::size_t bytes = 0;
        const auto read = std::from_chars(digits.data(), digits.data() + digits.size(), bytes, 16);
        if (read.ec == std::errc::result_out_of_range ||
            bytes > std::numeric_limits<std::size_t>::max() - chunks.Bytes) {
            chunks.BeyondCount = true;
            return chunks;
        }
        chunks.Bytes += bytes;
        if (bytes == 0) {
            // The trailers, up to an empty line.
            for (std::string_view trailer; line(trailer);) {
                if (trailer.empty()) {
                    chunks.Framing = Chunks::Whole;
                    chunks.End = at;
                    return chunks;
                }
            }
            return chunks;
        }
        if (body.size() - at < bytes || body.size() - at - bytes < 2) {
            return chunks;
        }
        if (body.substr(at + bytes, 2) != "\r\n") {
            chunks.Framing = Chunks::Broken;
            return chunks;
        }
        if (data != nullptr) {
            data->append(body.substr(at, bytes));
        }
        at += bytes + 2;
    }
    return chunks;
}

struct Field {
    std::string_view Name;
    std::string_view Value;
};

/// The value of the one field of this name, if there is one.
std::optional<std::string_view> ValueOf(const std::vector<Field>& fields, std::string_view name) {
    const auto field =
        std::ranges::find_if(fields, [&](const Field& each) { return SameIgnoringCase(each.Name, name); });
    return field == fields.end() ? std::nullopt : std::optional(field->Value);
}

int CountOf(const std::vector<Field>& fields, std::string_view name) {
    return static_cast<int>(
        std::ranges::count_if(fields, [&](const Field& each) { return SameIgnoringCase(each.Name, name); }));
}

RequestFraming Refused(Verdict verdict) {
    RequestFraming framing;
    framing.Is = verdict;
    return framing;
}

} // namespace

RequestFraming RequestFraming::Of(std::string_view received, const BodyBounds& bounds) {
    // Empty lines before a request, which some clients send after a body, are let go.
    std::size_t start = 0;
    while (received.substr(start, 2) == "\r\n") {
        start += 2;
    }
    const std::size_t headEnd = received.find("\r\n\r\n", start);
    // Each line with its CRLF, without the empty line that ends the head.
    const std::string_view head =
        received.substr(start, headEnd == std::string_view::npos ? std::string_view::npos : headEnd + 2 - start);
    if (BreaksItsLines(head)) {
        return Refused(Verdict::Malformed);
    }
    if (headEnd == std::string_view::npos) {
        const std::size_t lineStart = head.rfind("\r\n");
        const std::size_t lastLine = lineStart == std::string_view::npos ? head.size() : head.size() - lineStart - 2;
        return Refused(received.size() > LongestHead || lastLine > LongestLine ? Verdict::HeadTooLarge
                                                                               : Verdict::Coming);
    }
    const std::size_t bodyStart = headEnd + 4;
    if (bodyStart > LongestHead) {
        return Refused(Verdict::HeadTooLarge);
    }

    // The request line: a method, a target and the version, a space between each.
    const std::string_view requestLine = head.substr(0, head.find("\r\n"));
    if (requestLine.size() + 2 > LongestLine) {
        return Refused(Verdict::TargetTooLong);
    }
    const std::size_t firstSpace = requestLine.find(' ');
    const std::size_t secondSpace = requestLine.find(' ', firstSpace == std::string_view::npos ? 0 : firstSpace + 1);
    if (firstSpace == std::string_view::npos || secondSpace == std::string_view::npos) {
        return Refused(Verdict::Malformed);
    }
    const std::string_view method = requestLine.substr(0, firstSpace);
    const std::string_view target = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    const std::string_view version = requestLine.substr(secondSpace + 1);
    if (!IsToken(method) || !IsTarget(target) || (version != "HTTP/1.1" && version != "HTTP/1.0")) {
        return Refused(Verdict::Malformed);
    }

    // The fields: a name of token characters and its colon at once, then the value between optional spaces. A line
    // that begins with a space would fold into the one before, which HTTP/1.1 no longer allows.
    std::vector<Field> fields;
    for (std::size_t at = requestLine.size() + 2; at < head.size();) {
        const std::size_t end = head.find("\r\n", at);
        const std::string_view line = head.substr(at, end - at);
        at = end + 2;
        if (line.size() + 2 > LongestLine) {
            return Refused(Verdict::HeadTooLarge);
        }
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos || !IsToken(line.substr(0, colon))) {
            return Refused(Verdict::Malformed);
        }
        const std::string_view value = Trimmed(line.substr(colon + 1));
        if (!IsFieldValue(value)) {
            return Refused(Verdict::Malformed);
        }
        fields.push_back({line.substr(0, colon), value});
    }

    // A body whose length could be read in two ways would let a request hide another inside it, and a request that
    // names two hosts be taken for another site's; only chunks are a coding that the server reads, and only from a
    // client of HTTP/1.1.
    const auto length = ValueOf(fields, "content-length");
    const auto coding = ValueOf(fields, "transfer-encoding");
    const int lengths = CountOf(fields, "content-length");
    const int codings = CountOf(fields, "transfer-encoding");
    if (lengths > 1 || codings > 1 || (lengths > 0 && codings > 0) || CountOf(fields, "host") > 1 ||
        (coding && (!SameIgnoringCase(*coding, "chunked") || version != "HTTP/1.1")) ||
        (length && (length->empty() || !std::ranges::all_of(*length, [](char c) { return c >= '0' && c <= '9'; })))) {
        return Refused(Verdict::Malformed);
    }

    const bool isMethodTaken =
        std::ranges::any_of(bounds, [&](const auto& route) { return route.first.first == method; });
    if (!isMethodTaken) {
        return Refused(Verdict::NotAllowed);
    }
    const std::string_view path = target.substr(0, target.find('?'));
    const auto route = bounds.find({std::string(method), std::string(path)});
    const std::size_t most = route == bounds.end() ? 0 : route->second;

    std::size_t bytes = 0;
    // A length past what the server can count is past every route's bound.
    const bool isLengthBeyondCount =
        length &&
        std::from_chars(length->data(), length->data() + length->size(), bytes).ec == std::errc::result_out_of_range;
    const std::string_view body = received.substr(bodyStart);
    const auto chunks = coding ? ReadChunks(body) : Chunks{};
    if (chunks.Framing == Chunks::Broken) {
        return Refused(Verdict::Malformed);
    }
    if ((length && (isLengthBeyondCount || bytes > most)) ||
        (coding && (chunks.BeyondCount || chunks.Bytes > most || body.size() > most + ChunkFraming))) {
        return Refused(Verdict::BodyTooLarge);
    }
    const bool isWhole = coding ? chunks.Framing == Chunks::Whole : body.size() >= bytes;
    if (!isWhole) {
        RequestFraming framing;
        const auto expect = ValueOf(fields, "expect");
        framing.WantsContinue = expect && SameIgnoringCase(*expect, "100-continue");
        return framing;
    }

    RequestFraming framing;
    framing.Is = Verdict::Whole;
    std::string data;
    if (coding) {
        ReadChunks(body, &data);
        framing.Taken = bodyStart + chunks.End;
    } else {
        data = body.substr(0, bytes);
        framing.Taken = bodyStart + bytes;
    }
    std::string& request = framing.Request;
    request.reserve(bodyStart + data.size() + 32);
    request.append(requestLine).append("\r\n");
    for (const auto& [name, value] : fields) {
        // The body's framing is told anew below; the client's wait to go on was answered while its body came.
        if (value.empty() || SameIgnoringCase(name, "content-length") || SameIgnoringCase(name, "transfer-encoding") ||
            SameIgnoringCase(name, "expect")) {
            continue;
        }
        request.append(name).append(": ").append(value).append("\r\n");
    }
    if (!data.empty() || (method != "GET" && method != "HEAD")) {
        request.append("Content-Length: ").append(std::to_string(data.size())).append("\r\n");
    }
    request.append("\r\n").append(data);
    return framing;
}

} // namespace Corvel::Server
