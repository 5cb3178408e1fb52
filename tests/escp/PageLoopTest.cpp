// The seam every printed output shares: where a form goes on its sheet, where a run of
// text lands, and the page loop's rules as a device sees them.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "automation/AutomationError.h"
#include "escp/FormLoop.h"
#include "escp/RunGeometry.h"

namespace vm::escp {
namespace {

// Page units to the inch, so that form sizes below can be written in inches.
constexpr double Inch = UnitsPerInch;

// Builds an empty form of the given size; the cast drops any fraction of a unit.
Page form(double widthInches, double heightInches)
{
    Page page;
    page.width = static_cast<int32_t>(widthInches * Inch);
    page.height = static_cast<int32_t>(heightInches * Inch);
    return page;
}

TEST(SheetPlacement, FormsGoWhereTheFitSays)
{
    // A4's 210 × 297 mm converted at 25.4 mm an inch.
    const PaperSize a4 { 210 / 25.4 * Inch, 297 / 25.4 * Inch };
    const Margins quarterInch { 0.25 * Inch, 0.25 * Inch, 0.25 * Inch, 0.25 * Inch };
    const Margins unequal { 0.5 * Inch, 0.1 * Inch, 0.2 * Inch, 0.3 * Inch };  // left, top, right, bottom
    struct Case {
        const char* what;
        Page form;
        std::optional<PaperSize> paper;
        bool landscape;
        Fit fit;
        Margins margins;
        PaperSize sheet;
        Placement place;
    };
    const double a4Width = a4.width;
    const double a4Height = a4.height;
    // With no paper, the sheet is the form itself. Fit::None centres a 13.6-inch form on A4 at
    // 1:1, which gives a negative x. Fit::Auto scales it to the sheet width instead. Landscape
    // swaps the sheet's sides and takes left from top, top from left and right from bottom.
    // Fit::Printable scales an 8-inch form into A4 less 0.5 inch, but keeps a 6-inch form at scale
    // 1, centred between the margins.
    const Case cases[] = {
        { "its own size", form(8, 11), std::nullopt, false, Fit::Auto, {}, { 8 * Inch, 11 * Inch }, { 0, 0, 1 } },
        { "centred across A4", form(8, 11), a4, false, Fit::None, {}, a4, { (a4Width - 8 * Inch) / 2, 0, 1 } },
        { "wider than the sheet, 1:1", form(13.6, 11), a4, false, Fit::None, {}, a4,
            { (a4Width - 13.6 * Inch) / 2, 0, 1 } },
        { "wider than the sheet, scaled", form(13.6, 11), a4, false, Fit::Auto, {}, a4,
            { 0, 0, a4Width / (13.6 * Inch) } },
        { "landscape turns the sheet", form(13.6, 8), a4, true, Fit::Auto, {}, { a4Height, a4Width },
            { 0, 0, a4Height / (13.6 * Inch) } },
        { "inside the margins", form(8, 11), a4, false, Fit::Printable, quarterInch, a4,
            { 0.25 * Inch, 0.25 * Inch, (a4Width - 0.5 * Inch) / (8 * Inch) } },
        { "small form between unequal margins", form(6, 5), a4, false, Fit::Printable, unequal, a4,
            { 0.5 * Inch + (a4Width - 0.7 * Inch - 6 * Inch) / 2, 0.1 * Inch, 1 } },
        { "landscape turns the margins", form(6, 5), a4, true, Fit::Printable, unequal, { a4Height, a4Width },
            { 0.1 * Inch + (a4Height - 0.4 * Inch - 6 * Inch) / 2, 0.5 * Inch, 1 } },
        { "margins matter only when printable", form(8, 11), a4, false, Fit::Auto, quarterInch, a4,
            { (a4Width - 8 * Inch) / 2, 0, 1 } },
    };
    for (const Case& c : cases) {
        PaperOptions options;
        options.paper = c.paper;
        options.landscape = c.landscape;
        options.fit = c.fit;
        options.margins = c.margins;
        const SheetPage placed = placeOnSheet(c.form, options);
        EXPECT_NEAR(placed.sheet.width, c.sheet.width, 1e-6) << c.what;
        EXPECT_NEAR(placed.sheet.height, c.sheet.height, 1e-6) << c.what;
        EXPECT_NEAR(placed.place.x, c.place.x, 1e-6) << c.what;
        EXPECT_NEAR(placed.place.y, c.place.y, 1e-6) << c.what;
        EXPECT_NEAR(placed.place.scale, c.place.scale, 1e-9) << c.what;
        // The placed page refers to the caller's form by address.
        EXPECT_EQ(&placed.form, &c.form) << c.what;
    }
}

TEST(RunGeometry, TextSitsOnItsBaselineWithItsLines)
{
    struct Case {
        const char* what;
        TextStyle style;
        double size, baseline;
        size_t lines;
        double firstLineY, firstLineWidth;
    };
    const auto styled = [](auto&& set) {
        TextStyle style;
        set(style);
        return style;
    };
    // The baseline lies 0.84 of the cell height below the cell's top: 120 + 50.4.
    const double baseline = 120 + 60 * 0.84;
    // A 10 cpi cell at (36, 120), 60 high, of five characters; lines a thirtieth of the cell thick.
    const Case cases[] = {
        { "plain", {}, 60, baseline, 0, 0, 0 },
        { "underlined", styled([](TextStyle& s) { s.underline = ScoreLine::Single; }), 60, baseline, 1, baseline + 2,
            5 * 36 },
        { "double underlined: a second line below", styled([](TextStyle& s) { s.underline = ScoreLine::Double; }), 60,
            baseline, 2, baseline + 2, 5 * 36 },
        { "broken underline: a piece under each character",
            styled([](TextStyle& s) { s.underline = ScoreLine::SingleBroken; }), 60, baseline, 5, baseline + 2, 24 },
        { "superscript: two thirds high, on the cell's upper part", styled([](TextStyle& s) { s.superscript = true; }),
            40, 120 + 40 * 0.84, 0, 0, 0 },
        { "subscript: two thirds high, on the cell's baseline", styled([](TextStyle& s) { s.subscript = true; }), 40,
            baseline, 0, 0, 0 },
        { "struck through, then over-scored", styled([](TextStyle& s) {
             s.strikeThrough = ScoreLine::Single;
             s.overscore = ScoreLine::Single;
         }),
            60, baseline, 2, baseline - 18, 5 * 36 },
    };
    // Only x, y, text and style are set, so the 36 advance and 60 height behind the expected sizes
    // come from TextRun's defaults.
    for (const Case& c : cases) {
        TextRun run;
        run.x = 36;
        run.y = 120;
        run.text = u"TOTAL";
        run.style = c.style;
        const RunGeometry geometry = runGeometry(run);
        EXPECT_NEAR(geometry.size, c.size, 1e-9) << c.what;
        EXPECT_NEAR(geometry.baseline, c.baseline, 1e-9) << c.what;
        ASSERT_EQ(geometry.lines.size(), c.lines) << c.what;
        for (const Bar& line : geometry.lines)
            EXPECT_NEAR(line.height, 2, 1e-9) << c.what;
        // Underlines start 2 below the baseline; with strike-through and overscore together, the
        // front bar is 18 above it.
        if (c.lines > 0) {
            EXPECT_EQ(geometry.lines.front().x, 36) << c.what;
            EXPECT_NEAR(geometry.lines.front().y, c.firstLineY, 1e-9) << c.what;
            EXPECT_NEAR(geometry.lines.front().width, c.firstLineWidth, 1e-9) << c.what;
        }
    }
}

// Keeps what the loop gave it.
class RecordingDevice : public PageDevice {
public:
    // needsAPage stands for a device that must get at least one sheet even when no form is wanted.
    explicit RecordingDevice(bool needsAPage)
        : m_needsAPage(needsAPage)
    { }
    bool needsAPage() const override { return m_needsAPage; }
    // Records the first run's text, or an empty string for a blank form, and the sheet size;
    // finish is counted so tests can require exactly one call on success and none on failure.
    void page(const SheetPage& sheet) override
    {
        texts.push_back(sheet.form.runs.empty() ? u"" : sheet.form.runs.front().text);
        sheets.push_back(sheet.sheet);
    }
    void finish() override { ++finished; }

    std::vector<std::u16string> texts;
    std::vector<PaperSize> sheets;
    int finished = 0;

private:
    bool m_needsAPage;
};

class PageLoop : public ::testing::Test {
protected:
    // Writes the bytes to a per-test temporary file and builds the PrinterData from its path.
    PrinterData data(std::string_view bytes)
    {
        // A file of each test's own: CTest runs the cases side by side.
        const auto file = std::filesystem::path(::testing::TempDir())
            / (std::string("page-loop-") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".prn");
        std::ofstream(file, std::ios::binary) << bytes;
        return { file };
    }
};

TEST_F(PageLoop, DevicesGetTheWantedFormsOnTheirSheetsThenFinish)
{
    struct Case {
        const char* what;
        std::string_view bytes;
        std::vector<std::pair<int, int>> pages;
        bool needsAPage;
        std::vector<std::u16string> texts;
        int given;
    };
    // Ranges are 1-based and inclusive: {2, 3} picks TWO and THREE. When no form is in range, a
    // device that needs a page still gets a blank sheet, yet given stays 0. With no data at all,
    // one blank form is printed and counted.
    const Case cases[] = {
        { "every form", "ONE\fTWO\fTHREE\f", {}, false, { u"ONE", u"TWO", u"THREE" }, 3 },
        { "the forms asked for", "ONE\fTWO\fTHREE\f", { { 2, 3 } }, false, { u"TWO", u"THREE" }, 2 },
        { "none wanted, pictures: nothing", "ONE\fTWO\f", { { 5, 5 } }, false, {}, 0 },
        { "none wanted, a PDF: one blank sheet", "ONE\fTWO\f", { { 5, 5 } }, true, { u"" }, 0 },
        { "no data: the blank form a printer feeds", "", {}, false, { u"" }, 1 },
    };
    for (const Case& c : cases) {
        PaperOptions paper;
        // A fixed paper size lets every delivered sheet be compared with 3000 by 4000.
        paper.paper = PaperSize { 3000, 4000 };
        paper.pages = c.pages;
        RecordingDevice device(c.needsAPage);
        const FormCount count = printPages(data(c.bytes), {}, paper, device);
        EXPECT_EQ(device.texts, c.texts) << c.what;
        EXPECT_EQ(count.given, c.given) << c.what;
        EXPECT_EQ(device.finished, 1) << c.what;
        for (const PaperSize& sheet : device.sheets)
            EXPECT_EQ(sheet, (PaperSize { 3000, 4000 })) << c.what;
    }
}

TEST_F(PageLoop, AJobThatFailsIsNeverFinished)
{
    PaperOptions paper;
    // Two sheets reach the device before printPages throws, and the device is never finished.
    paper.maxPages = 2;
    RecordingDevice device(true);
    EXPECT_THROW(printPages(data("ONE\fTWO\fTHREE\f"), {}, paper, device), automation::AutomationError);
    EXPECT_EQ(device.texts.size(), 2u);
    EXPECT_EQ(device.finished, 0);

    RecordingDevice refused(true);
    // Data that opens with a PNG signature is refused before any page is made.
    EXPECT_THROW(printPages(data("\x89PNG\r\n\x1a\n not printer data"), {}, {}, refused), automation::AutomationError);
    EXPECT_TRUE(refused.texts.empty());
    EXPECT_EQ(refused.finished, 0);
}

}  // namespace
}  // namespace vm::escp
