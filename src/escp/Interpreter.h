#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "escp/CharacterTables.h"
#include "escp/PageDescription.h"

namespace vm::escp {

/// 24-pin printers (ESC/P 2, LQ) and 9-pin ones count some distances in different units.
enum class Pins { TwentyFour, Nine };

struct InterpreterOptions {
    Pins pins = Pins::TwentyFour;
    std::string codePage = "CP437";  // the printer's graphic table, an iconv name
    int32_t formLength = 11 * UnitsPerInch;  // until ESC C or ESC ( C sets one
    int32_t carriageWidth = 8 * UnitsPerInch;  // 80 columns at 10 cpi
};

/// Reads ESC/P and ESC/P 2 printer data as a printer would and lays out its forms: each
/// form (cut at form feeds and at the form length) goes to the sink as a Page as soon as
/// it is complete, so a file of any length is read in pieces with little memory. Every
/// command is consumed with its parameters, known or not: no byte of a command reaches a
/// page as text. Data may arrive in pieces cut anywhere, a command's middle included.
class Interpreter {
public:
    using PageSink = std::function<void(Page&&)>;

    Interpreter(InterpreterOptions options, PageSink sink);

    void feed(std::string_view bytes);
    /// The end of the data: a command cut short is dropped, and the last form goes to the
    /// sink when anything is printed on it.
    void finish();
    /// Reads `bytes` for the settings and the place they leave, without laying out their
    /// characters: the forms go to the sink without text. Reading the pages before a page
    /// that is shown needs no more, and costs a fraction of laying them out.
    void skim(std::string_view bytes);

private:
    struct Style {
        int pitch = 10;  // 10, 12 or 15 cpi
        bool condensed = false;
        bool doubleWidthOneLine = false;  // SO
        int32_t extraSpace = 0;  // ESC SP, in units
        int32_t motionIndex = 0;  // ESC c, ESC X: each character's advance in units; 0: the pitch's
        int32_t pointHalves = 0;  // ESC X: the characters' size in half points; 0: 1/6 inch cells
        TextStyle text;
    };

    void consume(std::string_view data);
    size_t step(std::string_view data);
    size_t escape(std::string_view data);
    size_t extended(std::string_view data);  // ESC ( c nL nH ...
    void barCode(std::string_view parameters);  // ESC ( B: k m s v1 v2 c and the data
    size_t raster(std::string_view data);  // ESC . c v h m nL nH and the rows
    size_t tiffStep(std::string_view data);  // a binary command of TIFF mode (after ESC . 2)
    size_t rasterBand(std::string_view data);  // ESC i in graphics mode
    /// Puts `lines` rows of `columns` dots (row by row, padded to bytes) at the print
    /// position and moves it past them.
    size_t defineCharacters(std::string_view data);  // ESC & 0 n m and the shapes
    bool printsDownloaded(uint8_t byte) const;
    void printDownloaded(uint8_t byte);
    int32_t units9PinDot() const;
    void placeRaster(std::vector<uint8_t>&& rows, int32_t columns, int32_t lines, int32_t dpiX, int32_t dpiY);
    size_t bitImage(std::string_view data, size_t header, int32_t columns, int bytesPerColumn, int dotsPerInchX,
        int rows, int dotsPerInchY);
    void reset();

    /// Prints the characters at the start of `data` and returns how many bytes it took.
    size_t printText(std::string_view data);
    /// Moves over the characters at the start of `data` as printText would, printing none.
    size_t skimText(std::string_view data);
    void print(uint8_t byte);
    void printGlyph(Glyph glyph);
    /// ESC ( ^: each byte printed as the character the table has for it, control codes too.
    void printAsCharacters(std::string_view data);
    /// Keeps each character printed at each place once (see InterpreterLayout.cpp).
    void compactPage();
    void carriageReturn();
    void lineFeed(int32_t distance);
    void formFeed();
    void horizontalTab();
    void verticalTab();
    void moveTo(int32_t y);

    int32_t characterWidth() const;  // of the pitch, before double width and spacing
    int32_t advance() const;
    int32_t cellHeight() const;  // of a character, before double height
    /// The fine vertical unit of ESC 3 and ESC J: 1/180 inch on 24 pins, 1/216 on 9.
    int32_t fineSteps(int32_t n) const;

    InterpreterOptions m_options;
    PageSink m_sink;
    CharacterTables m_tables;
    std::string m_pending;  // bytes of a command not yet complete

    Style m_style;
    int32_t m_x = 0;
    int32_t m_y = 0;
    int32_t m_lineSpacing = 60;
    int32_t m_leftMargin = 0;
    int32_t m_rightMargin = 0;
    int32_t m_formLength = 0;
    int32_t m_topMargin = 0;
    int32_t m_bottomLimit = 0;  // a line feed to or past it goes to the next form
    int32_t m_extendedUnit = 10;  // ESC ( U, in 1/3600 inch
    struct TiffMode {
        int32_t dotsPerInchX;
        int32_t dotsPerInchY;
        bool byteSteps;  // MOVX counts bytes of eight dots (MOVXBYTE), else dots
    };
    std::optional<TiffMode> m_tiff;
    /// A downloaded character: `columns` columns of `rows` dots (row by row as a BitImage's
    /// bits), with space left and right of it, in its own dots.
    struct UserCharacter {
        int left = 0;
        int columns = 0;
        int right = 0;
        int rows = 24;
        int32_t dotsPerInchX = 360;
        int32_t dotsPerInchY = 180;
        int proportionalStart = 0;  // 9 pins: the columns printed in proportional mode
        int proportionalEnd = 10;
        bool lowered = false;  // 9 pins: printed with the lower eight pins (descenders)
        std::vector<uint8_t> bits;
    };
    std::array<std::optional<UserCharacter>, 256> m_userCharacters;  // kept by ESC @, as RAM is
    bool m_downloadedSet = false;  // ESC % 1
    bool m_romCopied = false;  // ESC : has filled RAM with the ROM's characters
    bool m_letterQuality = false;  // ESC x 1  // ESC . 2 until EXIT: bytes are TIFF mode's commands
    bool m_graphicsMode = false;  // ESC ( G 1: ESC i is a band of raster graphics
    int32_t m_rasterDpiX = 360;  // of ESC i, set by ESC ( D
    int32_t m_rasterDpiY = 360;
    std::vector<int32_t> m_tabStops;  // set by ESC D; empty: every 8 characters
    std::vector<int32_t> m_verticalTabs;
    // Characters on the page since it began or was last compacted, and the count at which
    // it is compacted next (see compactPage); a page as printers fill it never gets there.
    static constexpr size_t CompactFrom = size_t { 1 } << 17;
    size_t m_pageGlyphs = 0;
    size_t m_compactAt = CompactFrom;
    Page m_page;
    bool m_pageUsed = false;
    bool m_skimming = false;
};

}  // namespace vm::escp
