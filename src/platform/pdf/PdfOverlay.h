#pragma once

#include <string>
#include <string_view>

#include "platform/pdf/PdfError.h"

namespace vm::platform::pdf {

/// The number of pages of a PDF document.
int pageCount(std::string_view document);

/// `document` with page n of `overlay` drawn on top of its page n, for every page both
/// have; the text of both stays text. Throws PdfError when either cannot be read.
std::string overlayPages(std::string_view document, std::string_view overlay);

}  // namespace vm::platform::pdf
