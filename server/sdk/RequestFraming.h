#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace Corvel::Server {

/// The most that a request's body may hold, by its method and path; a method that no route takes is not in it.
using BodyBounds = std::map<std::pair<std::string, std::string>, std::size_t>;

/// Where an HTTP/1.1 request ends, read once, by the message syntax and nothing looser: the request line and the
/// header lines as the grammar has them (a name of token characters followed at once by its colon; no line folded,
/// none longer than 8 KiB, the head 16 KiB in all), and the body by one `Content-Length` of digits or by chunks. What
/// it cannot read so is refused as soon as it has come in; what it can is written out again as one plain request, with
/// its body whole and its length told, so that whatever reads it after reads it exactly as it was framed here.
struct RequestFraming {
    enum class Verdict {
        /// More must come before the request is whole.
        Coming,
        Whole,
        /// 400: it breaks the message syntax, or its body could be framed in more than one way.
        Malformed,
        /// 431: the head or one of its lines is longer than a request's may be.
        HeadTooLarge,
        /// 414.
        TargetTooLong,
        /// 405: a method that no route takes.
        NotAllowed,
        /// 413: a body past its route's bound, told or come in.
        BodyTooLarge,
    };

    /// The request line and headers together, and any one line of them.
    static constexpr std::size_t LongestHead = 16 * 1024;
    static constexpr std::size_t LongestLine = 8 * 1024;
    /// What a body sent in chunks may hold past its route's bound, for the lines that frame the chunks.
    static constexpr std::size_t ChunkFraming = 4 * 1024;

    Verdict Is = Verdict::Coming;
    /// Whole: the request as written out again, its body after a `Content-Length` in place of any coding, without
    /// chunk extensions, trailers, `Expect` or fields of no value; and how many of the bytes received it took.
    std::string Request;
    std::size_t Taken = 0;
    /// Coming: the client waits to be told to go on with its body (`Expect: 100-continue`).
    bool WantsContinue = false;

    /// How the bytes received so far on a connection frame its next request, whose route's body takes what `bounds`
    /// says.
    static RequestFraming Of(std::string_view received, const BodyBounds& bounds);
};

} // namespace Corvel::Server
