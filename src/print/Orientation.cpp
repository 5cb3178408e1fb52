#include "print/Orientation.h"

#include "platform/spool/Backend.h"
#include "platform/ui/Ui.h"
#include "settings/Edition.h"

namespace vm::print {

namespace spool = platform::spool;

void SetPrinterOrientation(std::u16string_view PL, int16_t Page_Sz)
{
    const std::u16string device = spool::currentPrinter();
    if (device.empty())
        return;
    const int16_t wanted = PL == u"L" ? spool::OrientationLandscape : spool::OrientationPortrait;
    const auto stored = spool::backend().readSettings(device);
    if (!stored) {
        // Only the current edition has this module, so its title is the one shown.
        platform::ui::ui().messageBox(
            PrinterSettingNotSet, platform::ui::msgbox::OkOnly, settings::projectName(settings::Edition::Current));
        return;
    }
    // A size of 0 or less keeps the paper; a negative one must not cause a store either.
    const bool keepsPaper = Page_Sz <= 0 || stored->paperSize == Page_Sz;
    if (stored->orientation == wanted && keepsPaper)
        return;
    spool::PrinterSettings changed = *stored;
    changed.orientation = wanted;
    changed.duplex = spool::DuplexSimplex;
    if (Page_Sz > 0)
        changed.paperSize = Page_Sz;
    // The current printer reads its stored defaults on every use, so it follows at once.
    // Defaults the spooler refuses stay as they were, unreported, as on the platform.
    static_cast<void>(spool::backend().writeSettings(device, changed));
}

}  // namespace vm::print
