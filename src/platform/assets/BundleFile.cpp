/*
 * Stores bundles as zip archives and reads them back entry by entry. An asset's document lies
 * under "class/id", and its bytes, if it has some, under the same name with a suffix. Reading a
 * bundle lists the names at once but leaves the contents to closures, which share the archive and
 * keep it open as long as one of them lives. Writing collects all contents first, and the archive
 * is produced when it is closed.
 */
#include "platform/assets/BundleFile.h"

#include <cstdio>
#include <deque>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <unistd.h>
#include <zip.h>

#include "platform/storage/Files.h"

namespace duelgate {
namespace {

constexpr std::string_view kBytesSuffix = ".bin";
// 64 MiB, or 67,108,864 bytes. Read compares the stated size with it before allocating, and
// reports a larger entry as damaged.
constexpr zip_uint64_t kMaxEntryBytes = 64 << 20;
constexpr zip_uint32_t kCompressionLevel = 3;
// A DOS date holds the years since 1980 above bit 9, the month above bit 5 and the day below: 40 *
// 512 + 32 + 1 = 20513 is 1 January 2020. With a fixed date, the time of packing does not show in
// the bytes.
constexpr zip_uint16_t kFixedDosDate = (2020 - 1980) << 9 | 1 << 5 | 1;

// A zip archive without entries cannot be written, and a bundle may be empty.
constexpr const char* kMarkerEntry = "duelgate-bundle";

using Source = std::unique_ptr<zip_source_t, decltype(&zip_source_free)>;
using Zip = std::unique_ptr<zip_t, decltype(&zip_discard)>;

// The source only refers to the bytes and does not free them, so they must outlive it.
Source MemorySource(std::string_view bytes) {
    return {zip_source_buffer_create(bytes.data(), bytes.size(), 0, nullptr), &zip_source_free};
}

Zip OpenZip(const Source& source, int flags) {
    // On failure the source still belongs to the caller. On success the archive takes over one
    // reference, and the extra one taken below leaves the caller's valid.
    Zip zip(zip_open_from_source(source.get(), flags, nullptr), &zip_discard);
    if (!zip) throw std::runtime_error("it is not a bundle, or is cut short");
    zip_source_keep(source.get());  // The archive frees it too.
    return zip;
}

/// An archive's file, read as its entries are. The file stays open, so a bundle that the updater replaces by renaming
/// a new one over it goes on being read whole from the old one. Nothing of it is mapped: a program holds only the
/// entries that it reads, not the pages of the pictures and sounds that lie between them.
Source FileSource(const std::filesystem::path& file) {
    int descriptor = -1;
    try {
        descriptor = OpenWithoutWaiting(file, O_RDONLY);
    } catch (const std::system_error& error) {
        if (IsNeitherFileNorFolder(error.code())) throw std::runtime_error(error.code().message());
        throw std::runtime_error("the file is missing or unreadable");
    }
    FILE* stream = fdopen(descriptor, "rb");
    if (!stream) {
        // A failed fdopen leaves the descriptor open. Once it succeeds the stream owns the
        // descriptor, and later the source owns the stream, so each step cleans up only what it
        // still holds.
        close(descriptor);
        throw std::runtime_error("the file is missing or unreadable");
    }
    // Start 0 and length -1 take in the whole file.
    zip_source_t* source = zip_source_filep_create(stream, 0, -1, nullptr);
    if (!source) {
        std::fclose(stream);
        throw std::runtime_error("the file is missing or unreadable");
    }
    return {source, &zip_source_free};
}

class Archive {
public:
    explicit Archive(std::string bytes) : held(std::move(bytes)), zip(OpenZip(MemorySource(held), ZIP_RDONLY)) {}
    explicit Archive(const std::filesystem::path& file) : zip(OpenZip(FileSource(file), ZIP_RDONLY)) {}

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (zip_int64_t i = 0; i < zip_get_num_entries(zip.get(), 0); ++i) {
            if (const char* name = zip_get_name(zip.get(), i, 0)) names.emplace_back(name);
        }
        return names;
    }

    bool Has(const std::string& name) const { return zip_name_locate(zip.get(), name.c_str(), 0) >= 0; }

    std::string Read(const std::string& name) const {
        const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen(zip.get(), name.c_str(), 0),
                                                                      &zip_fclose);
        zip_stat_t entry;
        if (file && zip_stat(zip.get(), name.c_str(), 0, &entry) == 0 && entry.size <= kMaxEntryBytes) {
            std::string content(entry.size, '\0');
            char beyond = 0;
            // The checksum is tested by the read that finds the end.
            if (zip_fread(file.get(), content.data(), entry.size) == static_cast<zip_int64_t>(entry.size) &&
                zip_fread(file.get(), &beyond, 1) == 0) {
                return content;
            }
        }
        throw std::runtime_error(name + " is damaged");
    }

private:
    // Declared before `zip`, which reads from it, so that it is made first and destroyed last. An
    // archive must also stay where it is, because moving a short string moves its bytes;
    // ReadArchive therefore shares it by pointer. Empty when the archive is read from a file.
    std::string held;
    Zip zip;
};

// Works on the output only after zip_close has written it, since the size is taken from the
// finished source.
std::string ReadSource(const Source& source) {
    zip_stat_t written;
    if (zip_source_stat(source.get(), &written) < 0 || zip_source_open(source.get()) < 0) {
        throw std::runtime_error("cannot read back a bundle");
    }
    std::string bytes(written.size, '\0');
    zip_source_read(source.get(), bytes.data(), bytes.size());
    zip_source_close(source.get());
    return bytes;
}

std::vector<PackedAsset> ReadArchive(const std::shared_ptr<Archive>& archive) {
    if (!archive->Has(kMarkerEntry)) throw std::runtime_error("it is not a bundle");

    std::vector<PackedAsset> assets;
    for (const std::string& name : archive->Names()) {
        const size_t slash = name.find('/');
        // The marker has no slash and is passed over here. Bytes are not assets of their own but
        // are attached to their document below, so an id must not end in the suffix.
        if (slash == std::string::npos || name.ends_with(kBytesSuffix)) continue;
        // Only the first slash divides: "TextAsset/ui/Dialog" is the class "TextAsset" and the id
        // "ui/Dialog".
        PackedAsset& asset = assets.emplace_back(name.substr(0, slash), name.substr(slash + 1));
        // Holding the archive keeps it open after this function returns. The entry is read and
        // decoded anew at each call, so damage shows only then.
        asset.readDocument = [archive, name] { return DataNode::Decode(archive->Read(name)); };
        if (const std::string bytesName = name + std::string(kBytesSuffix); archive->Has(bytesName)) {
            asset.readBytes = [archive, bytesName] { return archive->Read(bytesName); };
        }
    }
    return assets;
}

}  // namespace

PackedAsset PackedAsset::Of(std::string className, std::string id, DataNode document, std::string bytes) {
    PackedAsset asset{std::move(className), std::move(id), [document = std::move(document)] { return document; }};
    // Empty bytes leave `readBytes` unset, and WriteBundleFile then writes no second entry.
    if (!bytes.empty()) asset.readBytes = [bytes = std::move(bytes)] { return bytes; };
    return asset;
}

std::string WriteBundleFile(const std::vector<PackedAsset>& assets) {
    std::deque<std::string> contents;  // The archive reads them only when it is closed.
    const Source output = MemorySource({});
    Zip zip = OpenZip(output, ZIP_TRUNCATE);

    const auto add = [&](const std::string& name, std::string content) {
        // A deque leaves its strings in place as it grows. In a vector they could move, and the
        // sources made earlier would point to freed memory.
        Source source = MemorySource(contents.emplace_back(std::move(content)));
        const zip_int64_t index = zip_file_add(zip.get(), name.c_str(), source.get(), ZIP_FL_ENC_UTF_8);
        if (index < 0) throw std::runtime_error("cannot pack " + name + ": " + zip_strerror(zip.get()));
        // The archive owns the source once it is added. Until then, as when adding fails, `source`
        // frees it.
        std::ignore = source.release();
        zip_set_file_compression(zip.get(), index, ZIP_CM_DEFLATE, kCompressionLevel);
        zip_file_set_dostime(zip.get(), index, 0, kFixedDosDate, 0);
    };
    add(kMarkerEntry, "1");
    for (const PackedAsset& asset : assets) {
        const std::string name = asset.className + "/" + asset.id;
        add(name, asset.readDocument().Encode());
        if (asset.readBytes) add(name + std::string(kBytesSuffix), asset.readBytes());
    }

    if (zip_close(zip.get()) < 0) throw std::runtime_error(zip_strerror(zip.get()));
    // A successful zip_close has freed the archive, so it must not be discarded as well. After a
    // failure it still exists, and `zip` discards it.
    std::ignore = zip.release();
    return ReadSource(output);
}

std::vector<PackedAsset> ReadBundleFile(std::string bytes) {
    return ReadArchive(std::make_shared<Archive>(std::move(bytes)));
}

std::vector<PackedAsset> ReadBundleFile(const std::filesystem::path& file) {
    return ReadArchive(std::make_shared<Archive>(file));
}

}  // namespace duelgate
