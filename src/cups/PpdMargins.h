#pragma once

#include <optional>
#include <string>

#include "escp/Paper.h"

namespace vm::cups {

/// The margins of the job's paper that the queue's printer cannot print on, from its PPD
/// (the file CUPS names in the PPD environment variable): the ImageableArea of the
/// PageSize the job's options choose, else of the PPD's default. Nothing without a PPD
/// or a size in it, or when libcups (loaded only then) cannot be.
std::optional<escp::Margins> ppdMargins(const std::optional<std::string>& ppdPath, const std::string& options);

}  // namespace vm::cups
