/*
 * Turns PEM text into trust decisions and server credentials by way of OpenSSL. On the client
 * side, Judge installs JudgeChain as a context's verifier; in a handshake it rewrites the shown
 * chain as PEM and hands it to Accepts, which compares the leaf's key fingerprint with the known
 * one and falls back on the system's authorities. On the server side, MakeSelfSigned produces a
 * PEM pair in the form that ServerContext loads. OpenSSL objects are mostly held in unique_ptr
 * aliases, and verdicts live in a mutex-guarded State.
 */
#include "engine/net/Tls.h"

#include <arpa/inet.h>
#include <fmt/format.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <mutex>
#include <stdexcept>

namespace Corvel::Tls {
namespace {

// 315,360,000 seconds: ten years of 365 days, leap days not counted.
constexpr long ValidSeconds = 10L * 365 * 24 * 3600;
/// A clock that runs a little behind still takes a certificate made just now.
constexpr long BackdateSeconds = 3600;

// The freeing function is a template argument, so the deleter has no state and each alias needs
// only the matching OpenSSL call.
template <class T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* value) const { Free(value); }
};
using BioPtr = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;
using X509Ptr = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using KeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using StorePtr = std::unique_ptr<X509_STORE, Deleter<X509_STORE, X509_STORE_free>>;
using StoreContextPtr = std::unique_ptr<X509_STORE_CTX, Deleter<X509_STORE_CTX, X509_STORE_CTX_free>>;

// Frees the certificates along with the stack, so whatever is pushed onto a ChainPtr must be owned
// by it alone.
void FreeChain(STACK_OF(X509) * chain) {
    sk_X509_pop_free(chain, X509_free);
}
using ChainPtr = std::unique_ptr<STACK_OF(X509), Deleter<STACK_OF(X509), FreeChain>>;

// The BIO reads the caller's bytes in place without copying them, so the text must outlive it.
BioPtr Reader(std::string_view text) {
    return BioPtr(BIO_new_mem_buf(text.data(), static_cast<int>(text.size())));
}

// Reading stops at the first block that fails to parse, just as at the end of the text. A broken
// second certificate therefore yields a list of one, not an error, and callers test only for an
// empty list.
std::vector<X509Ptr> ReadCertificates(std::string_view pem) {
    std::vector<X509Ptr> certificates;
    const auto bio = Reader(pem);
    while (X509* certificate = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr)) {
        certificates.emplace_back(certificate);
    }
    return certificates;
}

// The bytes belong to the BIO, hence the copy into a string before the BIO is freed.
std::string Written(BIO* bio) {
    char* bytes = nullptr;
    const long size = BIO_get_mem_data(bio, &bytes);
    return std::string(bytes, static_cast<std::size_t>(size));
}

// Only the parse result counts; the buffer has the size of an IPv6 address, which also holds the
// shorter IPv4 one.
bool IsAddress(const std::string& host) {
    unsigned char address[sizeof(in6_addr)];
    return inet_pton(AF_INET, host.c_str(), address) == 1 || inet_pton(AF_INET6, host.c_str(), address) == 1;
}

// Strips the brackets that a URL puts around an IPv6 address, since inet_pton takes none: "[::1]"
// becomes "::1", and "example.org" stays as it is.
std::string Bare(std::string_view host) {
    if (host.starts_with('[') && host.ends_with(']')) {
        host = host.substr(1, host.size() - 2);
    }
    return std::string(host);
}

void Check(bool done, const char* what) {
    if (!done) {
        throw std::runtime_error(fmt::format("TLS: cannot {}", what));
    }
}

} // namespace

std::optional<std::string> Fingerprint(std::string_view certificatePem) {
    const auto certificates = ReadCertificates(certificatePem);
    if (certificates.empty()) {
        return std::nullopt;
    }
    // Given a null pointer, i2d_X509_PUBKEY allocates the buffer itself, so it is released right
    // after hashing, before either outcome returns. The hash covers the encoded public key with
    // its algorithm, not the certificate's names or dates.
    unsigned char* key = nullptr;
    const int size = i2d_X509_PUBKEY(X509_get_X509_PUBKEY(certificates.front().get()), &key);
    if (size <= 0) {
        return std::nullopt;
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    const bool hashed = EVP_Digest(key, static_cast<std::size_t>(size), digest, &length, EVP_sha256(), nullptr) == 1;
    OPENSSL_free(key);
    if (!hashed) {
        return std::nullopt;
    }
    std::string text;
    for (unsigned int at = 0; at < length; ++at) {
        text += fmt::format("{:02x}", digest[at]);
    }
    return text;
}

bool IsVouchedFor(std::string_view chainPem, std::string_view host) {
    auto certificates = ReadCertificates(chainPem);
    if (certificates.empty()) {
        return false;
    }
    const StorePtr store(X509_STORE_new());
    if (!store || X509_STORE_set_default_paths(store.get()) != 1) {
        return false;
    }
    // Ownership of every certificate but the leaf moves to this stack. The leaf stays in
    // `certificates`, which is declared earlier than the context and so outlives it.
    const ChainPtr intermediates(sk_X509_new_null());
    for (std::size_t at = 1; at < certificates.size(); ++at) {
        sk_X509_push(intermediates.get(), certificates[at].release());
    }
    const StoreContextPtr context(X509_STORE_CTX_new());
    if (!context ||
        X509_STORE_CTX_init(context.get(), store.get(), certificates.front().get(), intermediates.get()) != 1) {
        return false;
    }
    // The purpose, and the name set below, become part of the verification itself, so
    // X509_verify_cert fails on a valid chain that is meant for another use or host.
    X509_STORE_CTX_set_purpose(context.get(), X509_PURPOSE_SSL_SERVER);
    X509_VERIFY_PARAM* parameters = X509_STORE_CTX_get0_param(context.get());
    const std::string name = Bare(host);
    // Addresses and DNS names are matched against different kinds of entries in a certificate, so
    // the host must go in as the right one.
    const bool named = IsAddress(name) ? X509_VERIFY_PARAM_set1_ip_asc(parameters, name.c_str()) == 1
                                       : X509_VERIFY_PARAM_set1_host(parameters, name.c_str(), name.size()) == 1;
    return named && X509_verify_cert(context.get()) == 1;
}

KeyPair MakeSelfSigned(const std::vector<std::string>& names) {
    const KeyPtr key(EVP_EC_gen("P-256"));
    Check(key != nullptr, "make a key");
    const X509Ptr certificate(X509_new());
    // Versions count from zero: 2 means X.509 v3, which the extensions added below require.
    Check(certificate && X509_set_version(certificate.get(), 2) == 1, "make a certificate");
    unsigned char serial[16];
    Check(RAND_bytes(serial, sizeof(serial)) == 1, "draw a serial number");
    // With the top bit clear, the serial needs no extra zero byte in front to be encoded as a
    // positive integer: 0xFF becomes 0x7F.
    serial[0] &= 0x7F;
    BIGNUM* number = BN_bin2bn(serial, sizeof(serial), nullptr);
    BN_to_ASN1_INTEGER(number, X509_get_serialNumber(certificate.get()));
    BN_free(number);
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -BackdateSeconds);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), ValidSeconds);
    X509_NAME* subject = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>("Corvel server"),
                               -1, -1, 0);
    // Issuer and subject are the same because the certificate signs itself. The name is copied, so
    // the subject must be complete by now.
    X509_set_issuer_name(certificate.get(), subject);
    X509_set_pubkey(certificate.get(), key.get());

    std::string alternatives;
    for (const auto& each : names) {
        const std::string name = Bare(each);
        // The list is parsed as text in which these characters are syntax, so a name holding one
        // is left out unless it is an IPv6 address. {"[::1]", "game.local", "a,b"} gives
        // "IP:::1,DNS:game.local".
        if (name.empty() || (name.find_first_of(",:=") != std::string::npos && !IsAddress(name))) {
            continue;
        }
        alternatives += fmt::format("{}{}:{}", alternatives.empty() ? "" : ",", IsAddress(name) ? "IP" : "DNS", name);
    }
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate.get(), certificate.get(), nullptr, nullptr, 0);
    for (const auto& [nid, value] : {std::pair{NID_subject_alt_name, alternatives},
                                     std::pair{NID_basic_constraints, std::string("critical,CA:FALSE")},
                                     std::pair{NID_ext_key_usage, std::string("serverAuth")}}) {
        // Happens when no usable name was given; the certificate then carries no alternative
        // names.
        if (value.empty()) {
            continue;
        }
        X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
        Check(extension != nullptr, "name the certificate's uses");
        // X509_add_ext stores a copy, so the extension is still freed here.
        X509_add_ext(certificate.get(), extension, -1);
        X509_EXTENSION_free(extension);
    }
    // The signature covers all the fields set above, so it has to come last. X509_sign returns the
    // signature's size, hence the test for more than zero.
    Check(X509_sign(certificate.get(), key.get(), EVP_sha256()) > 0, "sign the certificate");

    const BioPtr certificateText(BIO_new(BIO_s_mem()));
    const BioPtr keyText(BIO_new(BIO_s_mem()));
    // No cipher is given, so the key is written as unencrypted PEM, which ServerContext reads back
    // without a passphrase.
    Check(PEM_write_bio_X509(certificateText.get(), certificate.get()) == 1 &&
              PEM_write_bio_PrivateKey(keyText.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1,
          "write the certificate");
    return {Written(certificateText.get()), Written(keyText.get())};
}

ServerContext::ServerContext(const std::string& certificatePem, const std::string& keyPem) {
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    Check(context != nullptr, "start");
    _context = context;
    SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION);
    // The key exchanges that cost a server least, which every client offers: one that prefers a costlier curve, as
    // some systems' settings have it, is asked for one of these, so that a stranger's flood of handshakes buys no more
    // work than a game's. P-384 and P-521 would each cost the server ten times as much.
    Check(SSL_CTX_set1_groups_list(context, "X25519:P-256") == 1, "choose the key exchanges");
    auto certificates = ReadCertificates(certificatePem);
    Check(!certificates.empty() && SSL_CTX_use_certificate(context, certificates.front().get()) == 1,
          "read the certificate");
    // The certificates after the leaf are sent to clients as its chain. The add1 call takes its
    // own reference, so the list may free its certificates on return.
    for (std::size_t at = 1; at < certificates.size(); ++at) {
        SSL_CTX_add1_chain_cert(context, certificates[at].get());
    }
    const auto bio = Reader(keyPem);
    const KeyPtr key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
    Check(key && SSL_CTX_use_PrivateKey(context, key.get()) == 1 && SSL_CTX_check_private_key(context) == 1,
          "read the key that belongs to the certificate");
}

ServerContext::~ServerContext() {
    SSL_CTX_free(static_cast<SSL_CTX*>(_context));
}

// Held by shared_ptr, so copies of a ServerTrust share one verdict. The mutex guards both fields.
struct ServerTrust::State {
    std::mutex Mutex;
    std::optional<std::string> Accepted;
    bool Refused = false;
};

ServerTrust::ServerTrust(std::string host, std::optional<std::string> pin, bool trustsFirstContact)
    : _host(Bare(host)),
      _pin(std::move(pin)),
      _trustsFirstContact(trustsFirstContact),
      _state(std::make_shared<State>()) {}

bool ServerTrust::Accepts(std::string_view chainPem) {
    // A chain without a readable leaf is turned down before the state is touched, so it does not
    // count as a refusal in HasRefused.
    const auto seen = Fingerprint(chainPem);
    if (!seen) {
        return false;
    }
    const std::lock_guard lock(_state->Mutex);
    // The key accepted last takes the place of the pin. With pin A, a vouched-for server showing B
    // is accepted and B becomes the known key; A then passes only if an authority vouches for it.
    const auto& known = _state->Accepted ? _state->Accepted : _pin;
    // The cheap comparisons come first, so the system's authorities are consulted only when the
    // key does not settle the matter.
    if ((!known && _trustsFirstContact) || (known && *known == *seen) || IsVouchedFor(chainPem, _host)) {
        _state->Accepted = seen;
        return true;
    }
    // Stays set even if a later chain is accepted.
    _state->Refused = true;
    return false;
}

std::optional<std::string> ServerTrust::Accepted() const {
    const std::lock_guard lock(_state->Mutex);
    return _state->Accepted;
}

bool ServerTrust::HasRefused() const {
    const std::lock_guard lock(_state->Mutex);
    return _state->Refused;
}

namespace {

/// The chain that the server showed, leaf first, as PEM.
std::string ShownChain(X509_STORE_CTX* store) {
    const BioPtr bio(BIO_new(BIO_s_mem()));
    X509* leaf = X509_STORE_CTX_get0_cert(store);
    if (leaf) {
        PEM_write_bio_X509(bio.get(), leaf);
    }
    const STACK_OF(X509)* rest = X509_STORE_CTX_get0_untrusted(store);
    for (int at = 0; rest && at < sk_X509_num(rest); ++at) {
        X509* each = sk_X509_value(rest, at);
        // The untrusted stack may hold the leaf too; skipping that pointer keeps it from being
        // written twice.
        if (each != leaf) {
            PEM_write_bio_X509(bio.get(), each);
        }
    }
    return Written(bio.get());
}

// Replaces OpenSSL's own chain verification, so nothing but Accepts checks the chain. The error
// set on refusal is what the handshake reports as the reason.
int JudgeChain(X509_STORE_CTX* store, void* trust) {
    if (static_cast<ServerTrust*>(trust)->Accepts(ShownChain(store))) {
        return 1;
    }
    X509_STORE_CTX_set_error(store, X509_V_ERR_CERT_REJECTED);
    return 0;
}

} // namespace

void ServerTrust::Judge(void* nativeClientContext) {
    // The context keeps the bare `this`, so the trust must also stay at the same address. The
    // verify mode is left as it is: a client's handshake ends on a refusal only under
    // SSL_VERIFY_PEER.
    SSL_CTX_set_cert_verify_callback(static_cast<SSL_CTX*>(nativeClientContext), &JudgeChain, this);
}

} // namespace Corvel::Tls
