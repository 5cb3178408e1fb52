#pragma once

#include <string>

#include "escp/Interpreter.h"
#include "escp/Paper.h"

namespace vm::cups {

/// What a CUPS job's options ask of the printed page: "media" (A4, Letter, Legal or
/// Custom.WxHin / WxHmm), "landscape" or "orientation-requested=4|5", "page-ranges",
/// "fit-to-page", and the filter's own "escp-codepage" (PC437, PC850, ...) and
/// "escp-pins" (24 or 9). Options it does not know are left to the other filters.
struct FilterSettings {
    escp::InterpreterOptions printer;
    escp::PaperOptions paper;
};

/// The settings of the job's option text, as CUPS hands it to a filter; `problem` says
/// which option cannot be used (the job then prints with that option's default).
FilterSettings filterSettings(const std::string& options, std::string& problem);

}  // namespace vm::cups
