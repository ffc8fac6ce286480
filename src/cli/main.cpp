#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

#include "core/version.h"

int main(int argc, char** argv) {
    CLI::App app{"Tessel: converts Argos and KORU receiver transmissions of GPS PTTs into fix reports", "tessel"};
    app.set_version_flag("--version", std::string("Tessel ") + tessel::VersionText());
    app.require_subcommand(0, 1);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0 : 2;
    }
    if (app.get_subcommands().empty()) {
        std::fputs(app.help().c_str(), stdout);
    }
    return 0;
}
