// What the file server may hand the game: its list of bundles, up to the first NUL of the input, and a bundle file, the
// rest. No list may crash the update pass, make it touch a file outside the bundle folder, or leave a list behind that
// the next start refuses; no bundle may crash its opening or the loading of any asset in it.
//
// A bundle that begins with "PK" is the file as it stands. Any other is a row of entries, each a byte of its name's
// length, the name, two bytes of its content's length (low first) and the content, which the target stores in an
// archive, so that the mutations reach the assets' documents rather than break the archive's checksums.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/Target.h"
#include "game/assets/NewGameUpdater.h"
#include "platform/assets/Assets.h"
#include "platform/log/Log.h"
#include "platform/storage/Files.h"
#include "support/GameStage.h"

namespace duelgate::test {
namespace {

/// What the device held from an earlier pass: one bundle that the server still has, and one that it may not.
constexpr std::string_view kLocalList =
    "<BundleList><Bundle><BundleName>common_etc</BundleName><LastModified>2026-12-01</LastModified></Bundle>"
    "<Bundle><BundleName>stale</BundleName><LastModified>2026-11-01</LastModified></Bundle></BundleList>";
constexpr std::string_view kFuzzedBundle = "fuzzed_bundle";

uint32_t Crc32(std::string_view bytes) {
    static const auto kTable = [] {
        std::array<uint32_t, 256> table{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t value = i;
            for (int bit = 0; bit < 8; ++bit) value = value & 1 ? 0xEDB88320 ^ (value >> 1) : value >> 1;
            table[i] = value;
        }
        return table;
    }();
    uint32_t crc = 0xFFFFFFFF;
    for (const char byte : bytes) crc = kTable[(crc ^ static_cast<uint8_t>(byte)) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

/// Low byte first, as an archive holds numbers; at most four.
void Put(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i) & 0xFF);
}

/// The entries in an archive without compression.
std::string StoredArchive(std::string_view entries) {
    std::string files, directory;
    int count = 0;
    const auto take = [&](size_t length) {
        const std::string_view part = entries.substr(0, std::min(length, entries.size()));
        entries.remove_prefix(part.size());
        return part;
    };
    while (!entries.empty()) {
        const std::string_view name = take(static_cast<uint8_t>(take(1)[0]));
        const std::string_view lengthBytes = take(2);
        size_t length = 0;
        for (size_t i = 0; i < lengthBytes.size(); ++i)
            length |= size_t{static_cast<uint8_t>(lengthBytes[i])} << (8 * i);
        const std::string_view content = take(length);
        const uint32_t offset = static_cast<uint32_t>(files.size());
        const uint32_t crc = Crc32(content);
        for (std::string* header : {&files, &directory}) {
            const bool isCentral = header == &directory;
            Put(*header, isCentral ? 0x02014b50 : 0x04034b50, 4);
            if (isCentral) Put(*header, 20, 2);
            Put(*header, 20, 2);  // The version that reads it.
            Put(*header, 0, 2);   // Flags.
            Put(*header, 0, 2);   // Stored.
            Put(*header, 0, 4);   // Time and date.
            Put(*header, crc, 4);
            Put(*header, static_cast<uint32_t>(content.size()), 4);
            Put(*header, static_cast<uint32_t>(content.size()), 4);
            Put(*header, static_cast<uint32_t>(name.size()), 2);
            Put(*header, 0, 2);  // Extra field.
            if (isCentral) {
                Put(*header, 0, 2);  // Comment.
                Put(*header, 0, 2);  // Disk.
                Put(*header, 0, 2);  // Attributes inside
                Put(*header, 0, 4);  // and outside.
                Put(*header, offset, 4);
            }
            *header += name;
        }
        files += content;
        ++count;
    }
    std::string archive = files + directory;
    Put(archive, 0x06054b50, 4);
    Put(archive, 0, 4);
    Put(archive, count, 2);
    Put(archive, count, 2);
    Put(archive, static_cast<uint32_t>(directory.size()), 4);
    Put(archive, static_cast<uint32_t>(files.size()), 4);
    Put(archive, 0, 2);
    return archive;
}

class Target {
public:
    Target() {
        Log::SetPrinting(false);
        folder = NewGameUpdater::Path();
        std::filesystem::create_directories(folder);
        // A file beside the bundle folder, which no list may reach.
        outside = folder.parent_path() / "outside.txt";
        Require(SaveFile(outside, "kept"), "The file beside the bundle folder could not be written.");
    }

    void Run(std::string_view input) {
        const size_t end = std::min(input.find('\0'), input.size());
        UpdateFrom(input.substr(0, end));
        Open(input.substr(std::min(end + 1, input.size())));
        // A closed bundle goes, with its file, at the end of the frame.
        stage.Frame();
        stage.TakeProblems();
        Require(ReadFile(outside) == "kept", "A list reached a file outside the bundle folder.");
    }

private:
    /// The steps of the update pass that read the lists, with the server's list as it came.
    void UpdateFrom(std::string_view serverList) {
        for (const std::string_view name : {"common_etc", "stale"}) {
            Require(SaveFile(folder / name, "bundle"), "A bundle of the device could not be written.");
        }
        Require(SaveFile(folder / NewGameUpdater::kLocalListName, kLocalList),
                "The device's list could not be written.");
        const std::filesystem::path serverCopy = folder / NewGameUpdater::kServerCopyName;
        Require(SaveFile(serverCopy, serverList), "The server's list could not be written.");
        if (!NewGameUpdater::XmlValidateCheck(serverCopy)) return;

        const Ref<NewGameUpdater> updater = Object::Create("Updater")->AddComponent<NewGameUpdater>();
        updater->MakeNowBundleList();
        updater->CheckUpdateNeeds();
        updater->UpdateLocalBundleInfoList();
        Require(NewGameUpdater::XmlValidateCheck(folder / NewGameUpdater::kLocalListName),
                "The list that the pass wrote does not pass its own check.");
        updater->GetObject()->DestroyNow();
    }

    void Open(std::string_view bytes) {
        const std::filesystem::path file = folder / kFuzzedBundle;
        Require(SaveFile(file, bytes.starts_with("PK") ? std::string(bytes) : StoredArchive(bytes)),
                "The bundle could not be written.");
        const Ref<Bundle> bundle = Assets::Open(file);
        if (!bundle) return;
        bundle->VerifyAll();
        Assets::Close(bundle);
    }

    GameStage stage;
    std::filesystem::path folder;
    std::filesystem::path outside;
    LogSubscription noExceptions = FailOnLoggedExceptions();
};

}  // namespace
}  // namespace duelgate::test

FUZZ_ENTRY(duelgate::test::Target)
