/*
 * Runs in order the capture, the PNG encoding and the write when the space key is pressed, and
 * leaves at the first step that yields nothing.
 */
#include "game/match/devmodes/CaptureMap.h"

#include <filesystem>

#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Compositor.h"
#include "platform/storage/Files.h"

namespace duelgate {

REGISTER_COMPONENT(CaptureMap);

void CaptureMap::OnFrame() {
    if (!Input::WasPressed(Key::Space)) return;
    const Ref<Camera> camera = Camera::Main();
    if (!camera || !camera->Target()) return;
    const std::optional<Bitmap> picture = Compositor::Capture(*camera);
    if (!picture) return;
    const std::filesystem::path file = std::filesystem::current_path() / kFileName;
    if (!SaveFile(file, picture->EncodePng())) {
        Log::Error("CaptureMap : {0} could not be written.", file.string());
        return;
    }
    // The text is Korean for "save complete"; a failed write returns before it.
    Log::Info("저장완료");
}

}  // namespace duelgate
