#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <benchmark/benchmark.h>

namespace duelgate::test {

/// What a figure must stay within.
struct Target {
    enum class Way { AtMost, AtLeast, None };
    Way way = Way::None;
    double value = 0;

    static Target AtMost(double value) { return {Way::AtMost, value}; }
    static Target AtLeast(double value) { return {Way::AtLeast, value}; }
    static Target None() { return {}; }

    bool Holds(double measured) const;
};

/// Keeps a measured figure for the table that ends the run, and shows it among the benchmark's counters. `unit` is
/// printed after both numbers, such as "x", "ms" or "MB".
void Record(benchmark::State& state, std::string_view name, double measured, std::string_view unit, Target target);

/// A figure that could not be measured, with the reason: the table says so in its place.
void RecordMissing(std::string_view name, std::string_view unit, Target target, std::string_view reason);

/// Prints the table of every figure recorded so far; answers how many are outside their targets or missing.
int PrintFigures();

}  // namespace duelgate::test
