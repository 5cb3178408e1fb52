#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A printer's stored defaults (orientation, paper size, duplex) in the numbers of the
// platform's DEVMODE, the paper sizes named in code, and the current printer. The
// defaults are read and written through the spooler's backend (platform/spool/Backend.h).
namespace vm::platform::spool {

/// Windows DEVMODE orientation values.
inline constexpr int16_t OrientationPortrait = 1;
inline constexpr int16_t OrientationLandscape = 2;
/// Windows paper-size numbers (DMPAPER_*) named in code.
inline constexpr int16_t PaperLetter = 1;
inline constexpr int16_t PaperA4 = 9;
/// Windows duplex values (DMDUP_*).
inline constexpr int16_t DuplexSimplex = 1;
inline constexpr int16_t DuplexVertical = 2;
inline constexpr int16_t DuplexHorizontal = 3;

/// A printer's stored defaults, in Windows numbers. Default: A4 portrait, one-sided.
struct PrinterSettings {
    int16_t orientation = OrientationPortrait;
    int16_t paperSize = PaperA4;
    int16_t duplex = DuplexSimplex;
    bool operator==(const PrinterSettings&) const = default;
};

/// A page in twips (1/1440 inch), width across and height down as printed.
struct PageSizeTwips {
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const PageSizeTwips&) const = default;
};

/// The page of `settings`: the paper's portrait size (A4 for a paper number not known
/// here), turned when the orientation is landscape. A4 portrait is 11906 x 16838.
PageSizeTwips pageSizeTwips(const PrinterSettings& settings);

/// The CUPS (PWG) media name of a Windows paper number ("iso_a4_210x297mm" for 9,
/// "na_letter_8.5x11in" for 1); empty for a number not known here.
std::string_view cupsMediaName(int16_t paperSize);
/// The Windows paper number of a CUPS media name: PWG self-describing names and the
/// legacy names ("A4", "Letter", ...; letter case ignored); nullopt for others.
std::optional<int16_t> paperSizeOfMedia(std::string_view media);

/// The current printer's device name on the calling thread: the printer last chosen by
/// setCurrentPrinter while it is still installed, else the default printer; empty when
/// no printer is installed.
std::u16string currentPrinter();
/// Makes the first installed printer whose device name equals `deviceName` (exactly)
/// the current printer; false, and the current printer stays, when there is none.
bool setCurrentPrinter(std::u16string_view deviceName);

}  // namespace vm::platform::spool
