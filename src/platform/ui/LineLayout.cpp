/*
 * Turns each child into a claim for room on each axis, then either totals the claims to tell what
 * the layout itself wants, or shares out its actual size among them. Widths are settled before
 * heights, since a child's height is asked for at the width it is going to get. The hint methods
 * and `Arrange` build on the same claims and the same `Share`, so a height that was reported for
 * some width still holds when the children are placed at that width.
 */
#include "platform/ui/LineLayout.h"

#include <algorithm>
#include <limits>
#include <numeric>

#include "platform/math/Scalar.h"
#include "platform/object/Fields.h"
#include "platform/ui/LayoutSize.h"
#include "platform/ui/SizeFitter.h"

namespace duelgate {
namespace {

/// Room that was measured for a label must not come back a rounding error short, or its last word would wrap.
constexpr float kSlackUnits = 0.01f;

}  // namespace

REGISTER_COMPONENT(RowLayout);
REGISTER_COMPONENT(ColumnLayout);

void LineLayout::Describe(Fields& fields) {
    ChildLayout::Describe(fields);
    fields.Optional("spacing", spacing);
    fields.Optional("widths", widths);
    fields.Optional("heights", heights);
}

// `width` is the child's settled width and counts only on the y axis; for x the caller passes 0.
LineLayout::Claim LineLayout::ClaimOf(const UiRect& member, int axis, float width) const {
    const Object& object = *member.GetObject();
    const auto preferred = [&] {
        return axis == 0 ? Layouts::PreferredWidth(object) : Layouts::PreferredHeight(object, width);
    };
    const auto exactly = [](float size) { return Claim{.min = size, .preferred = size, .max = size}; };

    const LayoutSize::Limits limits = LayoutSize::Of(object, axis);
    const auto fitter = FindEnabled<SizeFitter>(object);
    // With minimum, preferred and maximum equal and no growth, `Share` can neither stretch nor
    // shrink this child.
    if (limits.exact || (fitter && fitter->Fits(axis))) return exactly(preferred());

    const ChildSizing sizing = axis == 0 ? widths : heights;
    const auto layoutSize = FindEnabled<LayoutSize>(object);
    const float ownGrow = layoutSize && axis == lineAxis ? layoutSize->Grow() : 0;
    // A share of the child's own beats the sizing: under `Fill`, a child with a `grow` of 3 gets
    // three parts of the rest and its plain neighbour one. Across the line the child's `grow` is
    // not looked at.
    const float grow = ownGrow > 0 ? ownGrow : sizing == ChildSizing::Fill ? 1 : 0;
    // A child without `LayoutHints` keeps its rectangle's size even under `Preferred`, because its
    // measured wish would be 0 and it would collapse.
    if (grow == 0 && (sizing == ChildSizing::Own || !object.FindComponent<LayoutHints>())) {
        return exactly(limits.Apply([&] { return member.Size()[axis]; }));
    }
    const float min = axis == 0 ? Layouts::MinWidth(object) : Layouts::MinHeight(object, width);
    // The preferred size is raised to the minimum so that `Share` never adds a negative wish.
    return {.min = min,
            .preferred = std::max(min, preferred()),
            .grow = grow,
            .max = limits.max.value_or(std::numeric_limits<float>::max())};
}

LineLayout::Claims LineLayout::WidthClaims(const std::vector<Ref<UiRect>>& members) const {
    Claims claims;
    for (const Ref<UiRect> member : members) claims.push_back(ClaimOf(*member, 0, 0));
    return claims;
}

// The two lists run in parallel: `memberWidths[i]` belongs to `members[i]`.
LineLayout::Claims LineLayout::HeightClaims(const std::vector<Ref<UiRect>>& members,
                                            const std::vector<float>& memberWidths) const {
    Claims claims;
    for (size_t i = 0; i < members.size(); ++i) claims.push_back(ClaimOf(*members[i], 1, memberWidths[i]));
    return claims;
}

LineLayout::Claims LineLayout::HeightClaimsAt(float width) const {
    const std::vector<Ref<UiRect>> members = Members();
    return HeightClaims(members, Share(WidthClaims(members), 0, width));
}

// Widths of 30 and 50 with a spacing of 10 and a total padding of 10 make 100 in a row, but 60 in
// a column, where only the widest child counts.
float LineLayout::Total(const Claims& claims, int axis, float Claim::* part) const {
    float total = 0;
    for (const Claim& claim : claims) total = axis == lineAxis ? total + claim.*part : std::max(total, claim.*part);
    return total + Padding().Total()[axis] + (axis == lineAxis ? Gaps(claims.size()) : 0);
}

std::vector<float> LineLayout::Share(const Claims& claims, int axis, float size) const {
    std::vector<float> sizes;
    float room = size - Padding().Total()[axis];
    // Across the line the children do not compete, so each is measured against the whole room. One
    // that grows takes all of it up to its maximum, and none goes below its minimum, even if it
    // then sticks out.
    if (axis != lineAxis) {
        for (const Claim& claim : claims) {
            const float most = claim.grow > 0 ? claim.max : claim.preferred;
            sizes.push_back(room + kSlackUnits >= most ? most : std::max(room, claim.min));
        }
        return sizes;
    }

    // Everyone gets the minimum; then those that do not grow get what they prefer; those that do share the rest.
    room -= Gaps(claims.size());
    float wished = 0;
    float growth = 0;
    for (const Claim& claim : claims) {
        room -= claim.min;
        growth += claim.grow;
        if (claim.grow == 0) wished += claim.preferred - claim.min;
    }
    // The part of the wishes beyond the minimum that can be met. Two children with a minimum of 20
    // that prefer 60 and 80, in a room of 100, leave 60 for wishes of 100: each gets 0.6 of its
    // wish, so 44 and 56.
    const float granted = room + kSlackUnits >= wished ? 1 : InverseLerp(0, wished, room);
    const float rest = std::max(room - wished, 0.0f);
    for (const Claim& claim : claims) {
        // Growth starts from the minimum, not from the preferred size. What a maximum cuts off is
        // not handed to the other children and stays empty.
        sizes.push_back(claim.grow > 0 ? std::min(claim.min + rest * claim.grow / growth, claim.max)
                                       : Lerp(claim.min, claim.preferred, granted));
    }
    return sizes;
}

float LineLayout::MinWidth() const {
    return Total(WidthClaims(Members()), 0, &Claim::min);
}

float LineLayout::PreferredWidth() const {
    return Total(WidthClaims(Members()), 0, &Claim::preferred);
}

float LineLayout::MinHeight(float width) const {
    return Total(HeightClaimsAt(width), 1, &Claim::min);
}

float LineLayout::PreferredHeight(float width) const {
    return Total(HeightClaimsAt(width), 1, &Claim::preferred);
}

void LineLayout::Arrange() {
    const std::vector<Ref<UiRect>> members = Members();
    const Vec2 size = GetRect()->Size();
    const std::vector<float> memberWidths = Share(WidthClaims(members), 0, size.x);
    const std::vector<float> memberHeights = Share(HeightClaims(members, memberWidths), 1, size.y);

    // A line that is too long for its rectangle runs out at the far end, whatever the alignment.
    const std::vector<float>& lengths = lineAxis == 0 ? memberWidths : memberHeights;
    const float length = std::accumulate(lengths.begin(), lengths.end(), Gaps(members.size()));
    // The length is passed for both axes, but only the component along the line is read.
    float along = AlignedStart(glm::min(Vec2(length), size - Padding().Total()))[lineAxis];

    for (size_t i = 0; i < members.size(); ++i) {
        const Vec2 memberSize(memberWidths[i], memberHeights[i]);
        // Across the line each child is aligned by its own size; along it the running position
        // replaces that result.
        Vec2 start = AlignedStart(memberSize);
        start[lineAxis] = along;
        Place(members[i], start, memberSize);
        along += lengths[i] + spacing;
    }
}

}  // namespace duelgate
