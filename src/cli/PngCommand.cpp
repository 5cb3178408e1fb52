#include "cli/PngCommand.h"

#include <QGuiApplication>
#include <cstdlib>

#include "frontend/qt/PaperPng.h"
#include "platform/fs/Environment.h"

namespace vm::cli {

int runPng(int argc, char** argv, const PaperCommandOptions& options, std::ostream& out, std::ostream& err)
{
    const auto draw = [&](const std::filesystem::path& input, const std::filesystem::path& prefix,
                          const escp::InterpreterOptions& printer, const escp::PaperOptions& paper,
                          const std::function<void(double)>& progress) {
        if (!platform::fs::environment::hasDisplay())
            ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        QGuiApplication application(argc, argv);
        return frontend::qt::writePaperPngs(input, prefix, printer, paper, options.dotsPerInch, progress);
    };
    return runPaper(options, draw, out, err);
}

}  // namespace vm::cli
