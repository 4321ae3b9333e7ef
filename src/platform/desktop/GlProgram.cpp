/*
 * Builds the shader from two fixed sources and a head of #define lines, one for each feature asked
 * for, so that a variant carries no code for features it lacks. The constructor compiles, links
 * and looks up the uniforms; Use then makes the program current and sets what differs from batch
 * to batch.
 */
#include "platform/desktop/GlProgram.h"

#include <array>
#include <string>

#include <GLES3/gl3.h>

#include "platform/desktop/Window.h"
#include "platform/text/Text.h"

namespace duelgate {
namespace {

// Positions pass through but for the sign of y, which `up` flips for targets. Picture coordinates
// come in texels: texel 64 of a picture 256 wide becomes 0.25.
constexpr const char* kVertexShader = R"(
uniform vec2 texelSize;
uniform float up;
layout(location = 0) in vec4 inPosition;
layout(location = 1) in vec2 inTexel;
layout(location = 2) in vec2 inMaskUv;
layout(location = 3) in vec4 inColor;
layout(location = 4) in vec4 inFlash;
layout(location = 5) in vec4 inEffect;
out vec2 uv, maskUv;
out vec4 color, flash, effect;

void main() {
    gl_Position = inPosition * vec4(1.0, up, 1.0, 1.0);
    uv = inTexel * texelSize;
    maskUv = inMaskUv;
    color = inColor;
    flash = inFlash;
    effect = inEffect;
})";

// Works on premultiplied colours, so flash and shine are scaled by the opacity before they are
// mixed in, and clear texels stay clear. Effect.x greys the picture. Effect.y whitens it by an
// amount that fades as effect.z leaves 0: 0.8 at a distance of 0.5 mixes in 0.4 of white.
constexpr const char* kFragmentShader = R"(
precision highp float;
uniform highp sampler2D picture, mask;
in vec2 uv, maskUv;
in vec4 color, flash, effect;
out vec4 result;

void main() {
    vec4 texel = texture(picture, uv);
#ifdef MASK
    texel *= texture(mask, maskUv).a;
#endif
#ifdef CUT_OUT
    if (texel.a < 0.5) discard;
#endif
    result = texel * color;
#ifdef EFFECTS
    float opacity = texel.a * effect.w;
    result.rgb = mix(result.rgb, vec3(dot(result.rgb, vec3(0.3, 0.59, 0.11))), effect.x);
    result.rgb = mix(result.rgb, flash.rgb * opacity, flash.a);
    result.rgb = mix(result.rgb, vec3(opacity), effect.y * max(1.0 - abs(effect.z), 0.0));
#endif
})";

void Attach(GLuint program, GLenum stage, const std::string& head, const char* body) {
    const GLuint shader = glCreateShader(stage);
    // The head goes first because #version must open the source.
    const std::array sources{head.c_str(), body};
    glShaderSource(shader, sources.size(), sources.data(), nullptr);
    glCompileShader(shader);
    glAttachShader(program, shader);
    // Only marks the shader for deletion; it lives on while it is attached to the program.
    glDeleteShader(shader);
}

}  // namespace

GlProgram::GlProgram(Features features) : program(glCreateProgram()) {
    std::string head = "#version 300 es\n";
    if (features.hasEffects) head += "#define EFFECTS\n";
    if (features.hasMask) head += "#define MASK\n";
    if (features.isCutOut) head += "#define CUT_OUT\n";
    Attach(program, GL_VERTEX_SHADER, head, kVertexShader);
    Attach(program, GL_FRAGMENT_SHADER, head, kFragmentShader);
    glLinkProgram(program);

    // A stage that failed to compile makes the link fail too, so this one check covers both.
    GLint isLinked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &isLinked);
    if (!isLinked) {
        std::array<char, 512> reason{};
        glGetProgramInfoLog(program, reason.size(), nullptr, reason.data());
        // The destructor does not run for a constructor that throws.
        glDeleteProgram(program);
        throw WindowError("The graphics driver refuses the game's shader: " + Text::Replace(reason.data(), "\n", " "));
    }
    texelSizeLocation = glGetUniformLocation(program, "texelSize");
    upLocation = glGetUniformLocation(program, "up");
    glUseProgram(program);
    // Uniforms are set on the current program. The picture's sampler keeps its default, unit 0;
    // without MASK the location is -1, which OpenGL ignores.
    glUniform1i(glGetUniformLocation(program, "mask"), 1);
}

GlProgram::~GlProgram() {
    glDeleteProgram(program);
}

void GlProgram::Use(Vec2i textureSize, bool isUpsideDown) const {
    const Vec2 texelSize = 1.0f / Vec2(textureSize);
    glUseProgram(program);
    glUniform2f(texelSizeLocation, texelSize.x, texelSize.y);
    glUniform1f(upLocation, isUpsideDown ? -1 : 1);
}

}  // namespace duelgate
