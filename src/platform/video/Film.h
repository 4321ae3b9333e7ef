#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/math/Vector.h"

namespace duelgate {

class Sound;
class Texture;

/// Why a film cannot be opened or goes no further.
struct FilmError {
    std::string reason;
};

/// An open film: its pictures are decoded into `texture` as they fall due, its sound once, whole. A program that
/// shows films installs the decoder that opens them; in any other, such as the match server, every film fails.
class Film {
public:
    using Opener = std::function<std::unique_ptr<Film>(const std::string& file)>;

    Film();
    virtual ~Film();

    /// Opens the file with the installed decoder; throws a `FilmError` if it cannot.
    static std::unique_ptr<Film> Open(const std::string& file);
    static void InstallOpener(Opener opener);

    /// Shows the last picture that is due at `time` in seconds; false once there are no more. Throws a `FilmError`.
    virtual bool Advance(double time) = 0;
    /// Back to the start, before the first picture.
    virtual void Rewind() = 0;

    Vec2i size{0};
    /// In seconds; 0 when the file does not say.
    double length = 0;
    /// Empty for a silent film.
    std::unique_ptr<Sound> sound;
    std::unique_ptr<Texture> texture;
};

}  // namespace duelgate
