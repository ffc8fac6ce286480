#pragma once
// What worker threads and the receiver silence timer tell the thread that owns the run. The
// status and code numbers are those the user sees in messages: errno values, the file status
// codes of run/file_status.h and the serial codes of serial/serial_codes.h.

#include <cstdint>
#include <variant>

namespace tessel {

// Which of the run's files an event is about.
enum class FileRole : std::uint8_t { Input, Report, Move };

// A file request was served (for a move: a move ended).
struct FileEvent {
    FileRole role = FileRole::Input;
    std::uint16_t status = 0;
    std::uint32_t count = 0;  // bytes delivered or written
};

// The receive thread's news, or the owner's silence timer.
struct SerialEvent {
    std::uint16_t code = 0;
    std::uint32_t length = 0;  // with a buffered line: the characters buffered
};

using RunEvent = std::variant<FileEvent, SerialEvent>;

}  // namespace tessel
