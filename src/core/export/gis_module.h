#pragma once
// Loads the module of the GIS writers: installed beside the programs' library folder, or, in a
// build tree, where the build put it. GDAL stays loaded once a module has been (unloading it
// under its own thread-local state is not safe), so a second load is cheap.

#include <filesystem>
#include <string>
#include <vector>

#include "core/export/gis_writers.h"

namespace tessel::exports {

class GisModule {
public:
    // Tries the paths in order.
    explicit GisModule(const std::vector<std::filesystem::path>& candidates);
    ~GisModule();
    GisModule(const GisModule&) = delete;
    GisModule& operator=(const GisModule&) = delete;

    // The installed place relative to the running program, then the build tree's.
    static std::vector<std::filesystem::path> DefaultCandidates();

    // Null when no candidate loaded; Problem() then says why.
    const GisWriters* Writers() const { return writers_; }
    const std::string& Problem() const { return problem_; }

private:
    void* handle_ = nullptr;
    const GisWriters* writers_ = nullptr;
    std::string problem_;
};

}  // namespace tessel::exports
