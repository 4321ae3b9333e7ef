#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/ui/framework/UIBase.h"

namespace duelgate {

class Camera;
class CustomScrollItemCreator;
class TextureImage;
class VideoPlayer;

// The lobby keeps a place for background and map skins; no screen opens these yet and no data fills them.

struct SkinData {
    int skinNo = 0;
    std::string skinName;
    std::string areaNo;
};

/// A map skin of the backend and the cards that go with it.
struct MapSkinAttributeData {
    explicit MapSkinAttributeData(int idx) : index(idx) {}

    int index = 0;
    std::vector<std::string> cardList;
};

/// The map skins, once they are loaded; nothing loads them.
class MapSkinDataCollection {
public:
    bool isLoaded() const { return datas.has_value(); }
    int Count() const { return datas ? static_cast<int>(datas->size()) : 0; }
    bool TryGetData(int /*skinNo*/, std::optional<SkinData>& data) const {
        data.reset();
        return false;
    }
    std::optional<SkinData> GetData(int /*skinNo*/) const { return std::nullopt; }
    void Load() {}
    void Unload() {}

    auto begin() const { return datas ? datas->begin() : kNone.begin(); }
    auto end() const { return datas ? datas->end() : kNone.end(); }

private:
    static inline const std::vector<SkinData> kNone{};
    std::optional<std::vector<SkinData>> datas;
};

/// The background skin page of a skin pop-up.
class MyBGSkinPopUpUI_BackgroundSkin : public UIBase {
public:
    void Describe(Fields& fields) override;

    /// The place of the first record of the skin; 0 when there is none, as for the first.
    int GetBGSkinIndex(int skinNo) const;
    void LoadBGSkinData() {}
    void SetSelectBGSkin(int /*idx*/) {}
    void ApplySkin() {}

    int curSkinIdx = 0;
    std::vector<SkinData> skinDatas;

private:
    Ref<Camera> subCameraForSkin;
    Ref<TextureImage> curSkinImg;
    /// For a skin's preview film; nothing plays one yet.
    Ref<VideoPlayer> videoPlayer;
    Ref<CustomScrollItemCreator> itemCreator;
};

/// Empty shells of the skin pages and their cells.
class MyBGSkinPopUpUI_MapSkin : public UIBase {};
class BackgroundSkinItemUI : public UIBase {};
class BGSkinItemUI {};
class MapSkinInfoPopUpUI {};
class MapSkinItemUI {};
class MapSkinSelectUI {};

}  // namespace duelgate
