#pragma once
// `tessel listen --capture FILE`: the receiver's bytes kept as they came, for `tessel convert`.

#include <memory>
#include <string>

#include "core/serial/receive_capture.h"

namespace tessel::cli {

// The capture file opened for appending; empty, with the reason on stderr, when it cannot be.
std::unique_ptr<ReceiveCapture> OpenCaptureFile(const std::string& path);

// After the run: writes what is held of a partial line and says on stderr when a write failed.
// Returns the run's status, or 1 when the capture lost bytes.
int FinishCapture(ReceiveCapture& capture, int runStatus);

}  // namespace tessel::cli
