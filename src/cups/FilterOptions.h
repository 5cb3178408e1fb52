#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "escp/Interpreter.h"
#include "escp/Paper.h"

namespace vm::cups {

/// The most forms a job may have: a file of nothing but form feeds must not fill the
/// spool folder with blank pages.
inline constexpr int MaxJobPages = 100'000;

/// What a CUPS job's options ask of the printed page: "media" (A4, Letter, Legal or
/// Custom.WxHin / WxHmm), "landscape" or "orientation-requested=4|5", "page-ranges",
/// "fit-to-page", the filter's own "escp-codepage" (437, PC850, ...), "escp-pins" (24 or
/// 9), "escp-offset" (X,Y in mm or in) and "escp-scale" (percent), and "copy-set" ("gst"
/// or captions separated by commas) with "copy-set-place" (top-right, ...). Options it
/// does not know are left to the other filters.
struct FilterSettings {
    escp::InterpreterOptions printer;
    escp::PaperOptions paper;
    /// Options that cannot be used: the job prints with their defaults.
    std::vector<std::string> warnings;
    /// Why the job cannot be printed as asked (an option's value far longer than any
    /// such value); nothing when it can.
    std::optional<std::string> refusal;
};

/// The options of a job as CUPS hands them to a filter, read as libcups reads them:
/// name=value apart by spaces, a value in quotes or braces, a backslash keeping the
/// character after it, a name alone "true" and "no" with a name "false"; a name given
/// twice keeps its last value. (libcups and what it loads take longer to start than a
/// bill takes to print.)
std::vector<std::pair<std::string, std::string>> jobOptions(std::string_view text);

/// The settings of the job's option text, as CUPS hands it to a filter.
FilterSettings filterSettings(const std::string& options);

}  // namespace vm::cups
