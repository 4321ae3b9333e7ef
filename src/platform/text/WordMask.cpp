#include "platform/text/WordMask.h"

#include "platform/log/Log.h"
#include "platform/text/Utf8.h"

namespace duelgate::WordMask {

std::string Stars(const std::smatch& match) {
    std::string stars;
    for (size_t group = 0; group < match.size(); ++group) {
        for (const char32_t character : Utf8::Decode(match[group].str())) stars += character == U' ' ? ' ' : '*';
    }
    return stars;
}

std::string Mask(const std::string& line, const std::string& pattern) {
    if (pattern.empty()) return line;
    std::regex words;
    try {
        words = std::regex(pattern, std::regex::ECMAScript | std::regex::icase);
    } catch (const std::regex_error& error) {
        Log::Warning("The prohibited words are no pattern: {0}", error.what());
        return line;
    }
    std::string masked;
    auto from = line.cbegin();
    for (std::sregex_iterator match(line.begin(), line.end(), words), end; match != end; ++match) {
        masked.append(from, (*match)[0].first);
        masked += Stars(*match);
        from = (*match)[0].second;
    }
    masked.append(from, line.cend());
    return masked;
}

std::string WithoutControls(std::string_view line) {
    std::u32string kept;
    for (const char32_t character : Utf8::Decode(line)) {
        const bool isControl = character < U' ' || (character >= U'\x7F' && character <= U'\x9F');
        if (!isControl) kept += character;
    }
    return Utf8::Encode(kept);
}

}  // namespace duelgate::WordMask
