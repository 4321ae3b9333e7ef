/*
 * Enciphers and deciphers whole strings with OpenSSL. The two factories settle the algorithm's
 * name, the key and the vector, and both `Encrypt` and `Decrypt` go through `Run`, which takes the
 * direction. `Run` makes a new context for each call, so a call starts again from the stored
 * vector and leaves nothing behind for the next.
 */
#include "platform/crypto/Cipher.h"

#include <memory>
#include <stdexcept>

#include <openssl/err.h>
#include <openssl/evp.h>

#include "platform/crypto/OpenSslBytes.h"
#include "platform/text/Format.h"

namespace duelgate {
namespace {

using openssl::In, openssl::Out, openssl::SizeOf;

void RequireSize(std::string_view bytes, size_t size, std::string_view what) {
    if (bytes.size() == size) return;
    throw std::invalid_argument(Format("{0} has {1} bytes, not {2}.", what, size, bytes.size()));
}

}  // namespace

Cipher Cipher::Aes256(std::string_view key, std::string_view iv) {
    RequireSize(key, 32, "An AES-256 key");
    RequireSize(iv, 16, "An AES initialisation vector");
    return Cipher("AES-256-CBC", std::string(key), iv);
}

Cipher Cipher::Des(std::string_view key, std::string_view iv) {
    RequireSize(key, 8, "A DES key");
    RequireSize(iv, 8, "A DES initialisation vector");

    // OpenSSL has single DES switched off. Triple DES with one key three times gives the same bytes.
    return Cipher("DES-EDE3-CBC", std::string(key).append(key).append(key), iv);
}

Cipher::Cipher(std::string algorithm, std::string key, std::string_view iv)
    : algorithm(std::move(algorithm)), key(std::move(key)), iv(iv) {}

std::string Cipher::Encrypt(std::string_view plain) const {
    // Padding makes input of any length acceptable. Should OpenSSL fail all the same, `value`
    // throws `std::bad_optional_access`.
    return Run(Direction::Encrypt, plain).value();
}

std::optional<std::string> Cipher::Decrypt(std::string_view enciphered) const {
    return Run(Direction::Decrypt, enciphered);
}

std::optional<std::string> Cipher::Run(Direction direction, std::string_view input) const {
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                                  EVP_CIPHER_CTX_free);
    // An unknown name gives a null cipher, which the initialisation refuses, so it ends in the
    // same exception.
    if (!context || !EVP_CipherInit(context.get(), EVP_get_cipherbyname(algorithm.c_str()), In(key), In(iv),
                                    direction == Direction::Encrypt)) {
        throw std::runtime_error(Format("OpenSSL does not offer {0}.", algorithm));
    }

    // Padding adds from one byte to a whole block: 16 bytes become 32 with AES.
    std::string output(input.size() + EVP_MAX_BLOCK_LENGTH, '\0');
    int bodySize = 0;
    int tailSize = 0;
    // The final call writes behind the body and, when deciphering, checks the padding. Of 32 AES
    // bytes that hold 20 of text, the update gives 16 and the final call the other 4.
    if (!EVP_CipherUpdate(context.get(), Out(output), &bodySize, In(input), SizeOf(input)) ||
        !EVP_CipherFinal(context.get(), Out(output) + bodySize, &tailSize)) {
        ERR_clear_error();  // Or the thread's next TLS call would take the error for its own.
        return std::nullopt;
    }
    output.resize(bodySize + tailSize);
    return output;
}

}  // namespace duelgate
