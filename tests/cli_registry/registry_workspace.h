#pragma once
// A settings file in a folder of its own, and `tessel ptt ...` run on it.

#include <filesystem>
#include <string>
#include <vector>

#include "registry/ppf_builder.h"
#include "support/temp_dir.h"
#include "support/tessel_process.h"

namespace tessel::test {

struct RegistryWorkspace {
    explicit RegistryWorkspace(const std::string& settings = "") {
        if (!settings.empty()) WriteFile(ini, settings);
    }

    // `tessel ptt ARGS... --settings INI`
    CliRun Ptt(std::vector<std::string> args) const {
        args.insert(args.begin(), "ptt");
        args.push_back("--settings");
        args.push_back(ini.string());
        return RunTessel(args);
    }
    std::string Settings() const { return ReadFile(ini); }

    // A parameter file of the configuration utility's export, with this ID and CTN.
    std::string WritePpf(const std::string& name, const std::string& pttId, const std::string& ctn = "CTN-1") const {
        std::filesystem::create_directories((dir / name).parent_path());
        WriteFile(dir / name, PpfBuilder()
                                  .Text(ppf::kSignatureOffset, ppf::kSignature)
                                  .Text(ppf::kCtnOffset, ctn)
                                  .Text(ppf::kPttIdOffset, pttId)
                                  .Put(ppf::kHexIdOffset, {0xF1, 0x23, 0x45, 0x67})
                                  .Bytes());
        return (dir / name).string();
    }

    TempDir dir;
    std::filesystem::path ini = dir / "Tessel.ini";
};

inline std::string Described(const CliRun& r) {
    return (r.timedOut ? "hung" : "status " + std::to_string(r.status)) + "\nout: " + r.out + "\nerr: " + r.err;
}

}  // namespace tessel::test
