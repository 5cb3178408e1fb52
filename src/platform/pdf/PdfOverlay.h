#pragma once

#include <string>
#include <string_view>

#include "platform/pdf/PdfError.h"

namespace vm::platform::pdf {

/// The number of pages of a PDF document.
int pageCount(std::string_view document);

/// `document` with only its pages `first` to `last` (from 1; a range reaching past the
/// end stops there), as a print dialog's page range asks. Throws PdfError when the
/// document cannot be read or the range holds none of its pages.
std::string pageRange(std::string_view document, int first, int last);

/// `document` with page n of `overlay` drawn on top of its page n, for every page both
/// have; the text of both stays text. Throws PdfError when either cannot be read.
std::string overlayPages(std::string_view document, std::string_view overlay);

/// `document` with the first page of `underlay` (a letterhead, a pre-printed form) drawn
/// under every page, scaled down to fit a smaller page and centred. Throws PdfError when
/// either cannot be read.
std::string underlayEveryPage(std::string_view document, std::string_view underlay);

}  // namespace vm::platform::pdf
