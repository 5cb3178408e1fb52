#pragma once

namespace CLI {
class App;
}

namespace vm::cli {

/// `vm003 host`: one JSON request a line on standard input, one JSON response a line on
/// standard output, until the end of the input. Headless (or without a display) the
/// windows stay models; otherwise they are real windows, and the requests are read
/// between the events of the running message loop.
int runHost(bool headless, int argc, char** argv);

struct HostOptions {
    bool headless = false;  // windows kept as models
};

/// Adds `host` and its options to `app`; returns the command.
CLI::App* addHostCommand(CLI::App& app, HostOptions& options);

}  // namespace vm::cli
