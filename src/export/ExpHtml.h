#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "export/HtmlColours.h"
#include "settings/Edition.h"
#include "util/ControlCodes.h"

// The three ways the component turns a print file into an HTML page. Paths are taken
// as a host names them: DOS paths ("c:\x.html") land under the component's root,
// others are used as they are. Failures raise as convertToHtml says, before any
// message and before the HTML file is touched.
namespace vm::exporters {

/// The message shown when a conversion ends.
inline constexpr std::u16string_view ExportComplete = u" Export Complete ";
/// The file that the viewer's "Window" links write and the HTML preview window shows.
inline constexpr std::u16string_view HtmlViewFile = u"c:\\htmlexp.html";

/// `expHTml`: writes the print file `TxtFile` as the HTML page `NewHtmlFile` in the
/// plain scheme, then shows ExportComplete with an OK button under the edition's
/// project name. The class passes storedHtmlColours(edition) and its own code set;
/// the viewer's export dialog passes its loaded file, the chosen name, its colour boxes
/// (TXt(4) background, TXt(0) double width, TXt(1) bold, TXt(3) condensed) and its set.
void expHTml(std::u16string_view TxtFile, std::u16string_view NewHtmlFile, const HtmlColours& colours,
    const util::DOSEFONTcHR& codes, settings::Edition edition);

/// `expHTml_1`: writes the print file `printFile` as the HTML page `filenm` in the page
/// scheme (style block, page breaks at form feeds), then shows ExportComplete as
/// expHTml does unless `msg` is 1.
void expHTml_1(std::u16string_view printFile, std::u16string_view filenm, uint8_t msg, const HtmlColours& colours,
    const util::DOSEFONTcHR& codes, settings::Edition edition);

/// The conversion of the viewer's "Window" links: expHTml_1 of `printFile` into
/// HtmlViewFile without the message (its folder, drive C, is created when missing).
/// Returns HtmlViewFile: what the caller sets as BrowserPath before it shows the HTML
/// preview window.
std::u16string writeHtmlView(std::u16string_view printFile, const HtmlColours& colours, const util::DOSEFONTcHR& codes);

}  // namespace vm::exporters
