/*
 * Registers the skin page components and turns a skin number into its place in the page's list by
 * a linear search.
 */
#include "game/ui/deck/SkinRecords.h"

#include "game/ui/framework/CustomScrollItemCreator.h"
#include "platform/object/Fields.h"
#include "platform/render/Camera.h"
#include "platform/ui/TextureImage.h"
#include "platform/video/VideoPlayer.h"

namespace duelgate {

REGISTER_COMPONENT(MyBGSkinPopUpUI_BackgroundSkin);
REGISTER_COMPONENT(MyBGSkinPopUpUI_MapSkin);
REGISTER_COMPONENT(BackgroundSkinItemUI);

void MyBGSkinPopUpUI_BackgroundSkin::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("subCameraForSkin", subCameraForSkin);
    fields.Optional("curSkinImg", curSkinImg);
    fields.Optional("videoPlayer", videoPlayer);
    fields.Optional("itemCreator", itemCreator);
}

int MyBGSkinPopUpUI_BackgroundSkin::GetBGSkinIndex(int skinNo) const {
    for (int index = 0; index < static_cast<int>(skinDatas.size()); ++index) {
        if (skinDatas[index].skinNo == skinNo) return index;
    }
    // With an empty list this 0 is no valid index, and otherwise it may name a different skin, so
    // a caller that needs certainty compares skinDatas[0].skinNo as well.
    return 0;
}

}  // namespace duelgate
