/*
 * Passes each file to one opener shared by the whole program, which must be installed before the
 * first Open.
 */
#include "platform/video/Film.h"

#include <utility>

#include "platform/audio/Sound.h"
#include "platform/render/Texture.h"

namespace duelgate {
namespace {

Film::Opener& InstalledOpener() {
    static Film::Opener opener;
    return opener;
}

}  // namespace

// Defined here because destroying the sound and texture needs their complete types.
Film::Film() = default;
Film::~Film() = default;

std::unique_ptr<Film> Film::Open(const std::string& file) {
    const Opener& opener = InstalledOpener();
    if (!opener) throw FilmError{"this program plays no films"};
    return opener(file);
}

void Film::InstallOpener(Opener opener) {
    InstalledOpener() = std::move(opener);
}

}  // namespace duelgate
