/*
 * Loads the GIS writers' shared module from the first candidate path that is a regular file, and
 * keeps its table of writers or a reason why none is available. Only that first existing candidate
 * is tried: a failed load or a missing entry symbol ends the search with its problem. The handle
 * is opened with RTLD_NODELETE, so the destructor's dlclose leaves the library mapped.
 */
#include "core/export/gis_module.h"

#include <dlfcn.h>

#include <system_error>

namespace tessel::exports {

GisModule::GisModule(const std::vector<std::filesystem::path>& candidates) {
    for (const auto& path : candidates) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error)) continue;
        handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (!handle_) {
            const char* why = dlerror();
            // dlerror can give null, hence the fallback text.
            problem_ = why ? why : path.string() + ": cannot be loaded";
            return;
        }
        const auto entry = reinterpret_cast<GisWritersEntry>(dlsym(handle_, kGisWritersSymbol));
        if (!entry) {
            problem_ = path.string() + ": not a module of GIS writers";
            return;
        }
        writers_ = entry();
        return;
    }
    std::string tried;
    // Every candidate, joined by ", ", goes into the message.
    for (const auto& path : candidates) tried += (tried.empty() ? "" : ", ") + path.string();
    problem_ = "the GIS writers are not installed (looked for " + tried + ")";
}

GisModule::~GisModule() {
    if (handle_) dlclose(handle_);
}

std::vector<std::filesystem::path> GisModule::DefaultCandidates() {
    std::vector<std::filesystem::path> candidates;
    std::error_code error;
    // The running program's link on Linux; when it cannot be read, only the build tree's path is
    // tried.
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) candidates.push_back(program.parent_path() / TESSEL_GIS_MODULE_FROM_PROGRAM);
    candidates.emplace_back(TESSEL_GIS_MODULE_BUILT);
    return candidates;
}

}  // namespace tessel::exports
