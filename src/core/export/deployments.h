#pragma once
// Which animal carried which tag when: Movebank's reference data, read from a CSV file with a
// header row naming the columns "tag-local-identifier" (the PTT ID), "individual-local-identifier"
// and, optionally, "deploy-on-date" and "deploy-off-date" (empty: open-ended). A tag may be
// reused on several animals, one after the other.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessel::exports {

struct Deployment {
    std::uint32_t ptt = 0;
    std::string individual;
    std::optional<std::int64_t> on;  // UTC seconds, included
    std::optional<std::int64_t> off;
    std::size_t line = 0;
};

class Deployments {
public:
    struct Read;
    // The table, or the first problem ("line 3: deploy-on-date "x" is not a time").
    static Read Parse(std::string_view csvText);

    // The animal that carried the tag at that time; null when none did.
    const std::string* IndividualOf(std::uint32_t ptt, std::int64_t time) const;
    std::size_t Size() const { return deployments_.size(); }

private:
    std::vector<Deployment> deployments_;  // by PTT, then start
};

struct Deployments::Read {
    std::optional<Deployments> deployments;
    std::string problem;
};

}  // namespace tessel::exports
