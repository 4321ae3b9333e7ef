#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "game/core/XmlDataDic.h"
#include "game/core/XmlKeys.h"
#include "platform/routine/Routine.h"

namespace duelgate {

/// Loads and saves tables by name. A table that is missing or damaged loads as null or, with `createIfNotExist`, as a
/// new empty one. The game's own tables are all enciphered; the plain forms are for the developer's master copies.
///
/// The names of local stores hold ids that the backend chose, so a name that could lead out of its folder is refused.
class XmlDataManager {
public:
    using EType = XmlDataDic::EType;
    using Table = std::shared_ptr<XmlDataDic>;
    using Path = std::filesystem::path;

    /// Takes the result of an asynchronous load.
    struct Recver {
        Table datas;
    };

    static Table LoadXmlData(const std::string& name, EType type, bool createIfNotExist = false);
    static Routine LoadXmlDataAsync(std::shared_ptr<Recver> recver, std::string name, EType type,
                                    bool createIfNotExist = false);
    static Table CreateXmlData(const std::string& name, EType type);

    /// Rewrites the whole file. A failure is logged, leaves the old file as it was and answers false.
    static bool SaveXmlData(const Table& table) { return SaveXmlData_ENC(table); }

    // The enciphered forms, which those above stand for.
    static Table LoadXmlData_ENC(const std::string& name, EType type, bool createIfNotExist = false);
    static Table LoadXmlDataByEngineResources_ENC(const std::string& name);
    static Table LoadXmlDataByAssetBundle_ENC(const std::string& name);
    static Table LoadXmlDataByUserDirectory_ENC(const Path& folder, const std::string& name);
    static Routine LoadXmlDataAsync_ENC(std::shared_ptr<Recver> recver, std::string name, EType type,
                                        bool createIfNotExist = false);
    static Routine LoadXmlDataByEngineResourcesAsync_ENC(std::shared_ptr<Recver> recver, std::string name);
    static Routine LoadXmlDataByAssetBundleAsync_ENC(std::shared_ptr<Recver> recver, std::string name);
    static bool SaveXmlData_ENC(const Table& table);

    // The plain forms.
    static Table LoadXmlData_NoENC(const std::string& name, EType type, bool createIfNotExist = false);
    static Table LoadXmlDataByEngineResources(const std::string& name);
    static Table LoadXmlDataByAssetBundle(const std::string& name);
    static Table LoadXmlDataByUserDirectory(const Path& folder, const std::string& name);
    static Table LoadXmlDataByOriginalAsset(const Path& folder, const std::string& name);
    static bool SaveXmlData_NoENC(const Table& table);

    // There is no plain asynchronous load: these two decipher as well.
    static Routine LoadXmlDataByEngineResourcesAsync(std::shared_ptr<Recver> recver, std::string name);
    static Routine LoadXmlDataByAssetBundleAsync(std::shared_ptr<Recver> recver, std::string name);

    /// The folder that tables of a kind are saved to.
    static Path GetPath(EType type);
    static Path EngineResourcesPath();
    static Path EngineAssetBundlePath();
    static Path UserDirectoryPath();
    /// The developer's plain source copies: the setting "devtools.sourceTables", under the install folder unless it
    /// is absolute.
    static Path OriginalAssetPath();

    /// The key of the data-file cipher.
    static std::string SKey();
};

}  // namespace duelgate
