#pragma once
// Replacing a file's content so that a crash leaves either the old or the new content, never a
// mix: a temporary file beside it, flushed to disk, renamed over it. A symbolic link is followed
// to the file it names, which is replaced there; the link stays a link.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tessel {

// Empty on success; else why the file could not be written ("Permission denied", ...). A new
// file gets mode 0644, an existing one keeps its mode. Missing folders of a new
// file are created.
std::optional<std::string> ReplaceFileContent(const std::filesystem::path& path, std::string_view content);

// The path with every symbolic link of its last part followed (a dangling link gives the path it
// names); the path itself when it is no link. Empty on a loop of links.
std::optional<std::filesystem::path> FollowLinks(const std::filesystem::path& path);

}  // namespace tessel
