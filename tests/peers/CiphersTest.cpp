/*
 * Checks the game's two ciphers against the openssl program in both directions, so that a mistake
 * which cancels out between our own encrypting and decrypting still shows.
 */
#include <gmock/gmock.h>

#include "game/core/Crypto.h"
#include "game/core/DESCryptor.h"
#include "game/core/XmlDataManager.h"
#include "platform/crypto/Encoding.h"
#include "platform/storage/Files.h"
#include "support/OpenSsl.h"
#include "support/TempFolder.h"

namespace duelgate::test {
namespace {

TEST(peer, ciphers) {
    const std::string key = XmlDataManager::SKey();
    // The one key serves as the IV too. OpenSSL 3 keeps DES in the legacy provider, and naming a
    // provider stops the default one from loading by itself, hence both.
    const std::vector<std::string> des{"-des-cbc", "-provider", "legacy", "-provider", "default",
                                       "-K",       ToHex(key),  "-iv",    ToHex(key)};
    const std::vector<std::string> aes{"-aes-256-cbc",     "-a", "-A", "-K", ToHex(Crypto::Key()), "-iv",
                                       ToHex(Crypto::Iv())};
    const TempFolder folder;
    // Sixteen bytes fill whole blocks of either cipher, where padding adds another block; 5001
    // leaves a part of one.
    for (const std::string& text :
         {std::string(), std::string("sixteen  letters"), std::string(R"({"name":"용사"})"), std::string(5001, 'x')}) {
        EXPECT_EQ(OpenSslEnc("-d", aes, Crypto::Encrypt(text)), text);
        EXPECT_EQ(Crypto::Decrypt2(OpenSslEnc("-e", aes, text)), text);

        DESCryptor::EncryptFile(folder.Write("plain", text), folder / "ours", key);
        EXPECT_EQ(OpenSslEnc("-d", des, ReadFile(folder / "ours").value()), text);
        // A byte order mark in the encrypted file must not come back as part of the text.
        const auto theirs = folder.Write("theirs", OpenSslEnc("-e", des, "\xEF\xBB\xBF" + text));
        EXPECT_EQ(DESCryptor::ReadDecryptFile(theirs, key), text);
    }
}

}  // namespace
}  // namespace duelgate::test
