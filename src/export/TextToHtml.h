#pragma once

#include <filesystem>

#include "export/HtmlColours.h"
#include "export/HtmlLineConverter.h"
#include "util/ControlCodes.h"

namespace vm::exporters {

/// Writes `htmlFile` as the HTML page of `printFile`: the scheme's opening lines, each
/// line of the print file (ended by CR or CR LF, the end dropped) converted and followed
/// by "<br>", then the closing lines; every written line ends with CR LF. The page breaks
/// of the form feeds that end a line, and the "<br>"s of that line and of the empty lines
/// after it, are written only when a line that is not empty follows; at the end of the
/// file the last of those breaks is left out, so the page ends with the last form, as the
/// printout does. Bytes pass
/// through unconverted, so the page is in the print file's code page. The page replaces
/// `htmlFile` only when complete. Reads and converts line by line, so the file's size
/// does not matter.
///
/// Raises, before `htmlFile` is touched: 6 for a colour whose components do not fit a
/// byte; the file-system error for a print file that cannot be read (53 missing, 75 a
/// folder, 70 no permission) or an HTML file that cannot be written (76 missing folder,
/// 70 read-only). A failure while writing (61 disk full) leaves the old file as it was.
void convertToHtml(const std::filesystem::path& printFile, const std::filesystem::path& htmlFile, HtmlScheme scheme,
    const HtmlColours& colours, const util::DOSEFONTcHR& codes);

}  // namespace vm::exporters
