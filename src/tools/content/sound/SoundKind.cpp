/*
 * Packs sound recipes as encoded audio. `Resolve` flattens the chain of `use`, the result is read
 * into a score, and the samples are left to a function handed to the job. The text beside that
 * function holds the version and the whole flattened recipe, so a change in a used recipe changes
 * it too.
 */
#include <set>

#include "platform/audio/Sound.h"
#include "tools/content/ContentKind.h"
#include "tools/content/sound/Synthesiser.h"

namespace duelgate::tools {
namespace {

/// Raise it when the same recipe comes to give other samples, or caches will keep the old ones.
constexpr std::string_view kSynthesiserVersion = "1";

/// The recipe over the keys of those that it uses.
DataNode Resolve(const DataNode& written, const SourceEntries& entries) {
    DataNode recipe = written;
    recipe.Remove("use");
    std::set<std::string> used;
    // Walks from the nearest recipe to the farthest and adds only keys that are still missing, so
    // the nearer one wins. If a uses b and b uses a, b comes up a second time and fails.
    for (const DataNode* use = written.Find("use"); use;) {
        const SourceEntry* base = entries.Find(use->AsText());
        if (!base) use->Expected("the id of a sound");
        if (!used.insert(base->id).second) use->Fail("the sound uses itself");
        for (const auto& [key, value] : base->node.Entries()) {
            if (key != "use" && !recipe.Find(key)) recipe.Set(key, value);
        }
        use = base->node.Find("use");
    }
    return recipe;
}

class SoundKind : public ContentKind {
public:
    void Pack(const SourceEntry& entry, PackJob& job) override {
        const DataNode recipe = Resolve(entry.node, job.Source().Entries("sounds"));
        // A recipe with instruments but no layers is a library for others and makes no sound
        // itself.
        const bool isOnlyToBeUsed = recipe.Find("instruments") && !recipe.Find("layers");
        if (isOnlyToBeUsed) return;

        const Score score = Score::Read(recipe);
        DataNode document = DataNode::Map(entry.node.Place());
        document.Set("rate", DataNode::Scalar(std::to_string(kSampleRate)));
        // The count follows from the score alone, so the document is complete without making the
        // samples.
        document.Set("samples", DataNode::Scalar(std::to_string(SampleCount(score))));
        // The function holds its own copy of the score and so does not depend on this call's
        // locals.
        job.AddMade(entry, "Sound", std::move(document), std::string(kSynthesiserVersion) + recipe.ToText(),
                    [score] { return Sound::Encode(Synthesise(score)); });
    }
};

REGISTER_CONTENT_KIND(SoundKind, "sounds");

}  // namespace
}  // namespace duelgate::tools
