/*
 * Reads a PTT parameter file, warning but going on when it lacks the expected signature, and
 * converts it to host form before use. The show subcommand prints the file's IDs, CTN and
 * encryption as an aligned table, followed by the schedule in words. The schedule subcommand walks
 * the file's fix schedule and prints the fix times between two UTC dates. One file field serves
 * both subcommands, and Run dispatches on whichever was parsed; bad dates are usage errors found
 * before the file is read, and an unreadable file is a failure.
 */
#include "ppf_command.h"

#include <cstdio>
#include <optional>

#include "core/decode/fix_schedule.h"
#include "core/decode/schedule_words.h"
#include "core/registry/parameter_image.h"
#include "core/time/utc_date_text.h"
#include "run_session.h"
#include "text_table.h"

namespace tessel::cli {
namespace {

// The file's image in host form; empty, with the reason on stderr, when it cannot be read.
std::optional<PttParameterImage> ReadImage(const std::string& file) {
    std::string problem;
    auto image = ReadParameterFile(file, &problem);
    if (!image) {
        std::fprintf(stderr, "tessel: cannot read %s: %s\n", file.c_str(), problem.c_str());
        return std::nullopt;
    }
    // A missing signature only warns; the image is still converted and shown.
    if (!HasPpfSignature(*image)) {
        std::fprintf(stderr,
                     "tessel: %s does not start with the signature \"%s\"; it may not be a PTT parameter file\n",
                     file.c_str(), ppf::kSignature);
    }
    ConvertToHostForm(*image);
    return image;
}

std::string EncryptionText(const PttParameterImage& image) {
    // 0 is None, 1 is Type 1, and any other type number is shown as Type 2.
    switch (ImageEncryptionType(image)) {
        case 0:
            return "None";
        case 1:
            return "Type 1, seed " + std::to_string(ImageSeed(image));
        default:
            return "Type 2, seed " + std::to_string(ImageSeed(image));
    }
}

int Show(const std::string& file) {
    const auto image = ReadImage(file);
    if (!image) return kExitFailed;
    char hex[16];
    // Zero-padded to at least seven uppercase digits, so an ID of 0x2A shows as 000002A.
    std::snprintf(hex, sizeof hex, "%07lX", static_cast<unsigned long>(ImageHexId(*image)));
    TextTable head({"File", file});
    head.AddRow({"PTT ID", ImageText(*image, ppf::kPttIdOffset)});
    head.AddRow({"Hex ID", hex});
    // The CTN text is cut to at most ten characters; a shorter one stays whole.
    head.AddRow({"CTN", ImageText(*image, ppf::kCtnOffset).substr(0, 10)});
    head.AddRow({"Encryption", EncryptionText(*image)});
    std::fputs(head.Aligned().c_str(), stdout);
    std::puts("Schedule");
    for (const std::string& line : DescribeSchedule(*image)) std::printf("  %s\n", line.c_str());
    return kExitSuccess;
}

std::optional<std::uint32_t> DateOption(const char* name, const std::string& text) {
    const auto seconds = UtcDateTextToSeconds(text);
    if (!seconds) {
        std::fprintf(stderr, "tessel: %s \"%s\" is not a date such as 2024-03-01 or 2024-03-01T06:30 (UTC)\n", name,
                     text.c_str());
    }
    return seconds;
}

// The replay's fix times from `from` to `to`, both included, one a line. The schedule's relative
// periods count from `start` (the day the replay starts).
int Schedule(const std::string& file, const std::string& fromText, const std::string& toText,
             const std::string& startText) {
    const auto from = DateOption("--from", fromText);
    const auto to = DateOption("--to", toText);
    // Without --start the schedule counts from --from, and a bad --from is then reported only
    // once.
    const auto start = startText.empty() ? from : DateOption("--start", startText);
    if (!from || !to || !start) return kExitUsage;
    if (*to < *from) {
        std::fprintf(stderr, "tessel: --to comes before --from\n");
        return kExitUsage;
    }
    // The walk begins at --start and moves forward; fix times between --start and --from are
    // stepped over but not printed, as the test in the loop skips them.
    if (*start > *from) {
        std::fprintf(stderr, "tessel: --start comes after --from\n");
        return kExitUsage;
    }
    const auto image = ReadImage(file);
    if (!image) return kExitFailed;
    FixSchedule schedule;
    // The walk stops when the schedule gives no further time or the next one passes --to, which is
    // itself included.
    for (auto fix = schedule.RestartAtOrAfter(*start, *image, *to); fix && *fix <= *to;
         fix = schedule.NextFixTime(*fix)) {
        if (*fix >= *from) std::printf("%s\n", SecondsToUtcDateText(*fix).c_str());
    }
    return kExitSuccess;
}

}  // namespace

PpfCommand::PpfCommand(CLI::App& app) {
    command_ = app.add_subcommand("ppf", "Show what a PTT parameter file (.ppf) programs the tag to do");
    command_->require_subcommand(1);
    show_ = command_->add_subcommand("show", "IDs, CTN, encryption and the programmed schedule in words");
    show_->add_option("FILE", file_, "PTT parameter file")->required();
    schedule_ = command_->add_subcommand("schedule", "The scheduled fix times between two dates (UTC)");
    schedule_->add_option("FILE", file_, "PTT parameter file")->required();
    schedule_->add_option("--from", from_, "First date, such as 2024-03-01 or 2024-03-01T06:00")->required();
    schedule_->add_option("--to", to_, "Last date (included)")->required();
    schedule_->add_option("--start", start_,
                          "When the schedule started (its relative periods count from here); "
                          "default --from");
}

int PpfCommand::Run() const {
    if (show_->parsed()) return Show(file_);
    if (schedule_->parsed()) return Schedule(file_, from_, to_, start_);
    return kExitUsage;
}

}  // namespace tessel::cli
