#pragma once

#include <iosfwd>

#include "cli/PaperCommand.h"

namespace vm::cli {

/// `vm003 png`: the printed page as pictures, drawn by the toolkit's painter.
int runPng(int argc, char** argv, const PaperCommandOptions& options, std::ostream& out, std::ostream& err);

}  // namespace vm::cli
