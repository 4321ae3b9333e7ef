#include "game/core/XmlDataManager.h"

#include <algorithm>
#include <functional>

#include "game/assets/AssetBundlesManager.h"
#include "game/core/DESCryptor.h"
#include "platform/log/Here.h"
#include "platform/log/Log.h"
#include "platform/storage/Files.h"
#include "platform/storage/Profile.h"
#include "platform/storage/Settings.h"
#include "platform/text/Utf8.h"

namespace duelgate {
namespace {

using EType = XmlDataManager::EType;
using Path = XmlDataManager::Path;
using Table = XmlDataManager::Table;

enum class Form { Enciphered, Plain };

Path FileOf(const Path& folder, const std::string& name, Form form) {
    return folder / (name + (form == Form::Enciphered ? ".txt" : ".xml"));
}

bool CheckFileName(const std::string& name) {
    const auto isUnsafe = [](char32_t c) { return c == '/' || c == '\\' || c < 0x20 || (c >= 0x7F && c <= 0x9F); };
    std::u32string characters = Utf8::Decode(name);
    if (std::ranges::none_of(characters, isUnsafe)) return true;
    std::ranges::replace_if(characters, isUnsafe, U'?');
    Log::Error("XmlDataManager : {0} cannot be the name of a file.", Utf8::Encode(characters));
    return false;
}

/// A store that was never saved fails here too, so a failure is an ordinary log line.
Table ParseTable(const std::string& name, EType type, const std::function<std::string()>& readText) {
    try {
        auto table = std::make_shared<XmlDataDic>(name, XmlDocument::Parse(readText()), type);
        if (!table->Element()) throw FormatError("The document is no table.");
        return table;
    } catch (const std::exception& error) {
        Log::Info("XmlDataManager : {0} was not loaded. {1}", name, error.what());
        return nullptr;
    }
}

Table LoadAsset(Ref<TextAsset> asset, const std::string& name, EType type, Form form) {
    if (!asset) return nullptr;
    return ParseTable(name, type, [&] {
        return form == Form::Plain ? asset->Text() : DESCryptor::ReadDecryptFile(*asset, XmlDataManager::SKey());
    });
}

Table LoadFile(const Path& folder, const std::string& name, EType type, Form form) {
    if (!CheckFileName(name)) return nullptr;
    Table table = ParseTable(name, type, [&] {
        if (std::filesystem::create_directories(folder)) {
            Log::Info("XmlDataManager : {0} Create Directory", folder.string());
        }
        const Path file = FileOf(folder, name, form);
        if (type == EType::USER_DIRECTORY) {
            // The player's own tables: a damaged one is set aside, and its last good copy stands in for it.
            const auto decode = [form](std::string_view bytes) {
                return form == Form::Enciphered ? DESCryptor::Decipher(bytes, XmlDataManager::SKey())
                                                : std::string(bytes);
            };
            // A table that was cleared is saved as no text, and is whole; bytes that are no document are damaged.
            const KeptFile kept = ReadKeptFile(file, [&](std::string_view bytes) {
                if (const std::string text = decode(bytes); !text.empty()) static_cast<void>(XmlDocument::Parse(text));
            });
            if (kept.bytes) return decode(*kept.bytes);
            throw std::runtime_error(file.string() + " is missing or unreadable.");
        }
        if (form == Form::Enciphered) return DESCryptor::ReadDecryptFile(file, XmlDataManager::SKey());
        if (auto text = ReadFile(file)) return std::move(*text);
        throw std::runtime_error(file.string() + " is missing or unreadable.");
    });
    if (table) Log::Info("XmlDataManager : {0} Load Xml", name);
    return table;
}

bool Save(const Table& table, Form form) {
    if (!table) {
        Log::Error("XmlDataDic를 찾을 수 없습니다.");
        return false;
    }
    if (!CheckFileName(table->XmlName())) return false;
    try {
        const Path folder = XmlDataManager::GetPath(table->Type());
        if (folder.empty()) return false;
        const Path file = FileOf(folder, table->XmlName(), form);
        if (table->Type() == EType::USER_DIRECTORY) {
            Log::Info("Try Save Xml {0}", file.string());
            const std::string text = table->XmlDoc().Write();
            return SaveKeptFile(file, form == Form::Plain ? text : DESCryptor::Encipher(text, XmlDataManager::SKey()));
        }
        if (form == Form::Plain) {
            Log::Info("Try Save Xml {0}", file.string());
            return SaveFile(file, table->XmlDoc().Write());
        }
        Log::Info("Try Save Xml to Text Type {0}", file.string());
        DESCryptor::WriteEncryptFile(table->XmlDoc(), file, XmlDataManager::SKey());
        return true;
    } catch (const std::exception& error) {
        Log::Error("XmlDataManager : {0} was not saved. {1}", table->XmlName(), error.what());
        return false;
    }
}

Ref<TextAsset> BundledAsset(const std::string& name) {
    return AssetBundlesManager::LoadResource<TextAsset>(TemplateType::Common_Xml, name);
}

}  // namespace

Table XmlDataManager::LoadXmlData(const std::string& name, EType type, bool createIfNotExist) {
    return LoadXmlData_ENC(name, type, createIfNotExist);
}

Routine XmlDataManager::LoadXmlDataAsync(std::shared_ptr<Recver> recver, std::string name, EType type,
                                         bool createIfNotExist) {
    return LoadXmlDataAsync_ENC(std::move(recver), std::move(name), type, createIfNotExist);
}

Table XmlDataManager::CreateXmlData(const std::string& name, EType type) {
    Log::Info("XmlDataManager : {0} Create Xml", name);
    return std::make_shared<XmlDataDic>(name, XmlDocument{XmlElement{XmlDataDic::kRootName}}, type);
}

Table XmlDataManager::LoadXmlData_ENC(const std::string& name, EType type, bool createIfNotExist) {
    Table table;
    switch (type) {
        case EType::ASSET_BUNDLE_XML: table = LoadXmlDataByAssetBundle_ENC(name); break;
        case EType::USER_DIRECTORY: table = LoadXmlDataByUserDirectory_ENC(UserDirectoryPath(), name); break;
        case EType::ORIGINAL_RESOURCES: Log::Error("{0}, XmlType only using to NoENC", Here()); return nullptr;
        default: table = LoadXmlDataByEngineResources_ENC(name); break;
    }
    return !table && createIfNotExist ? CreateXmlData(name, type) : table;
}

Table XmlDataManager::LoadXmlDataByEngineResources_ENC(const std::string& name) {
    return LoadAsset(Assets::FindByName<TextAsset>(name), name, EType::ENGINE_RESOURCES, Form::Enciphered);
}

Table XmlDataManager::LoadXmlDataByAssetBundle_ENC(const std::string& name) {
    return LoadAsset(BundledAsset(name), name, EType::ASSET_BUNDLE_XML, Form::Enciphered);
}

Table XmlDataManager::LoadXmlDataByUserDirectory_ENC(const Path& folder, const std::string& name) {
    return LoadFile(folder, name, EType::USER_DIRECTORY, Form::Enciphered);
}

Routine XmlDataManager::LoadXmlDataAsync_ENC(std::shared_ptr<Recver> recver, std::string name, EType type,
                                             bool createIfNotExist) {
    switch (type) {
        case EType::ASSET_BUNDLE_XML: co_await LoadXmlDataByAssetBundleAsync_ENC(recver, name); break;
        case EType::USER_DIRECTORY: recver->datas = LoadXmlDataByUserDirectory_ENC(UserDirectoryPath(), name); break;
        default: co_await LoadXmlDataByEngineResourcesAsync_ENC(recver, name); break;
    }
    if (!recver->datas && createIfNotExist) recver->datas = CreateXmlData(name, type);
}

Routine XmlDataManager::LoadXmlDataByEngineResourcesAsync_ENC(std::shared_ptr<Recver> recver, std::string name) {
    co_await NextFrame();
    recver->datas = LoadXmlDataByEngineResources_ENC(name);
}

Routine XmlDataManager::LoadXmlDataByAssetBundleAsync_ENC(std::shared_ptr<Recver> recver, std::string name) {
    const auto text = std::make_shared<AssetBundlesManager::Recver<TextAsset>>();
    co_await AssetBundlesManager::LoadResourceAsync(TemplateType::Common_Xml, name, text);
    recver->datas = LoadAsset(text->asset, name, EType::ASSET_BUNDLE_XML, Form::Enciphered);
}

bool XmlDataManager::SaveXmlData_ENC(const Table& table) {
    return Save(table, Form::Enciphered);
}

Table XmlDataManager::LoadXmlData_NoENC(const std::string& name, EType type, bool createIfNotExist) {
    Table table;
    switch (type) {
        case EType::ASSET_BUNDLE_XML: table = LoadXmlDataByAssetBundle(name); break;
        case EType::USER_DIRECTORY: table = LoadXmlDataByUserDirectory(UserDirectoryPath(), name); break;
        case EType::ORIGINAL_RESOURCES: table = LoadXmlDataByOriginalAsset(OriginalAssetPath(), name); break;
        default: table = LoadXmlDataByEngineResources(name); break;
    }
    return !table && createIfNotExist ? CreateXmlData(name, type) : table;
}

Table XmlDataManager::LoadXmlDataByEngineResources(const std::string& name) {
    return LoadAsset(Assets::FindByName<TextAsset>(name), name, EType::ENGINE_RESOURCES, Form::Plain);
}

Table XmlDataManager::LoadXmlDataByAssetBundle(const std::string& name) {
    return LoadAsset(BundledAsset(name), name, EType::ASSET_BUNDLE_XML, Form::Plain);
}

Table XmlDataManager::LoadXmlDataByUserDirectory(const Path& folder, const std::string& name) {
    return LoadFile(folder, name, EType::USER_DIRECTORY, Form::Plain);
}

Table XmlDataManager::LoadXmlDataByOriginalAsset(const Path& folder, const std::string& name) {
    return LoadFile(folder, name, EType::ORIGINAL_RESOURCES, Form::Plain);
}

bool XmlDataManager::SaveXmlData_NoENC(const Table& table) {
    return Save(table, Form::Plain);
}

Routine XmlDataManager::LoadXmlDataByEngineResourcesAsync(std::shared_ptr<Recver> recver, std::string name) {
    return LoadXmlDataByEngineResourcesAsync_ENC(std::move(recver), std::move(name));
}

Routine XmlDataManager::LoadXmlDataByAssetBundleAsync(std::shared_ptr<Recver> recver, std::string name) {
    return LoadXmlDataByAssetBundleAsync_ENC(std::move(recver), std::move(name));
}

Path XmlDataManager::GetPath(EType type) {
    switch (type) {
        case EType::ENGINE_RESOURCES: return EngineResourcesPath();
        case EType::ASSET_BUNDLE_XML: return EngineAssetBundlePath();
        case EType::USER_DIRECTORY: return UserDirectoryPath();
        case EType::ORIGINAL_RESOURCES: return OriginalAssetPath();
    }
    Log::Error("{0}, XmlDataDic.EType({1}) is not implemented.", Here(), type);
    return {};
}

Path XmlDataManager::EngineResourcesPath() {
    return InstallFolder() / "Resources";
}

Path XmlDataManager::EngineAssetBundlePath() {
    return InstallFolder() / "~ServerOnly/Resources";
}

Path XmlDataManager::UserDirectoryPath() {
    return Profile::DataFolder() / "a_lib";
}

Path XmlDataManager::OriginalAssetPath() {
    return InstallFolder() / Settings::GetText("devtools.sourceTables", "~NotBuild/XMLOriginalData");
}

std::string XmlDataManager::SKey() {
    return Settings::GetText("ciphers.dataFileKey");
}

}  // namespace duelgate
