/*
 * Works out how much of a printed page the HTML reports may fill. measureHtmlPage reads the
 * browser's margins and text size from the stored page setup, sets the page-counter footer, then
 * subtracts the margins from the current printer's page, using the page's width when landscape is
 * asked of a portrait printer. deleteExistingFile clears the previous report.
 */
#include "reports/HtmlExportPage.h"

#include <system_error>

#include "automation/Conversions.h"
#include "platform/fs/Files.h"
#include "platform/spool/Backend.h"
#include "platform/store/PageSetupValues.h"

namespace vm::reports {

namespace {

constexpr double TwipsPerInch = 1440;

double pageSetupNumber(std::u16string_view name)
{
    return automation::CDbl(automation::Variant(platform::store::readPageSetupValue(name)));
}

platform::spool::PrinterSettings currentPrinterSettings()
{
    const std::u16string printer = platform::spool::currentPrinter();
    // No current printer and unreadable settings both fall back to default-constructed
    // PrinterSettings.
    if (printer.empty())
        return {};
    return platform::spool::backend().readSettings(printer).value_or(platform::spool::PrinterSettings {});
}

}  // namespace

HtmlPage measureHtmlPage(double extraBottomInches, std::u16string& PortraitLansscape)
{
    namespace pagesetup = platform::store::pagesetup;
    const double top = pageSetupNumber(pagesetup::MarginTop);
    const double bottom = pageSetupNumber(pagesetup::MarginBottom);
    const double left = pageSetupNumber(pagesetup::MarginLeft);
    const double right = pageSetupNumber(pagesetup::MarginRight);
    HtmlPage page;
    page.textSize = pageSetupNumber(pagesetup::TextSize);
    platform::store::writePageSetupValue(pagesetup::Footer, PageCounterFooter);

    const auto settings = currentPrinterSettings();
    const auto size = platform::spool::pageSizeTwips(settings);
    // Example: a page 16838 twips high, top and bottom margins 0.75 inch and 0.25 extra gives
    // 16838 - 1080 - (0.75 + 0.25) x 1440 = 14318 twips.
    page.usableHeightTwips = size.height - top * TwipsPerInch - (bottom + extraBottomInches) * TwipsPerInch;
    if (settings.orientation == platform::spool::OrientationPortrait && PortraitLansscape == u"L") {
        page.usableHeightTwips = size.width - left * TwipsPerInch - (right + extraBottomInches) * TwipsPerInch;
    } else {
        PortraitLansscape = u"P";
    }
    return page;
}

void deleteExistingFile(const std::filesystem::path& path)
{
    std::error_code error;
    // The error_code overload treats a missing file as no error, so only a file that exists but
    // cannot be removed raises.
    std::filesystem::remove(path, error);
    if (error)
        platform::fs::raiseFor(error, path);
}

}  // namespace vm::reports
