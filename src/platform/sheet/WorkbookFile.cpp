/*
 * Turns a sheet model into an OOXML file on disk. The page setup is checked and converted to
 * inches first, so a bad value raises before any file is touched. A staging file is then opened
 * beside the target, and SheetWriter streams the page setup, the column widths and the cells into
 * libxlsxwriter in constant-memory mode. The staged file is committed over the target only after
 * the writer has closed cleanly. SheetWriter makes one lxw_format per distinct CellStyle and
 * merges stored rows with rows that only bordered ranges reach, so that rows go out in ascending
 * order.
 */
#include "platform/sheet/WorkbookFile.h"

#include <limits>
#include <memory>
#include <unordered_map>

#include <xlsxwriter.h>

#include "automation/AutomationError.h"
#include "automation/Text.h"
#include "platform/fs/AtomicFile.h"
#include "platform/sheet/SheetError.h"
#include "platform/sheet/SheetModel.h"

namespace vm::platform::sheet {

namespace stdfs = std::filesystem;
namespace fs = platform::fs;

namespace {

// libxlsxwriter's own limit (LXW_HEADER_FOOTER_MAX), in characters.
constexpr size_t footerLimit = LXW_HEADER_FOOTER_MAX;
constexpr double pointsPerInch = 72;

// Counts code points rather than bytes by skipping UTF-8 continuation bytes (10xxxxxx). For
// example, "é" is 0xC3 0xA9, and only 0xC3 counts, giving 1. The footer limit is a character
// count.
size_t characterCount(std::string_view utf8)
{
    size_t count = 0;
    for (char byte : utf8)
        count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    return count;
}

// The page setup as the writer takes it, checked before anything is written.
struct PageSettings {
    // 0 leaves the writer's paper default: writePageSetup skips the call.
    uint8_t paper = 0;
    bool landscape = false;
    // -1 carries "not set" from inches() into worksheet_set_margins unchanged.
    double leftInches = -1, rightInches = -1, topInches = -1, bottomInches = -1;
    bool hasFooter = false;
    std::string footer;
    double footerMarginInches = 0;  // 0: the writer's default
    // Meaningful only when hasTitleRows is true; otherwise it stays value-initialised.
    RowSpan titleRows {};
    bool hasTitleRows = false;
};

double inches(double points)
{
    // For example, 36 points gives 0.5 inch. Any negative margin, -5 as well as -1, collapses to
    // -1.
    return points < 0 ? -1 : points / pointsPerInch;
}

PageSettings checkedPageSetup(const PageSetup& setup)
{
    PageSettings settings;
    // worksheet_set_paper takes a uint8_t, so 256 or -1 raises here instead of wrapping. 0 passes
    // and means the default.
    if (setup.PaperSize < 0 || setup.PaperSize > std::numeric_limits<uint8_t>::max())
        raiseBadPaperSize(setup.PaperSize);
    settings.paper = static_cast<uint8_t>(setup.PaperSize);
    if (setup.Orientation != 1 && setup.Orientation != 2)
        raiseBadOrientation(setup.Orientation);
    settings.landscape = setup.Orientation == 2;
    settings.leftInches = inches(setup.LeftMargin);
    settings.rightInches = inches(setup.RightMargin);
    settings.topInches = inches(setup.TopMargin);
    settings.bottomInches = inches(setup.BottomMargin);
    // The parts are joined in fixed order left, center, right, and empty ones are skipped. Left
    // "Page &P" with right "&N" gives "&LPage &P&R&N".
    const std::pair<const char*, const std::u16string*> parts[]
        = { { "&L", &setup.LeftFooter }, { "&C", &setup.CenterFooter }, { "&R", &setup.RightFooter } };
    for (const auto& [code, text] : parts) {
        if (!text->empty())
            settings.footer += code + automation::toUtf8(*text);
    }
    // Measured after the codes are prepended, so each "&L", "&C" or "&R" costs two characters of
    // the limit.
    if (const size_t length = characterCount(settings.footer); length > footerLimit)
        raiseFooterTooLong(length, footerLimit);
    // libxlsxwriter 1.1 corrupts its memory when a footer names a picture it was not
    // given, so such a footer never reaches it.
    for (const char* pictureCode : { "&G", "&[Picture]" }) {
        // A plain substring search, so the code raises wherever it appears in any part's text.
        if (settings.footer.find(pictureCode) != std::string::npos)
            raiseFooterPicture(pictureCode);
    }
    // An unset (negative) margin and an explicit 0 both end as 0, which leaves the writer's
    // default.
    settings.footerMarginInches = std::max(0.0, inches(setup.FooterMargin));
    // A margin alone still sets a footer, with empty text and that margin.
    settings.hasFooter = !settings.footer.empty() || settings.footerMarginInches > 0;
    settings.hasTitleRows = !setup.PrintTitleRows.empty();
    if (settings.hasTitleRows)
        settings.titleRows = parsePrintTitleRows(setup.PrintTitleRows);
    return settings;
}

// The file the workbook becomes, staged beside the target. The reasons a save cannot
// start are told in the workbook's own words.
std::unique_ptr<fs::AtomicFile> stagedWorkbook(const stdfs::path& target)
{
    // A bare name such as "out.xlsx" has no parent, so the current folder is checked instead.
    const stdfs::path folder = target.has_parent_path() ? target.parent_path() : stdfs::path(".");
    std::error_code error;
    // The error_code overload reports a missing path as file_not_found instead of throwing, so
    // exists() is false and the first message applies.
    const auto folderStatus = stdfs::status(folder, error);
    if (!stdfs::exists(folderStatus))
        raiseCannotSave(target, "the folder \"" + folder.string() + "\" does not exist");
    if (!stdfs::is_directory(folderStatus))
        raiseCannotSave(target, "\"" + folder.string() + "\" is not a folder");
    // A folder at the target path is reported before any work is done, not when the finished file
    // is moved over it.
    if (stdfs::is_directory(stdfs::status(target, error)))
        raiseCannotSave(target, "a folder of that name is in the way");
    // Only AutomationError is reworded, with the target path; a permission failure gets a message
    // naming the folder.
    try {
        return std::make_unique<fs::AtomicFile>(target);
    } catch (const automation::AutomationError& failure) {
        if (failure.number() == automation::err::PermissionDenied)
            raiseCannotSave(target, "no permission to write in the folder \"" + folder.string() + "\"");
        raiseCannotSave(target, automation::toUtf8(failure.description()));
    }
}

// The rename of the staged file over the target; its failure is reported like every other save
// error.
void commitWorkbook(fs::AtomicFile& staged, const stdfs::path& target)
{
    try {
        staged.commit();
    } catch (const automation::AutomationError& failure) {
        raiseCannotSave(target, automation::toUtf8(failure.description()));
    }
}

// Frees an unfinished workbook when a write raises midway; close() releases ownership first, so
// the workbook is never freed twice.
struct WorkbookFree {
    void operator()(lxw_workbook* workbook) const { lxw_workbook_free(workbook); }
};

class SheetWriter {
public:
    // The temp-folder path is kept as a member because options.tmpdir points into its buffer for
    // the workbook's whole life.
    SheetWriter(SheetModel& sheet, const stdfs::path& target, const stdfs::path& staged)
        : m_sheet(sheet)
        , m_target(target)
        , m_tmpdir(stdfs::temp_directory_path().string())
    {
        lxw_workbook_options options {};
        // In constant-memory mode libxlsxwriter flushes a row once a later row is started, so rows
        // must arrive in ascending order; writeCells keeps that order.
        options.constant_memory = LXW_TRUE;
        options.tmpdir = m_tmpdir.data();
        m_workbook.reset(workbook_new_opt(staged.c_str(), &options));
        if (!m_workbook)
            fail("the writer could not start (out of memory)");
        // In constant-memory mode the worksheet opens its row file in tmpdir, so a null worksheet
        // is blamed on that folder.
        m_worksheet = workbook_add_worksheet(m_workbook.get(), nullptr);
        if (!m_worksheet)
            fail("the temporary folder \"" + m_tmpdir + "\" does not take the sheet's rows");
    }

    void writePageSetup(const PageSettings& settings)
    {
        if (settings.paper != 0)
            worksheet_set_paper(m_worksheet, settings.paper);
        if (settings.landscape)
            worksheet_set_landscape(m_worksheet);
        worksheet_set_margins(
            m_worksheet, settings.leftInches, settings.rightInches, settings.topInches, settings.bottomInches);
        // Set once only: libxlsxwriter 1.1 frees the old text twice when a footer is
        // replaced.
        if (settings.hasFooter) {
            lxw_header_footer_options options {};
            options.margin = settings.footerMarginInches;
            check(worksheet_set_footer_opt(m_worksheet, settings.footer.c_str(), &options), "the footer");
        }
        if (settings.hasTitleRows) {
            // Model rows count from 1 and libxlsxwriter's from 0, so "$1:$3" becomes rows 0..2.
            check(worksheet_repeat_rows(m_worksheet, static_cast<lxw_row_t>(settings.titleRows.first - 1),
                      static_cast<lxw_row_t>(settings.titleRows.last - 1)),
                "the print title rows");
        }
    }

    void writeColumnWidths()
    {
        for (const auto& [column, width] : m_sheet.columnWidths) {
            // Column 1 is index 0. The width is set on the single-column span index..index, with
            // no format.
            const auto index = static_cast<lxw_col_t>(column - 1);
            check(worksheet_set_column(m_worksheet, index, index, width, nullptr), "a column width");
        }
    }

    // Rows ascending, as constant-memory mode needs: the rows of the cell store merged
    // with the rows that only bordered ranges reach.
    void writeCells()
    {
        // The merge below assumes the reader yields each stored row once, in ascending order.
        auto reader = m_sheet.cells.read();
        std::vector<SheetCell> cells;
        int32_t storedRow = 0;
        bool hasStoredRow = reader.next(storedRow, cells);
        static const std::vector<SheetCell> noCells;
        for (int32_t row = 0;;) {
            // Asks for the first bordered row from row + 1 on; 0 means none is left. On the first
            // pass the search starts at row 1.
            const int32_t borderRow = m_sheet.ranges.nextBorderRow(row + 1);
            if (!hasStoredRow && borderRow == 0)
                break;
            // For example, with stored rows 3 and 5 and a border on rows 4..6, the loop writes row
            // 3 with its cells, row 4 blank, row 5 with its cells, then row 6 blank. After that no
            // stored row and no border row remain, and the loop stops.
            row = !hasStoredRow ? borderRow : borderRow == 0 ? storedRow : std::min(storedRow, borderRow);
            const bool stored = hasStoredRow && storedRow == row;
            // The static empty list lets a border-only row reuse writeRow without allocating.
            writeRow(row, stored ? cells : noCells);
            if (stored)
                hasStoredRow = reader.next(storedRow, cells);
        }
    }

    void close()
    {
        // Released before closing because workbook_close frees the workbook even when it fails.
        const lxw_error error = workbook_close(m_workbook.release());
        if (error != LXW_NO_ERROR)
            fail(lxw_strerror(error));
    }

private:
    [[noreturn]] void fail(std::string_view reason) { raiseCannotSave(m_target, reason); }

    void check(lxw_error error, std::string_view what)
    {
        if (error != LXW_NO_ERROR)
            fail(std::string(what) + ": " + lxw_strerror(error));
    }

    void writeRow(int32_t row, const std::vector<SheetCell>& cells)
    {
        const auto lxwRow = static_cast<lxw_row_t>(row - 1);
        for (const SheetCell& cell : cells)
            writeCell(row, cell);
        // Cells that only a border reaches are written blank with it.
        m_sheet.ranges.borderSpans(row, m_spans);
        auto stored = cells.begin();
        for (const auto& [first, last] : m_spans) {
            for (int32_t column = first; column <= last; ++column) {
                // The pointer only moves forward, which relies on cells sorted by column and spans
                // in ascending order.
                while (stored != cells.end() && stored->column < column)
                    ++stored;
                if (stored != cells.end() && stored->column == column)
                    continue;
                // A column inside a span can still resolve to no visible border, for example after
                // a later None, and is then left unwritten.
                const CellStyle& style = m_sheet.ranges.resolve(row, column).style;
                if (style.hasVisibleBorder()) {
                    check(worksheet_write_blank(m_worksheet, lxwRow, static_cast<lxw_col_t>(column - 1), format(style)),
                        "a bordered cell");
                }
            }
        }
    }

    void writeCell(int32_t row, const SheetCell& cell)
    {
        const auto& ranged = m_sheet.ranges.resolve(row, cell.column);
        CellStyle style = ranged.style;
        // Sequence numbers order the calls. A cell font set at sequence 3 loses to a range font
        // set at sequence 5, and wins if set at 7.
        if (cell.font >= 0 && cell.fontSequence > ranged.fontSequence)
            style.font = cell.font;
        // The date pattern is used only when no range gave a number format, so a range pattern
        // always wins.
        if (cell.kind == CellKind::Date && style.numberFormat < 0)
            style.numberFormat = dateFormatOf(cell.number);
        lxw_format* const cellFormat = format(style);
        const auto r = static_cast<lxw_row_t>(row - 1);
        const auto c = static_cast<lxw_col_t>(cell.column - 1);
        switch (cell.kind) {
        case CellKind::None:
        case CellKind::Blank:
            // An empty cell without a format would add nothing, so it is skipped.
            if (cellFormat)
                check(worksheet_write_blank(m_worksheet, r, c, cellFormat), "a cell");
            break;
        case CellKind::Number:
        case CellKind::Date: check(worksheet_write_number(m_worksheet, r, c, cell.number, cellFormat), "a cell"); break;
        case CellKind::Boolean:
            // Booleans are stored in number, and any nonzero value is true.
            check(worksheet_write_boolean(m_worksheet, r, c, cell.number != 0, cellFormat), "a cell");
            break;
        case CellKind::Text:
            check(worksheet_write_string(m_worksheet, r, c, cell.text.c_str(), cellFormat), "a cell");
            break;
        case CellKind::Formula:
            // cell.number holds the result given to setFormulaR1C1, written as the formula's
            // cached value.
            check(worksheet_write_formula_num(m_worksheet, r, c, cell.text.c_str(), cellFormat, cell.number), "a cell");
            break;
        }
    }

    int32_t dateFormatOf(double serial) const
    {
        // Truncation shows a fractional part: 45000.5 has a time and 45000 has none. A fraction
        // below 1, such as 0.25, is a time alone. Exactly 0 has no fraction and takes the date
        // format.
        const bool hasTime = serial != static_cast<double>(static_cast<int64_t>(serial));
        if (serial < 1 && hasTime)
            return m_sheet.timeFormat;
        return hasTime ? m_sheet.dateTimeFormat : m_sheet.dateFormat;
    }

    // One format per distinct style, made when first needed; none for the default look.
    lxw_format* format(const CellStyle& style)
    {
        // The default style gets no format, so plain cells add no format record.
        if (style == CellStyle {})
            return nullptr;
        const auto known = m_formats.find(style);
        if (known != m_formats.end())
            return known->second;
        // The workbook owns each format; the map only caches pointers, which stay valid until
        // close.
        lxw_format* made = workbook_add_format(m_workbook.get());
        if (!made)
            fail("out of memory for the cell formats");
        // Both indexes refer to the model's font and pattern tables.
        if (style.font >= 0)
            format_set_font_name(made, m_sheet.fonts.at(style.font).c_str());
        if (style.bold)
            format_set_bold(made);
        if (style.numberFormat >= 0)
            format_set_num_format(made, m_sheet.numberFormats.at(style.numberFormat).c_str());
        if (const auto line = borderOf(style.border(Side::Left)))
            format_set_left(made, line);
        if (const auto line = borderOf(style.border(Side::Top)))
            format_set_top(made, line);
        if (const auto line = borderOf(style.border(Side::Bottom)))
            format_set_bottom(made, line);
        if (const auto line = borderOf(style.border(Side::Right)))
            format_set_right(made, line);
        m_formats.emplace(style, made);
        return made;
    }

    // LXW_BORDER_NONE is 0, so None and any unrecognised style make the if-checks in format() skip
    // that side.
    static uint8_t borderOf(int16_t lineStyle)
    {
        switch (lineStyle) {
        case linestyle::Continuous: return LXW_BORDER_THIN;
        case linestyle::Dash: return LXW_BORDER_DASHED;
        case linestyle::Dot: return LXW_BORDER_DOTTED;
        case linestyle::Double: return LXW_BORDER_DOUBLE;
        case linestyle::DashDot: return LXW_BORDER_DASH_DOT;
        case linestyle::DashDotDot: return LXW_BORDER_DASH_DOT_DOT;
        case linestyle::SlantDashDot: return LXW_BORDER_SLANT_DASH_DOT;
        default: return LXW_BORDER_NONE;
        }
    }

    SheetModel& m_sheet;
    stdfs::path m_target;
    std::string m_tmpdir;
    std::unique_ptr<lxw_workbook, WorkbookFree> m_workbook;
    lxw_worksheet* m_worksheet = nullptr;
    std::unordered_map<CellStyle, lxw_format*, CellStyleHash> m_formats;
    // Reused from row to row to hold each row's bordered column spans.
    std::vector<std::pair<int32_t, int32_t>> m_spans;
};

}  // namespace

// Order matters. The page setup is checked before the staging file exists, and commit runs only
// after close() has written the complete workbook.
void writeWorkbookFile(SheetModel& sheet, const stdfs::path& path)
{
    const PageSettings settings = checkedPageSetup(sheet.pageSetup);
    const auto staged = stagedWorkbook(path);
    SheetWriter writer(sheet, path, staged->stagingPath());
    writer.writePageSetup(settings);
    writer.writeColumnWidths();
    writer.writeCells();
    writer.close();
    commitWorkbook(*staged, path);
}

}  // namespace vm::platform::sheet
