/*
 * Replaces `$name` and `${...}` in recipe values by the parameters of a scope or of those around
 * it. Fill walks lists and texts, ValueOf looks up a name and fills what it finds, and Calculate
 * sends the names in a sum back through ValueOf, so the three call one another until plain values
 * are left. They share `beingFilled`, the names whose values are being worked out at the moment.
 */
#include "tools/content/sprites/RecipeScope.h"

#include <cmath>

#include "platform/text/Format.h"
#include "platform/text/Text.h"

namespace duelgate::tools {
namespace {

size_t EndOfName(std::string_view text, size_t start) {
    while (start < text.size() && (std::isalnum(static_cast<unsigned char>(text[start])) || text[start] == '_'))
        ++start;
    return start;
}

}  // namespace

void RecipeScope::Set(std::string_view name, float value) {
    parameters.Set(name, DataNode::Scalar(ToText(value)));
}

DataNode RecipeScope::Fill(const DataNode& value) {
    if (value.IsList()) {
        DataNode list = DataNode::List(value.Place());
        for (const DataNode& item : value.Items()) list.Append(Fill(item));
        return list;
    }
    // A map comes back as it is, with its `$name` texts unfilled, so an inner layer can later be
    // filled in its own scope.
    if (!value.IsScalar()) return value;

    const std::string& text = value.AsText();
    if (text.starts_with('$') && EndOfName(text, 1) == text.size()) return ValueOf(text.substr(1), value);

    std::string filled;
    size_t done = 0;
    for (size_t sign = text.find('$'); sign != std::string::npos; sign = text.find('$', done)) {
        filled.append(text, done, sign - done);
        if (text[sign + 1] == '{') {
            done = text.find('}', sign);
            if (done == std::string::npos) value.Fail("expected a } after ${");
            // In `${width / 2}` the sign is at 0 and the } at 11, so 11 - 0 - 2 = 9 characters are
            // taken, and `done` moves on to 12.
            filled += Calculate(std::string_view(text).substr(sign + 2, done++ - sign - 2), value);
        } else {
            done = EndOfName(text, sign + 1);
            filled += ValueOf(text.substr(sign + 1, done - sign - 1), value).AsText();
        }
    }
    return DataNode::Scalar(filled.append(text, done), value.Place());
}

DataNode RecipeScope::ValueOf(const std::string& name, const DataNode& user) {
    // A parameter whose value names itself, as in `color: $color`, means the one of the recipe around it.
    const DataNode* value = parameters.Find(name);
    // For `color: $color`, the second request finds the name marked and goes outwards. Without the
    // mark it would call itself for ever.
    if (!value || beingFilled.contains(name)) {
        if (!outer) user.Fail(Format("expected a parameter of the recipe, found ${0}", name));
        return outer->ValueOf(name, user);
    }
    beingFilled.insert(name);
    DataNode filled = Fill(*value);
    beingFilled.erase(name);
    return filled;
}

std::string RecipeScope::Calculate(std::string_view sum, const DataNode& user) {
    const auto termOf = [&](std::string_view written) {
        const std::string term = Text::Trim(written);
        const bool isName = !term.empty() && std::isalpha(static_cast<unsigned char>(term[0]));
        return isName ? ValueOf(term, user) : DataNode::Scalar(term, user.Place());
    };
    constexpr std::string_view kSigns = "+-*/";
    size_t sign = sum.find_first_of(kSigns);
    // A lone term keeps its text and need not be a number.
    if (sign == std::string_view::npos) return termOf(sum).AsText();

    float result = termOf(sum.substr(0, sign)).AsFloat();
    while (sign != std::string_view::npos) {
        const size_t next = sum.find_first_of(kSigns, sign + 1);
        // There is no precedence: `2 + 3 * 4` gives 5 * 4 = 20. For the last term `next` is npos,
        // which takes the rest of the text.
        const float term = termOf(sum.substr(0, next).substr(sign + 1)).AsFloat();
        if (sum[sign] == '+') result += term;
        if (sum[sign] == '-') result -= term;
        if (sum[sign] == '*') result *= term;
        if (sum[sign] == '/') result /= term;
        sign = next;
    }
    // A division by zero ends here.
    if (!std::isfinite(result)) user.Fail(Format("expected a sum with a result, found {0}", sum));
    return ToText(result);
}

}  // namespace duelgate::tools
