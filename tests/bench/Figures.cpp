/*
 * Gathers benchmark results as rows in one process-wide list and prints them as an aligned table
 * with a verdict against each target. Recording a figure and printing the table take the same
 * mutex, which is not recursive, so nothing called while it is held may record again. Rows are
 * printed in the order in which their names were first recorded.
 */
#include "bench/Figures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <vector>

namespace duelgate::test {
namespace {

struct Row {
    std::string name;
    std::optional<double> measured;
    std::string unit;
    Target target;
    std::string reason;
};

std::mutex rowsLock;

// The list is built on first use. The caller must hold rowsLock for as long as it uses the
// reference.
std::vector<Row>& Rows() {
    static std::vector<Row> rows;
    return rows;
}

/// Keeps one row to a name: a benchmark that runs again replaces its figure.
void Keep(Row row) {
    const std::scoped_lock lock(rowsLock);
    std::vector<Row>& rows = Rows();
    // Names must match exactly. A repeated name keeps its place in the table, and its new row
    // replaces the old one whole, so a missing figure can take the place of a measured one and the
    // reverse.
    const auto same = std::ranges::find(rows, row.name, &Row::name);
    if (same != rows.end()) {
        *same = std::move(row);
    } else {
        rows.push_back(std::move(row));
    }
}

std::string Number(double value) {
    char text[32];
    const double size = std::abs(value);
    // Fewer decimals as the number grows: 250.4 gives "250", 12.34 gives "12.3", 0.056 gives
    // "0.06", and a whole 3 gives "3".
    std::snprintf(text, sizeof text,
                  size >= 100 || value == std::floor(value) ? "%.0f"
                  : size >= 10                              ? "%.1f"
                                                            : "%.2f",
                  value);
    return text;
}

std::string WithUnit(const std::string& number, const std::string& unit) {
    return unit.empty() ? number : number + " " + unit;
}

std::string TargetText(const Row& row) {
    switch (row.target.way) {
        case Target::Way::AtMost: return "at most " + WithUnit(Number(row.target.value), row.unit);
        case Target::Way::AtLeast: return "at least " + WithUnit(Number(row.target.value), row.unit);
        case Target::Way::None: return "(none)";
    }
    return "";
}

}  // namespace

// Both limits are inclusive. A NaN fails either comparison, so it holds only where there is no
// target.
bool Target::Holds(double measured) const {
    switch (way) {
        case Way::AtMost: return measured <= value;
        case Way::AtLeast: return measured >= value;
        case Way::None: return true;
    }
    return false;
}

void Record(benchmark::State& state, std::string_view name, double measured, std::string_view unit, Target target) {
    state.counters[std::string(name)] = measured;
    Keep({std::string(name), measured, std::string(unit), target, ""});
}

void RecordMissing(std::string_view name, std::string_view unit, Target target, std::string_view reason) {
    Keep({std::string(name), std::nullopt, std::string(unit), target, std::string(reason)});
}

int PrintFigures() {
    const std::scoped_lock lock(rowsLock);
    const std::vector<Row>& rows = Rows();
    if (rows.empty()) return 0;
    struct Line {
        std::string name, measured, target, verdict;
    };
    // The headings are a line like the others, so they count towards the column widths.
    std::vector<Line> lines{{"figure", "measured", "target", ""}};
    int outside = 0;
    for (const Row& row : rows) {
        Line line{row.name, "", TargetText(row), ""};
        if (!row.measured) {
            line.measured = "-";
            line.verdict = "NOT MEASURED: " + row.reason;
            // A missing figure counts even when it has no target.
            ++outside;
        } else {
            line.measured = WithUnit(Number(*row.measured), row.unit);
            // The unrounded value is judged: 5.004 against at most 5 prints as "5.00" yet is
            // OUTSIDE.
            const bool holds = row.target.Holds(*row.measured);
            if (!holds) ++outside;
            line.verdict = row.target.way == Target::Way::None ? "" : holds ? "within" : "OUTSIDE";
        }
        lines.push_back(std::move(line));
    }
    size_t nameWidth = 0, measuredWidth = 0, targetWidth = 0;
    for (const Line& line : lines) {
        nameWidth = std::max(nameWidth, line.name.size());
        measuredWidth = std::max(measuredWidth, line.measured.size());
        targetWidth = std::max(targetWidth, line.target.size());
    }
    std::printf("\n== The figures against their targets\n");
    for (const Line& line : lines) {
        // The `*` widths must be int, hence the casts. Numbers are aligned right, text left.
        std::printf("%-*s  %*s  %-*s  %s\n", static_cast<int>(nameWidth), line.name.c_str(),
                    static_cast<int>(measuredWidth), line.measured.c_str(), static_cast<int>(targetWidth),
                    line.target.c_str(), line.verdict.c_str());
    }
    std::printf("%d of %zu figures outside their targets or not measured\n", outside, rows.size());
    std::fflush(stdout);
    return outside;
}

}  // namespace duelgate::test
