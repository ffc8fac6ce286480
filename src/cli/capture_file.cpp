/*
 * Opens the receive capture for appending, and after a run flushes it and turns a write failure
 * into a failed exit status; both functions report their problem on stderr.
 */
#include "capture_file.h"

#include <cstdio>

#include "run_session.h"

namespace tessel::cli {

std::unique_ptr<ReceiveCapture> OpenCaptureFile(const std::string& path) {
    std::string problem;
    auto capture = ReceiveCapture::Open(path, &problem);
    if (!capture) std::fprintf(stderr, "tessel: cannot append to capture file %s: %s\n", path.c_str(), problem.c_str());
    return capture;
}

// Flush comes before Problem so that a failure while writing the held partial line is also caught.
int FinishCapture(ReceiveCapture& capture, int runStatus) {
    capture.Flush();
    const auto problem = capture.Problem();
    if (!problem) return runStatus;
    std::fprintf(stderr, "tessel: the capture file %s was not written to the end: %s\n", capture.Path().c_str(),
                 problem->c_str());
    return kExitFailed;
}

}  // namespace tessel::cli
