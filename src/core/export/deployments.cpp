/*
 * Reads a deployments CSV into a list sorted by PTT and start, failing at the first bad row or
 * overlap, then answers which individual carried a tag at a given time by a binary search over
 * that order. IndividualOf relies on the sort done in Parse and on no two deployments of one tag
 * overlapping.
 */
#include "core/export/deployments.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "core/export/csv_text.h"
#include "core/export/utc_time.h"
#include "core/text/ascii_text.h"
#include "core/text/integer_text.h"

namespace tessel::exports {
namespace {

constexpr std::string_view kTag = "tag-local-identifier";
constexpr std::string_view kIndividual = "individual-local-identifier";
constexpr std::string_view kOn = "deploy-on-date";
constexpr std::string_view kOff = "deploy-off-date";

// Exact match only, so case and spaces count; a repeated header name resolves to its first column.
std::optional<std::size_t> ColumnOf(const std::vector<std::string>& header, std::string_view name) {
    const auto it = std::find(header.begin(), header.end(), name);
    if (it == header.end()) return std::nullopt;
    return static_cast<std::size_t>(it - header.begin());
}

// A missing column, or a row shorter than the header, reads as an empty field.
std::string_view FieldAt(const CsvRecord& record, std::optional<std::size_t> column) {
    if (!column || *column >= record.fields.size()) return {};
    return record.fields[*column];
}

std::string LineText(std::size_t line) {
    return "line " + std::to_string(line) + ": ";
}

}  // namespace

Deployments::Read Deployments::Parse(std::string_view csvText) {
    CsvTable table = ParseCsv(csvText);
    if (table.problem) return {std::nullopt, *table.problem};
    if (table.records.empty()) return {std::nullopt, "no header row"};
    const std::vector<std::string>& header = table.records.front().fields;
    const auto tagColumn = ColumnOf(header, kTag);
    const auto individualColumn = ColumnOf(header, kIndividual);
    const auto onColumn = ColumnOf(header, kOn);
    const auto offColumn = ColumnOf(header, kOff);
    // Only the tag and individual columns are required; without the date columns every bound stays
    // open.
    for (const auto& [column, name] : {std::pair{tagColumn, kTag}, std::pair{individualColumn, kIndividual}}) {
        if (!column) return {std::nullopt, "no column " + std::string(name)};
    }

    Deployments result;
    // Starts at 1 because record 0 is the header.
    for (std::size_t r = 1; r < table.records.size(); ++r) {
        const CsvRecord& record = table.records[r];
        Deployment d;
        d.line = record.line;
        const std::string_view tag = FieldAt(record, tagColumn);
        // The tag must be a whole number from 0 to the largest uint32 and also be made of digits
        // only.
        const auto ptt = WholeIntegerInRange<std::int64_t>(tag, 0, std::numeric_limits<std::uint32_t>::max());
        if (!ptt || !AllDigits(tag)) {
            return {std::nullopt, LineText(d.line) + "tag \"" + std::string(tag) + "\" is not a PTT ID"};
        }
        d.ptt = static_cast<std::uint32_t>(*ptt);
        d.individual = FieldAt(record, individualColumn);
        if (d.individual.empty()) return {std::nullopt, LineText(d.line) + "no " + std::string(kIndividual)};
        // An empty field leaves the bound unset (open-ended); otherwise it must parse, with
        // endOfDay true for the off date and false for the on date.
        const auto readBound = [&](std::optional<std::size_t> column, std::string_view name, bool endOfDay,
                                   std::optional<std::int64_t>& bound) -> std::optional<std::string> {
            const std::string_view text = FieldAt(record, column);
            if (text.empty()) return std::nullopt;
            bound = ParseTimeBound(text, endOfDay);
            if (bound) return std::nullopt;
            return LineText(d.line) + std::string(name) + " \"" + std::string(text) + "\" is not a time";
        };
        if (auto problem = readBound(onColumn, kOn, false, d.on)) return {std::nullopt, *problem};
        if (auto problem = readBound(offColumn, kOff, true, d.off)) return {std::nullopt, *problem};
        // An off date equal to the on date is allowed.
        if (d.on && d.off && *d.off < *d.on) return {std::nullopt, LineText(d.line) + "deployed off before on"};
        result.deployments_.push_back(std::move(d));
    }

    auto& list = result.deployments_;
    constexpr std::int64_t kLowest = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t kHighest = std::numeric_limits<std::int64_t>::max();
    // A missing start sorts as the lowest time, so an open start comes first within its tag; equal
    // keys are then caught as overlapping below.
    std::sort(list.begin(), list.end(), [&](const Deployment& a, const Deployment& b) {
        return std::pair(a.ptt, a.on.value_or(kLowest)) < std::pair(b.ptt, b.on.value_or(kLowest));
    });
    // One animal at a time on a tag.
    for (std::size_t i = 1; i < list.size(); ++i) {
        const Deployment& a = list[i - 1];
        const Deployment& b = list[i];
        // Checking neighbours is enough: if an earlier deployment reached a later one, it also
        // reaches every one in between. The off date is included, so off 100 followed by on 100
        // overlaps, while on 101 does not; a missing off overlaps anything after it.
        if (a.ptt == b.ptt && a.off.value_or(kHighest) >= b.on.value_or(kLowest)) {
            // Sorted order need not follow file order, so the smaller line number is named first.
            const auto [first, second] = std::minmax(a.line, b.line);
            return {std::nullopt, "lines " + std::to_string(first) + " and " + std::to_string(second) +
                                      ": deployments of tag " + std::to_string(a.ptt) + " overlap"};
        }
    }
    return {std::move(result), {}};
}

const std::string* Deployments::IndividualOf(std::uint32_t ptt, std::int64_t time) const {
    constexpr std::int64_t kLowest = std::numeric_limits<std::int64_t>::min();
    // The last deployment of the tag that started at or before the time.
    auto it = std::upper_bound(deployments_.begin(), deployments_.end(), std::pair(ptt, time),
                               [&](const std::pair<std::uint32_t, std::int64_t>& key, const Deployment& d) {
                                   return key < std::pair(d.ptt, d.on.value_or(kLowest));
                               });
    // No deployment of any tag ordered at or before the key.
    if (it == deployments_.begin()) return nullptr;
    --it;
    // The entry found may belong to a lower PTT, or it may have ended before the time (the off
    // time itself still counts).
    if (it->ptt != ptt || (it->off && time > *it->off)) return nullptr;
    return &it->individual;
}

}  // namespace tessel::exports
