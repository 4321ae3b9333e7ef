#pragma once

#include <map>
#include <unordered_map>

#include "platform/desktop/GlProgram.h"
#include "platform/desktop/GlTexture.h"
#include "platform/render/DrawList.h"

namespace duelgate {

/// Draws lists with the current OpenGL ES 3 context, which must outlive it.
class GlDevice {
public:
    GlDevice();
    ~GlDevice();
    GlDevice(const GlDevice&) = delete;
    GlDevice& operator=(const GlDevice&) = delete;

    /// What the list draws on the screen goes to `screen`, or with none to the window.
    void Draw(const DrawList& list, Texture* screen);
    Bitmap Read(Texture& target);

private:
    void BindTarget(Texture* target);
    void DrawOnePass(const DrawPass& pass, Texture* target);
    void DrawOneBatch(const DrawBatch& batch, bool isUpsideDown);
    const GlProgram& ProgramWith(GlProgram::Features features);

    unsigned vertexBuffer = 0;
    unsigned indexBuffer = 0;
    std::map<GlProgram::Features, GlProgram> programs;
    std::unordered_map<Ref<Texture>, GlTexture> textures;
};

}  // namespace duelgate
