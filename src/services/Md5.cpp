/*
 * Hashes bytes with OpenSSL's EVP interface and returns the MD5 digest as lowercase hex, or logs
 * the reason and returns nullopt when a step fails.
 */
#include "services/Md5.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <array>
#include <memory>

#include "engine/Log.h"

namespace vp {

namespace {
// These deleters let unique_ptr free the OpenSSL objects on every return path.
struct MdCtxFree {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};
struct MdFree {
    void operator()(EVP_MD* md) const { EVP_MD_free(md); }
};

std::string LastCryptoError() {
    const unsigned long code = ERR_get_error();
    // Drops the remaining queued errors, so that a later failure on this thread doesn't report
    // them as its own.
    ERR_clear_error();
    if (code == 0) return "unknown error";
    std::array<char, 256> buf{};
    ERR_error_string_n(code, buf.data(), buf.size());
    return buf.data();
}
}  // namespace

std::optional<std::string> Md5Hex(std::string_view bytes) {
    const std::unique_ptr<EVP_MD, MdFree> md(EVP_MD_fetch(nullptr, "MD5", nullptr));
    const std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    // The null checks come first and short-circuit, so no EVP call gets a missing digest or
    // context.
    if (!md || !ctx || EVP_DigestInit_ex(ctx.get(), md.get(), nullptr) != 1 ||
        EVP_DigestUpdate(ctx.get(), bytes.data(), bytes.size()) != 1 ||
        EVP_DigestFinal_ex(ctx.get(), digest.data(), &length) != 1) {
        Log::Error("MD5 is not available: " + LastCryptoError());
        return std::nullopt;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High four bits first: 0x3F becomes "3f".
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 0x0F];
    }
    return out;
}

}  // namespace vp
