#pragma once

#include <cstdint>
#include <string>

#include "automation/Outcome.h"
#include "platform/spool/PrinterCatalogue.h"
#include "platform/spool/RawPrinter.h"
#include "platform/store/SettingsStore.h"
#include "settings/Edition.h"

namespace vm::print {

/// What PrintFile uses besides its arguments. Nothing is owned.
struct PrintContext {
    settings::Edition edition = settings::Edition::Current;
    /// Where "Ttt" (section "ReportView") is read when tear is set; unused by the first
    /// edition, which takes no tear amounts.
    platform::store::SettingsStore* settings = nullptr;
    /// The installed printers (the default printer's port); null: the backend's.
    const platform::spool::PrinterCatalogue* catalogue = nullptr;
    /// The spooler the job goes to; null: a new raw printer of the backend.
    platform::spool::RawPrinter* printer = nullptr;
};

/// The message box title of every PrintFile failure.
inline constexpr std::u16string_view PrinterErrorTitle = u"Printer Error Information";

/// The message for a paper height that cannot be sent (not a whole number 0 to 255).
std::u16string invalidPaperHeight(std::u16string_view height);

/// A raw print job: the file and how it is set up, as PrintFile's arguments give them.
struct RawPrintJob {
    std::u16string file;  // a DOS or POSIX path
    std::u16string printer;  // empty: the default printer's port
    std::u16string heading;  // in bold before the text, when not blank
    int16_t paperHeight = 0;  // inches, 0 to 255
    bool draft = true;
    bool condensed = false;
    bool semiCondensed = false;
    uint8_t copies = 1;
    bool minusOneLine = false;
    bool tear = false;
    uint8_t tearIn = 0;  // reverse feeds before the text, with tear
    uint8_t tearOut = 0;  // blank lines after it, with tear
};

/// With tear set, the tear amounts stored in the settings ("Ttt") in place of the job's;
/// the first edition keeps none. Raises 6 for a negative stored amount.
void useStoredTear(RawPrintJob& job, const PrintContext& context);

/// Sends `job` as PrintFile describes below. Done when the job was handed to the spooler
/// in full; else the failure, its description the message PrintFile shows: 53 for a
/// missing file, 75 for one that cannot be read, 5 for a paper height outside 0 to 255,
/// 57 for a printer that cannot be opened or a spooler that refuses the job (which is
/// cancelled). Nothing is printed on failure.
automation::Outcome printRawJob(const RawPrintJob& job, const PrintContext& context);

/// Sends the print file at `filePath` (a DOS or POSIX path) to `printerName` as one raw
/// job named after the file name part of the path: the ESC/P set-up (10 cpi, draft,
/// 12 cpi when `semiCondensed` is 1, condensed when `condensed` is 1, page length of
/// `paperHeight` inches, ESC EM "C", tear-in reverse feeds), then the file `copies`
/// times line by line, then the tear-out lines. A line ends at CR or CR LF; a lone LF
/// or any other control byte stays in it. Each line goes out followed by CR LF, except
/// a line holding a form feed (0C), which goes out as it is. The file's bytes are sent
/// unchanged; the heading is converted to the system code page.
///
/// Flag bytes count as set only when they equal 1. When `tear` is 1, `tearIn` and
/// `tearOut` are overwritten from the setting "Ttt" (tearAmounts) before anything else.
/// An empty `printerName` stands for the default printer's port. `heading` is sent in
/// bold before the text when it is not blank. `counter` and `reserved` have no effect.
///
/// The first edition reads no tear amounts; with tear set it sends two 216/216-inch
/// reverse feeds (1B 6A D8) before the text and ten CR LF after it, ends every line
/// with CR LF (form-feed lines included) and, when `minusOneLine` is 1, ends the job's
/// first line with two CR LF.
///
/// Failures are shown to the user in an information box titled PrinterErrorTitle, and
/// then nothing is printed: a missing file ("File <path> does not exists"), a file that
/// cannot be read, a paper height outside 0 to 255 (it is sent as one byte), a printer
/// that cannot be opened ("The Printer Name (<name>) wasn't recognized."), a spooler
/// that refuses the job (which is cancelled). Returns whether the job was handed to the
/// spooler in full. A negative stored tear amount raises 6 before anything is sent.
bool PrintFile(const std::u16string& filePath, const std::u16string& printerName, const std::u16string& heading,
    int16_t& counter, int16_t reserved, int16_t paperHeight, bool draft, uint8_t condensed, uint8_t semiCondensed,
    uint8_t copies, uint8_t minusOneLine, uint8_t& tear, uint8_t& tearIn, uint8_t& tearOut,
    const PrintContext& context);

}  // namespace vm::print
