#pragma once
// Moving a converted input file into the processed folder: folder + "/" (unless it ends with one)
// + the file's name. An existing file of that name is replaced.

#include <string>

namespace tessel {

// Renames when it can; otherwise copies (overwriting), flushes the copy to disk and deletes the
// source, whose failed deletion leaves the file in both places. False when the file could not be
// put into the folder; the source then stays where it was.
bool MoveFileInto(const std::string& path, const std::string& folder);

// The destination path of MoveFileInto.
std::string ProcessedPath(const std::string& path, const std::string& folder);

}  // namespace tessel
