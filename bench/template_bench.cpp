// Cost of holding one 80-column line against a template, and of the field parsers.
#include <benchmark/benchmark.h>

#include <string>

#include "core/formats/field_parsers.h"
#include "core/formats/line_template.h"

namespace {

// The template and the line are matched as a pair by MatchTemplate on each iteration.
const std::string kLutTemplate = "   nnnnn nnn nn:nn:nn.nn rrrrrrrrrrrrrrrrr rrrrr nnn nnn nnn nnn nnn nnn nnn nnn";
const std::string kLutLine = "   12345 187 06:58:58.12   -33.123  151.456  12.34 001 002 003 004 005 006 007 008";

void BM_MatchTemplate80Columns(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(tessel::MatchTemplate(kLutTemplate, kLutLine));
    // Throughput is counted in template characters per match.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kLutTemplate.size()));
}
BENCHMARK(BM_MatchTemplate80Columns);

void BM_DateTimeTextToSeconds(benchmark::State& state) {
    // Fixed date and time text, parsed once per iteration; DoNotOptimize keeps the result alive.
    for (auto _ : state) benchmark::DoNotOptimize(tessel::DateTimeTextToSeconds("2009-07-06", "06:58:58"));
}
BENCHMARK(BM_DateTimeTextToSeconds);

}  // namespace
