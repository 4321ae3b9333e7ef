#pragma once

#include <optional>
#include <vector>

#include "platform/storage/DataNode.h"
#include "platform/text/NamedEnum.h"

namespace duelgate::tools {

NAMED_ENUM(Wave, sine, triangle, square, saw, pluck, bell, noise);

/// A frequency in hertz that glides over a note.
struct Sweep {
    float from = 0;
    float to = 0;
};

/// How the notes of a layer sound. Times are in seconds.
struct Timbre {
    Wave wave = Wave::sine;
    float gain = 1;
    float attack = 0.005f;

    /// The time in which a held note falls to a tenth; without one it stays level.
    std::optional<float> decay;
    float release = 0.06f;

    float slideSemitones = 0;
    float vibratoHertz = 0;
    float vibratoSemitones = 0;
    std::optional<Sweep> lowpass;
    std::optional<Sweep> highpass;
};

struct Note {
    double start = 0;
    double heldSeconds = 0;
    float hertz = 0;
};

struct ScoreLayer {
    Timbre timbre;
    std::vector<Note> notes;
};

/// A sound recipe with every note spelled out.
struct Score {
    /// Reads a recipe whose `use` is resolved; docs/content.md has the keys.
    static Score Read(const DataNode& recipe);

    std::vector<ScoreLayer> layers;

    /// The loudest sample, as a part of full scale.
    float peak = 0.5f;
    float echoSeconds = 0;
    float echoFeedback = 0;
    float room = 0;
    std::optional<double> loopSeconds;
};

}  // namespace duelgate::tools
