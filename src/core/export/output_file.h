#pragma once
// An export's output appears whole or not at all: it is written in a private folder beside the
// output (GDAL's drivers may add files of their own there while they work) and renamed into
// place at the end. An existing output is replaced only when asked; the private folder goes
// away with whatever it holds.

#include <filesystem>
#include <optional>
#include <string>

namespace tessel::exports {

class OutputFile {
public:
    struct Prepared;
    // Fails when the output exists and `replace` is not set (`exists`), or the folder beside it
    // cannot be made ("Permission denied", "No such file or directory").
    static Prepared Prepare(const std::filesystem::path& target, bool replace);

    OutputFile(OutputFile&& other) noexcept;
    OutputFile& operator=(OutputFile&&) = delete;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();

    // Where to write; the same name as the output.
    const std::filesystem::path& WorkPath() const { return work_; }
    // Moves the written file to the output; empty on success, else why not.
    std::optional<std::string> Commit();

private:
    OutputFile(std::filesystem::path target, std::filesystem::path folder, bool replace);

    std::filesystem::path target_;
    std::filesystem::path folder_;  // empty once handed on
    std::filesystem::path work_;
    bool replace_ = false;
};

struct OutputFile::Prepared {
    std::optional<OutputFile> file;
    bool exists = false;
    std::string problem;
};

}  // namespace tessel::exports
