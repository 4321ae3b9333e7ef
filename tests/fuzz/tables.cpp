// No bytes may crash the loading of a table, enciphered or not, and a table that loads must keep its rows and columns
// when it is edited and saved.
#include <cstdint>
#include <cstdlib>

#include "game/core/XmlDataManager.h"
#include "platform/assets/Assets.h"
#include "platform/assets/BundleFile.h"
#include "platform/crypto/Cipher.h"
#include "platform/log/Log.h"
#include "platform/loop/Runtime.h"

namespace duelgate {
namespace {

XmlDataManager::Table Load(std::string bytes) {
    const Runtime runtime;
    Assets::Open("fuzz", {PackedAsset::Of("TextAsset", "table", {}, std::move(bytes))});
    return XmlDataManager::LoadXmlData("table", XmlDataDic::EType::ASSET_BUNDLE_XML);
}

XmlDataManager::Table LoadPlain(std::string_view text) {
    static const Cipher kCipher = Cipher::Des(XmlDataManager::SKey(), XmlDataManager::SKey());
    return Load(kCipher.Encrypt(text));
}

void EditAndReload(XmlDataDic& table) {
    table.PrependData({{"No", table.GetData(0, "No")}, {"Text", table.FindData("No", "1", "Text")}});
    table.ChangeData("No", "2", "Text", table.GetData(table.Count() - 1, "Text"));
    table.RemoveData("No", "3");

    std::string saved;
    try {
        saved = table.XmlDoc().Write();
    } catch (const FormatError&) {
        return;  // The reader takes some names that the writer refuses; then the old file stays.
    }
    const auto again = LoadPlain(saved);
    if (!again || again->Count() != table.Count()) std::abort();
    for (int i = 0; i < table.Count(); ++i) {
        if (again->Rows()[i].attributes.size() != table.Rows()[i].attributes.size()) std::abort();
    }
}

}  // namespace
}  // namespace duelgate

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    duelgate::Log::SetPrinting(false);
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    duelgate::Load(bytes);
    if (const auto table = duelgate::LoadPlain(bytes)) duelgate::EditAndReload(*table);
    return 0;
}
