#include "export/ExpHtml.h"

#include "export/TextToHtml.h"
#include "platform/fs/Files.h"
#include "platform/fs/Paths.h"
#include "platform/ui/Ui.h"

namespace vm::exporters {

namespace {

void showExportComplete(settings::Edition edition)
{
    // The platform's default message title is the project name.
    platform::ui::ui().messageBox(ExportComplete, platform::ui::msgbox::OkOnly, settings::projectName(edition));
}

}  // namespace

void expHTml(std::u16string_view TxtFile, std::u16string_view NewHtmlFile, const HtmlColours& colours,
    const util::DOSEFONTcHR& codes, settings::Edition edition)
{
    convertToHtml(
        platform::fs::mapPath(TxtFile), platform::fs::mapPath(NewHtmlFile), HtmlScheme::Plain, colours, codes);
    showExportComplete(edition);
}

void expHTml_1(std::u16string_view printFile, std::u16string_view filenm, uint8_t msg, const HtmlColours& colours,
    const util::DOSEFONTcHR& codes, settings::Edition edition)
{
    convertToHtml(platform::fs::mapPath(printFile), platform::fs::mapPath(filenm), HtmlScheme::Page, colours, codes);
    if (msg != 1)
        showExportComplete(edition);
}

std::u16string writeHtmlView(std::u16string_view printFile, const HtmlColours& colours, const util::DOSEFONTcHR& codes)
{
    const auto page = platform::fs::mapPath(HtmlViewFile);
    // Drive C always exists on the original platform; here it is a folder of the root.
    platform::fs::ensureFolder(page.parent_path());
    // expHTml_1 with msg 1: no message.
    convertToHtml(platform::fs::mapPath(printFile), page, HtmlScheme::Page, colours, codes);
    return std::u16string(HtmlViewFile);
}

}  // namespace vm::exporters
