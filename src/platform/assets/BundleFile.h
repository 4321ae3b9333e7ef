#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/storage/DataNode.h"

namespace duelgate {

/// An asset as a bundle stores it. The two readers throw if what they read is damaged.
struct PackedAsset {
    std::string className;
    std::string id;
    std::function<DataNode()> readDocument;
    std::function<std::string()> readBytes;  // Empty if the asset has only its document.

    static PackedAsset Of(std::string className, std::string id, DataNode document, std::string bytes = {});
};

/// A bundle file is a zip archive: "<class>/<id>" holds a document and "<class>/<id>.bin" its bytes. The same assets
/// always give the same file.
std::string WriteBundleFile(const std::vector<PackedAsset>& assets);

/// Lists the assets and unpacks none. Throws `std::runtime_error` if this is no archive.
std::vector<PackedAsset> ReadBundleFile(std::string bytes);
/// The same of a file, which is mapped rather than read: only what is unpacked is read. Throws `std::runtime_error`
/// if the file cannot be read or is no archive.
std::vector<PackedAsset> ReadBundleFile(const std::filesystem::path& file);

}  // namespace duelgate
