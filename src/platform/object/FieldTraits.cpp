/*
 * Turns nodes of content into plain values: numbers, text, vectors, colours, rectangles and
 * enumerators. The field traits call these functions with a value to overwrite, and the
 * vector-like ones share `ReadNumbers`. A node of the wrong form is reported through `Expected`,
 * and the code after such a call relies on its not returning.
 */
#include "platform/object/Fields.h"

namespace duelgate {
namespace {

/// Reads a list of numbers, or one number that stands for all.
template <int Count>
glm::vec<Count, float> ReadNumbers(const DataNode& node) {
    if (node.IsScalar()) return glm::vec<Count, float>(node.AsFloat());
    // Without this check the loop below would index past the end of a short list, or silently drop
    // the rest of a long one.
    if (!node.IsList() || node.Items().size() != Count)
        node.Expected("a list of " + std::to_string(Count) + " numbers");
    glm::vec<Count, float> numbers(0);
    for (int i = 0; i < Count; ++i) numbers[i] = node.Items()[i].AsFloat();
    return numbers;
}

}  // namespace

void LoadPlain(bool& value, const DataNode& node) {
    value = node.AsBool();
}

void LoadPlain(int& value, const DataNode& node) {
    value = node.AsInt();
}

void LoadPlain(int64_t& value, const DataNode& node) {
    value = node.AsInt64();
}

void LoadPlain(float& value, const DataNode& node) {
    value = node.AsFloat();
}

void LoadPlain(double& value, const DataNode& node) {
    value = node.AsDouble();
}

void LoadPlain(std::string& value, const DataNode& node) {
    value = node.IsNull() ? "" : node.AsText();
}

void LoadPlain(Vec2& value, const DataNode& node) {
    value = ReadNumbers<2>(node);
}

void LoadPlain(Vec2i& value, const DataNode& node) {
    // Going through an array demands two whole numbers; unlike `Vec2`, there is no short form with
    // one number for both.
    const auto numbers = ReadValue<std::array<int, 2>>(node);
    value = {numbers[0], numbers[1]};
}

void LoadPlain(Vec3& value, const DataNode& node) {
    value = ReadNumbers<3>(node);
}

void LoadPlain(Vec4& value, const DataNode& node) {
    value = ReadNumbers<4>(node);
}

// One number is a turn in the plane of the screen.
void LoadPlain(Quat& value, const DataNode& node) {
    value = FromEuler(node.IsScalar() ? Vec3(0, 0, node.AsFloat()) : ReadNumbers<3>(node));
}

void LoadPlain(Color& value, const DataNode& node) {
    const auto color = node.IsScalar() ? Color::Parse(node.AsText()) : std::nullopt;
    if (!color) node.Expected("a colour such as \"#RRGGBB\" or \"#RRGGBBAA\", in quotes");
    value = *color;
}

void LoadPlain(Rect& value, const DataNode& node) {
    const Vec4 numbers = ReadNumbers<4>(node);
    // The first two numbers make one corner and the last two the other: [-4, -34, 4, 34] gives
    // (-4, -34) and (4, 34).
    value = {{numbers.x, numbers.y}, {numbers.z, numbers.w}};
}

void LoadPlain(Insets& value, const DataNode& node) {
    const bool isPair = node.IsList() && node.Items().size() == 2;
    // A pair is repeated, so [4, 8] becomes 4, 8, 4, 8, while a single number fills all four.
    const Vec4 numbers = isPair ? Vec4(ReadNumbers<2>(node), ReadNumbers<2>(node)) : ReadNumbers<4>(node);
    value = {numbers.x, numbers.y, numbers.z, numbers.w};
}

void LoadPlain(DataNode& value, const DataNode& node) {
    value = node;
}

// A list of names is their union.
int32_t ReadEnumerator(const EnumTable& table, const DataNode& node) {
    if (node.IsList()) {
        int32_t bits = 0;
        // The union suits enumerators that are separate bits: values 1 and 4 give 5. An empty list
        // gives 0, which is not looked up in the table.
        for (const DataNode& item : node.Items()) bits |= ReadEnumerator(table, item);
        return bits;
    }
    if (const auto value = table.ValueOf(node.AsText())) return *value;
    std::string names;
    for (const auto& entry : table.Entries()) names += (names.empty() ? "one of " : ", ") + std::string(entry.name);
    node.Expected(names);
}

}  // namespace duelgate
