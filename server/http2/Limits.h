#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

/// What one connection and one call of the backend may cost, and what each is measured against.
namespace Corvel::Server::Http2::Limits {

/// A request's message, counted as its bytes arrive; past it the call is answered RESOURCE_EXHAUSTED at once.
constexpr std::size_t RequestBytes = 4u << 20;
/// The calls that one connection has open at once, refused past it whether or not the client acknowledged it.
constexpr std::uint32_t StreamsPerConnection = 32;
/// The calls of one connection that the workers have in hand at once, or whose answers have yet to leave: the others
/// wait their turn on the connection, as they do while its answers wait behind windows that the client shut. A game
/// has a few calls out at once; a client that keeps its windows shut holds no more answers than these.
constexpr long CallsAtOnce = 4;
/// A call's header list as it decodes, names and values with 32 bytes each as HTTP/2 counts them: a few hundred bytes
/// for the game's calls. A header block that points many times at one entry of the table decodes to far more than it
/// weighs, so this is counted on what it decodes to, and holds whether the client acknowledged it or not.
constexpr std::size_t HeaderListBytes = 16u << 10;
/// The table of header compression that a client may fill, the least HTTP/2 allows a client to expect.
constexpr std::uint32_t HeaderTableBytes = 4096;
/// The CONTINUATION frames after a HEADERS frame: a header list within the bound above needs none of them.
constexpr std::size_t Continuations = 4;
/// The answers to PINGs and SETTINGS that may wait to be sent; a client that sends more than that without reading
/// them is ended.
constexpr std::size_t QueuedAcks = 64;
/// The entries of one SETTINGS frame: HTTP/2 knows seven.
constexpr std::size_t SettingsEntries = 16;
/// Streams that a client may reset: this many at once, and this many more each second.
constexpr std::uint64_t ResetBurst = 128;
constexpr std::uint64_t ResetsPerSecond = 16;
/// Frames that ask the server for work and carry no call (PING, SETTINGS, RST_STREAM, PRIORITY, GOAWAY, types that
/// HTTP/2 does not know, empty DATA, HEADERS for a stream past `StreamsPerConnection`, and WINDOW_UPDATE beyond two for
/// each call and each DATA frame of an answer): this many at once, and this many more each second. A gRPC client sends
/// a few a second at most.
constexpr int ControlBurst = 64;
constexpr int ControlPerSecond = 16;
/// The server's SETTINGS must be acknowledged within this long, a round trip even on a network that stalls as long as
/// `Unread` allows: a client that has not, keeps the bounds of its streams and header lists unheard, and is let go.
constexpr auto SettingsAcknowledged = std::chrono::seconds(10);
/// The window of one call's request and of the connection: what a client may send before it hears that more is
/// welcome.
constexpr std::int32_t StreamWindow = 1 << 20;
constexpr std::int32_t ConnectionWindow = 4 << 20;
/// The requests that one connection may have in hand, arrived or being answered: past it, what arrives is not
/// acknowledged, and the client waits for the window to open again.
constexpr std::size_t RequestsInHandBytes = 2 * RequestBytes + (1u << 20);
/// The answers that wait to be taken by the client: past it, nothing more is read from it until they are.
constexpr std::size_t AnswersWaitingBytes = 4u << 20;
/// The WINDOW_UPDATEs that calls and answers may give a client cause to send and it has not sent yet: those past it
/// are weighed as any other frame that carries no call. The calls that a connection may have open, and every DATA
/// frame of the answers that may wait for it, twice over.
constexpr std::uint64_t WindowUpdatesOwed = 2 * (StreamsPerConnection + (AnswersWaitingBytes >> 14));
/// The encrypted bytes that wait for the socket: past it, nothing more is read either.
constexpr std::size_t UnsentBytes = 256u << 10;
/// What a secured connection costs outside the HTTP/2 library, counted whole: the TLS state and its buffers.
constexpr std::size_t TlsBytes = 48u << 10;
/// What one connection may take in all before it is ended: its requests and answers within their bounds, and room for
/// the HTTP/2 library's state.
constexpr std::size_t ConnectionBytes = RequestsInHandBytes + AnswersWaitingBytes + ConnectionWindow + (2u << 20);

/// The longest deadline that a call may ask for; one that asks for more has this.
constexpr auto LongestDeadline = std::chrono::hours(24);
/// A connection that has not finished its TLS handshake by then is let go: the time that its bytes waited for their
/// turn at a busy loop not counted, since that is the server's, and in all by the second bound however long they
/// waited.
constexpr auto Handshake = std::chrono::seconds(3);
constexpr auto HandshakeBesideTurns = std::chrono::seconds(10);
/// A connection whose socket takes none of what waits for it for this long is ended: its client does not read, or is
/// gone. A network that stalls that long loses its calls anyway.
constexpr auto Unread = std::chrono::seconds(10);
/// A connection with answers waiting that the client's windows let none of out for this long is ended: a gRPC client
/// opens its windows as it reads, so only one that means to hold the answers keeps them shut.
constexpr auto ShutWindow = std::chrono::seconds(3);
/// A client that reads opens its windows again within a round trip. One whose answers wait behind them longer than this
/// while the connections hold more than connection_memory_mb is ended, for what it holds is what the server is short
/// of.
constexpr auto WindowReopens = std::chrono::seconds(1);
/// A connection that sent part of a call and then nothing for this long is ended: a gRPC client sends a call whole, as
/// fast as the windows let it.
constexpr auto PartialCall = std::chrono::seconds(2);
/// A call has this long from its HEADERS to the end of its request, however steadily its bytes trickle in: the
/// largest request the server takes crosses a slow line in a few seconds.
constexpr auto WholeCall = std::chrono::seconds(20);
/// A connection that is to end has this long to be sent the answers to the calls that it has in hand and its GOAWAY,
/// and for its client to close its side: the workers answer a call in a few milliseconds, a password in a few dozen.
constexpr auto Leaving = std::chrono::seconds(5);
/// What a connection that is to end reads and drops once its side is shut, for the bytes that its client sent before
/// it heard: what the windows let it have on the way, and its frames that carry no call. One that sends more is not
/// listening, and is let go at once.
constexpr std::size_t LingerBytes = ConnectionWindow + (1u << 20);
/// A connection with no call for this long is ended, as web servers end idle keep-alive connections: a game in play
/// calls every few seconds to a minute, and one that wakes after longer opens a new connection for its next call at the
/// cost of a TLS handshake, while nobody holds a connection for nothing. Under pressure idle ones give way first
/// anyway.
constexpr auto Idle = std::chrono::minutes(5);

} // namespace Corvel::Server::Http2::Limits
