#pragma once
// Report files to a science format: reads the reports (streaming), keeps each distinct fix once,
// and writes Movebank CSV, GeoJSON, GPX, KML or GeoPackage. The one entry point of the command
// line and the desktop program; it runs on the caller's thread.

#include "core/export/export_request.h"

namespace tessel::exports {

ExportResult ExportReports(const ExportRequest& request, const ProgressCallback& progress = {});

}  // namespace tessel::exports
