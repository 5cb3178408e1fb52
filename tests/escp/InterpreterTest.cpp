/*
 * Drives the ESC/P interpreter end to end: each test turns a byte string into the pages the
 * interpreter hands to its callback. The tests then check where characters land, which styles and
 * sizes runs carry, how forms are cut and what bit images hold. Positions count 1/360 inch, as 10
 * characters at 10 cpi ending at 360 shows. Later tests require byte-by-byte feeding and skimming
 * to match a whole feed, truncated or unknown commands to print nothing, and overprinted text to
 * be stored once per place.
 */
#include "escp/Interpreter.h"
#include "escp/RunGeometry.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <set>
#include <tuple>

namespace vm::escp {
namespace {

using namespace std::string_literals;

// Feeds every byte and then finishes, so the form still open when the bytes end is handed over
// too; the case "text after the last form feed is a form" expects it. Pages land in the vector in
// the order they are delivered.
std::vector<Page> interpret(const std::string& bytes, InterpreterOptions options = {})
{
    std::vector<Page> pages;
    Interpreter interpreter(std::move(options), [&](Page&& page) { pages.push_back(std::move(page)); });
    interpreter.feed(bytes);
    interpreter.finish();
    return pages;
}

// The text of a page, its runs in order, lines apart where a run starts on a new line.
std::u16string text(const Page& page)
{
    std::u16string all;
    for (size_t i = 0; i < page.runs.size(); ++i) {
        // A newline goes in only when a run's y differs from the previous run's, so two runs on
        // one line join with nothing between them, and a page with no runs gives an empty string.
        if (i > 0 && page.runs[i].y != page.runs[i - 1].y)
            all += u'\n';
        all += page.runs[i].text;
    }
    return all;
}

// Where a character of the only page is printed: the x and y of its cell.
struct Spot {
    int32_t x;
    int32_t y;
    bool operator==(const Spot&) const = default;
};

// The first run holding the character wins: its x plus the character's index times the run's
// advance, so index 2 in a run at 0 with advance 36 gives 72. A character on no run gives (-1,
// -1), which no expected spot equals.
Spot spotOf(const Page& page, char16_t character)
{
    for (const TextRun& run : page.runs) {
        const size_t at = run.text.find(character);
        if (at != std::u16string::npos)
            return { run.x + static_cast<int32_t>(at) * run.advance, run.y };
    }
    return { -1, -1 };
}

// Strings holding NUL need the s suffix or std::string(1, '\0'), because a plain literal ends at
// its first NUL.
const std::string ESC = "\x1B";

TEST(InterpreterTest, CharactersAndLinesLandWhereTheReferenceSaysTheyDo)
{
    struct Case {
        const char* name;
        std::string bytes;  // before the marker character "Z"
        // At 10 cpi a character is 36 wide and at 12 cpi 30, so 10 or 12 characters put Z at 360;
        // double width makes five characters reach 360.
        Spot z;
        // The pin count sets the unit of ESC 3 and ESC A: 36 is 36/180 inch = 72 units on 24 pins
        // but 36/216 = 60 on 9, and ESC A 12 is 12/60 inch = 72 against 12/72 = 60.
        Pins pins = Pins::TwentyFour;
    };
    // Condensed 10 cpi is 21 units a character, so 10 take 210; condensed 12 cpi is 18, so 180.
    // After SO, AB are 72 wide but CD on the next line are 36 again, so Z is at 72. ESC Q 8 puts
    // the right margin at 288: ABCDEFG end at 252, a double-width Y would reach 324, so Y wraps
    // and prints single width, leaving Z at 36.
    const Case cases[] = {
        { "10 characters at 10 cpi are 1 inch", "ABCDEFGHIJ", { 360, 0 } },
        { "12 cpi", ESC + "M" + "ABCDEFGHIJKL", { 360, 0 } },
        { "15 cpi", ESC + "g" + "ABCDEFGHIJKLMNO", { 360, 0 } },
        { "condensed 10 cpi is 17.14 cpi",
            "\x0F"
            "ABCDEFGHIJ",
            { 210, 0 } },
        { "condensed 12 cpi is 20 cpi",
            ESC
                + "M\x0F"
                  "ABCDEFGHIJ",
            { 180, 0 } },
        { "DC2 ends condensed",
            "\x0F"
            "\x12"
            "ABCDEFGHIJ",
            { 360, 0 } },
        { "double width doubles the pitch", ESC + "W1" + "ABCDE", { 360, 0 } },
        { "SO doubles one line only",
            "\x0E"
            "AB\r\nCD",
            { 72, 60 } },
        { "SO ends where a character wraps past the right margin",
            ESC
                + "Q\x08"
                  "ABCDEFG\x0E"
                  "Y",
            { 36, 60 } },
        { "ESC SP adds space after each character",
            ESC
                + " \x12"
                  "ABC",
            { 3 * (36 + 36), 0 } },
        { "a line is 1/6 inch by default", "A\r\nB\r\n", { 0, 120 } },
        { "LF alone also returns the carriage", "ABC\n", { 0, 60 } },
        { "CR returns without a line feed", "ABC\r", { 0, 0 } },
        { "ESC 0 is 1/8 inch", ESC + "0" + "A\n", { 0, 45 } },
        { "ESC 3 36 moves 0.2 inch on 24 pins",
            ESC
                + "3\x24"
                  "A\n",
            { 0, 72 } },
        { "ESC 3 36 moves 1/6 inch on 9 pins",
            ESC
                + "3\x24"
                  "A\n",
            { 0, 60 }, Pins::Nine },
        { "ESC A 12 is 0.2 inch on 24 pins",
            ESC
                + "A\x0C"
                  "\n",
            { 0, 72 } },
        { "ESC A 12 is 1/6 inch on 9 pins",
            ESC
                + "A\x0C"
                  "\n",
            { 0, 60 }, Pins::Nine },
        { "ESC + 90 is 1/4 inch",
            ESC
                + "+\x5A"
                  "\n",
            { 0, 90 } },
        { "ESC J 180 moves an inch, not the carriage", "AB" + ESC + "J\xB4", { 72, 360 } },
        { "ESC $ sets 1/60 inch from the left margin", "ABC" + ESC + "$\x3C\x00"s, { 360, 0 } },
        { "ESC \\ moves by 1/180 inch", "A" + ESC + "\\\x2E\x00"s, { 36 + 92, 0 } },
        { "ESC \\ moves back with a negative value", "ABCD" + ESC + "\\\xDC\xFF", { 144 - 72, 0 } },
        { "HT stops every 8 characters", "AB\t", { 288, 0 } },
        { "ESC D sets tab stops in columns", ESC + "D\x05\x0A" + std::string(1, '\0') + "A\t\t", { 360, 0 } },
        { "ESC l sets a left margin in columns",
            ESC
                + "l\x05"
                  "A\r\n",
            { 180, 60 } },
        { "ESC l at the start of a line starts it there", ESC + "l\x05", { 180, 0 } },
        { "BS steps back one character", "AB\x08", { 36, 0 } },
        { "a character past the right margin goes to the next line", std::string(80, 'A'), { 0, 60 } },
        { "ESC Q narrows the right margin", ESC + "Q\x0A" + std::string(10, 'A'), { 0, 60 } },
        // An invalid margin is ignored; ESC l 255 then ESC Q 1 broke std::clamp's precondition.
        { "ESC l past the right margin is ignored", ESC + "l\xFF" + ESC + "Q\x01" + "AB", { 0, 120 } },
        { "ESC Q at the left margin is ignored", ESC + "l\x05" + ESC + "Q\x05" + "AB", { 180 + 72, 0 } },
        { "ESC Q left of the left margin is ignored", ESC + "l\x05" + ESC + "Q\x02" + "AB", { 180 + 72, 0 } },
        { "ESC ( V moves to an absolute position in 1/360 inch", ESC + "(V\x02\x00\xB4\x00"s, { 0, 180 } },
        { "ESC ( v moves down relatively", "\n" + ESC + "(v\x02\x00\x3C\x00"s, { 0, 120 } },
        { "ESC ( U sets the unit of ESC ( V", ESC + "(U\x01\x00\x14"s + ESC + "(V\x02\x00\x3C\x00"s, { 0, 120 } },
    };
    // ESC SP 18 adds 36 after each character, 72 each for ABC. ESC J 180 moves 360 down but keeps
    // x at 72. ESC $ 60 is 60/60 inch = 360. ESC backslash 46 is 92 past A's 36, and 0xFFDC is
    // -36, i.e. -72 from ABCD's 144. ESC ( U 20 makes 60 in ESC ( V mean 120.
    for (const Case& c : cases) {
        InterpreterOptions options;
        options.pins = c.pins;
        // 80 characters at 36 fill the line, so Z starts the next. ESC l 255 is refused, so ESC Q
        // 1 puts the right margin one column in: A stays, B wraps to 60 and Z to 120. ESC Q 5 with
        // the left margin at column 5 is refused, so AB start at 180 and Z is at 252.
        const auto pages = interpret(c.bytes + "Z", options);
        ASSERT_EQ(pages.size(), 1u) << c.name;
        EXPECT_EQ(spotOf(pages[0], u'Z'), c.z)
            << c.name << ": at " << spotOf(pages[0], u'Z').x << ", " << spotOf(pages[0], u'Z').y;
    }
}

TEST(InterpreterTest, FormsAreCutAtFormFeedsAndTheFormLength)
{
    std::string lines;
    for (int line = 1; line <= 25; ++line)
        lines += "line " + std::to_string(line) + "\r\n";
    struct Case {
        const char* name;
        std::string bytes;
        size_t forms;
        int32_t height;
    };
    // ESC C 10 makes a form 10 lines of 60 = 600, so 25 lines give 10, 10 and 5. ESC C NUL 3 is
    // 1080 units, 18 lines a form, so two forms. The default 3960 holds 66 lines, so 75 give two.
    // ESC ( C 600 (0x0258) matches ESC C 10. ESC N 2 leaves 8 printed lines a form: 8, 8, 8 and 1.
    const Case cases[] = {
        { "ESC C 10 with 25 lines gives three forms", ESC + "C\x0A" + lines, 3, 600 },
        { "ESC C NUL 3 is three inches", ESC + "C" + std::string(1, '\0') + "\x03" + lines, 2, 1080 },
        { "the default form is 11 inches", lines + lines + lines, 2, 3960 },
        { "each form feed ends a form", "one\fone\f", 2, 3960 },
        { "text after the last form feed is a form", "one\ftwo", 2, 3960 },
        { "a form feed on an empty form ejects a blank one", "\f\f", 2, 3960 },
        { "nothing printed is no form", "", 0, 0 },
        { "ESC ( C sets the form length in units", ESC + "(C\x02\x00\x58\x02"s + lines, 3, 600 },
        { "ESC N skips the perforation", ESC + "C\x0A" + ESC + "N\x02" + lines, 4, 600 },
    };
    for (const Case& c : cases) {
        const auto pages = interpret(c.bytes);
        EXPECT_EQ(pages.size(), c.forms) << c.name;
        if (!pages.empty()) {
            EXPECT_EQ(pages[0].height, c.height) << c.name;
        }
    }
    const auto forms = interpret(ESC + "C\x0A" + lines);
    EXPECT_EQ(forms[1].runs.front().text, u"line 11");
    EXPECT_EQ(forms[1].runs.front().y, 0);  // every form starts at its top
    EXPECT_EQ(forms[2].runs.back().text, u"line 25");
}

TEST(InterpreterTest, StylesFollowTheirCommands)
{
    struct Case {
        const char* name;
        std::string bytes;
        TextStyle style;
    };
    // Each expected style sets only what its command touches, so equality also proves that no
    // other field moved from TextStyle's defaults.
    TextStyle bold;
    bold.bold = true;
    TextStyle underline;
    underline.underline = ScoreLine::Single;
    TextStyle italic;
    italic.italic = true;
    TextStyle doubleBoth;
    doubleBoth.doubleWidth = true;
    doubleBoth.doubleHeight = true;
    TextStyle superscript;
    superscript.superscript = true;
    TextStyle subscript;
    subscript.subscript = true;
    TextStyle struck;
    struck.strikeThrough = ScoreLine::Single;
    TextStyle master;
    master.bold = true;
    master.italic = true;
    master.underline = ScoreLine::Single;
    master.doubleWidth = true;
    TextStyle strike;
    strike.doubleStrike = true;
    TextStyle sans;
    sans.typeface = 1;
    TextStyle doubleUnder;
    doubleUnder.underline = ScoreLine::Double;
    TextStyle brokenOver;
    brokenOver.overscore = ScoreLine::DoubleBroken;
    // In ESC ( - the cases read the second parameter byte as the line (1 under, 2 through, 3 over)
    // and the third as its kind (1 single, 2 double, 6 broken double, 0 off). ESC ! 0xE8 sets bits
    // 3, 5, 6 and 7, read as bold, double width, italic and underline.
    const Case cases[] = {
        { "ESC E", ESC + "E", bold },
        { "ESC F ends bold", ESC + "E" + ESC + "F", TextStyle {} },
        { "ESC - 1", ESC + "-1", underline },
        { "ESC - with a number", ESC + "-\x01", underline },
        { "ESC 4", ESC + "4", italic },
        { "ESC G", ESC + "G", strike },
        { "ESC W and ESC w", ESC + "W1" + ESC + "w1", doubleBoth },
        { "ESC S 0", ESC + "S0", superscript },
        { "ESC S 1", ESC + "S1", subscript },
        { "ESC T ends both", ESC + "S0" + ESC + "T", TextStyle {} },
        { "ESC ( - strikes through", ESC + "(-\x03\x00\x01\x02\x01"s, struck },
        { "ESC k 1: Sans Serif", ESC + "k\x01", sans },
        { "ESC @ goes back to the printer's own face", ESC + "k\x01" + ESC + "@", TextStyle {} },
        { "ESC ( - 2: a double underline", ESC + "(-\x03\x00\x01\x01\x02"s, doubleUnder },
        { "ESC ( - 6: a broken double overscore", ESC + "(-\x03\x00\x01\x03\x06"s, brokenOver },
        { "ESC ( - 0 ends it", ESC + "(-\x03\x00\x01\x01\x02"s + ESC + "(-\x03\x00\x01\x01\x00"s, TextStyle {} },
        { "ESC ! sets several at once", ESC + "!\xE8", master },
        { "ESC @ resets them", ESC + "E" + ESC + "4" + ESC + "@", TextStyle {} },
    };
    for (const Case& c : cases) {
        const auto pages = interpret(c.bytes + "Z");
        ASSERT_EQ(pages.size(), 1u) << c.name;
        ASSERT_EQ(pages[0].runs.size(), 1u) << c.name;
        EXPECT_EQ(pages[0].runs[0].style, c.style) << c.name;
    }
}

TEST(InterpreterTest, MultipointAndMotionIndexSetTheCharactersSizeAndPitch)
{
    struct Case {
        const char* name;
        std::string bytes;  // before "AB"
        int32_t advance;
        int32_t height;
    };
    // ESC X 18 gives 18 units a character, 20 cpi. 21 half points are 10.5 points, 52.5 units,
    // expected as 53. 48 half points are 24 points, 120. ESC X 0 keeps the 36 of 10 cpi, and ESC w
    // 1 doubles 120 to 240.
    const Case cases[] = {
        { "10 cpi, 1/6 inch", "", 36, 60 },
        { "ESC X 18, 21 half points: 20 cpi, 10.5 points", ESC + "X\x12\x15\x00"s, 18, 53 },
        { "ESC X 0 keeps the pitch, 24 points", ESC + "X\x00\x30\x00"s, 36, 120 },
        { "ESC c 50: 50/360 inch a character", ESC + "c\x32\x00"s, 50, 60 },
        { "ESC P ends both", ESC + "X\x12\x15\x00"s + ESC + "P", 36, 60 },
        { "ESC X with double height", ESC + "X\x00\x30\x00"s + ESC + "w1", 36, 240 },
    };
    for (const Case& c : cases) {
        const auto pages = interpret(c.bytes + "AB");
        ASSERT_EQ(pages.size(), 1u) << c.name;
        ASSERT_EQ(pages[0].runs.size(), 1u) << c.name;
        EXPECT_EQ(pages[0].runs[0].advance, c.advance) << c.name;
        EXPECT_EQ(pages[0].runs[0].height, c.height) << c.name;
    }
}

TEST(InterpreterTest, ScoreLinesAreDrawnAsTheirStyleSays)
{
    struct Case {
        ScoreLine line;
        size_t bars;  // under three characters
        double width;  // of the first bar
        double gap;  // from the first bar's top to the last's
    };
    // At 10 cpi and 1/6 inch: characters 36 wide, lines 2 thick, a second 5 below.
    const Case cases[] = {
        { ScoreLine::Single, 1, 108, 0 },
        { ScoreLine::Double, 2, 108, 5 },
        { ScoreLine::SingleBroken, 3, 24, 0 },
        { ScoreLine::DoubleBroken, 6, 24, 5 },
    };
    for (const Case& c : cases) {
        // Whole styles give one bar per line, 3 × 36 = 108 wide. Broken styles give a 24-wide
        // piece under each character per line, 3 for single and 6 for double.
        TextRun run { 0, 0, u"ABC", 36, 60, {} };
        run.style.underline = c.line;
        const RunGeometry geometry = runGeometry(run);
        ASSERT_EQ(geometry.lines.size(), c.bars) << int(c.line);
        EXPECT_DOUBLE_EQ(geometry.lines.front().width, c.width) << int(c.line);
        EXPECT_DOUBLE_EQ(geometry.lines.back().y - geometry.lines.front().y, c.gap) << int(c.line);
        EXPECT_GT(geometry.lines.front().y, geometry.baseline) << "an underline is below the baseline";
    }
}

TEST(InterpreterTest, DataPrintedAsCharactersShowsTheTablesGraphics)
{
    // ESC ( ^ takes a two-byte length and prints that many following bytes as characters, control
    // codes included, so its lone form-feed byte shows a glyph instead of cutting a form.
    const auto pages
        = interpret("[" + ESC + "(^\x05\x00\x01\x03\x1A\x0D\x7F"s + "]\r\n" + ESC + "(^\x01\x00\x0C"s + "X");
    ASSERT_EQ(pages.size(), 1u) << "the form feed in ESC ( ^ is printed, not obeyed";
    EXPECT_EQ(text(pages[0]), u"[☺♥→♪⌂]\n♀X");
}

TEST(InterpreterTest, CharacterTablesAndInternationalSets)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::u16string shown;
        std::string codePage = "CP437";
    };
    const Case cases[] = {
        { "PC437 boxes", "\xDA\xC4\xBF\r\n\xB3 \xB3\r\n\xC0\xC4\xD9", u"┌─┐\n│ │\n└─┘" },
        { "PC437 letters", "\x80\x81\x82\x9C", u"Çüé£" },
        { "ESC R 3 prints # as £",
            ESC
                + "R\x03"
                  "#1",
            u"£1" },
        { "ESC R 2 is German",
            ESC
                + "R\x02"
                  "[\\]{|}~",
            u"ÄÖÜäöüß" },
        { "ESC R 0 is back to USA", ESC + "R\x02" + ESC + "R" + std::string(1, '\0') + "[", u"[" },
        { "PC850 by option", "\xD5\xA2", u"ıó", "CP850" },
        { "Windows-1252 by option", "\x80", u"€", "WINDOWS-1252" },
        { "ESC ( t assigns PC850 to a table",
            ESC + "(t\x03\x00\x01\x03\x00"s + ESC
                + "t\x01"
                  "\xD5",
            u"ı" },
        { "ESC ( t 11 is PC857", ESC + "(t\x03\x00\x01\x0B\x00"s + ESC + "t\x01\x8D\x9E", u"ıŞ" },
        { "ESC ( t 1 16 is PC437 Greek", ESC + "(t\x03\x00\x02\x01\x10"s + ESC + "t\x02\x80\x98", u"Αα" },
        { "ESC ( t of a table iconv lacks leaves the slot", ESC + "(t\x03\x00\x01\x02\x00"s + "\x9C", u"£" },
        { "ESC t 0 prints the upper half italic", ESC + "t" + std::string(1, '\0') + "\xC1", u"A" },
    };
    for (const Case& c : cases) {
        InterpreterOptions options;
        options.codePage = c.codePage;
        const auto pages = interpret(c.bytes, options);
        ASSERT_EQ(pages.size(), 1u) << c.name;
        EXPECT_EQ(text(pages[0]), c.shown) << c.name;
    }
    const auto italic = interpret(ESC + "t" + std::string(1, '\0') + "\xC1");
    EXPECT_TRUE(italic[0].runs[0].style.italic);
}

TEST(InterpreterTest, NoByteOfACommandReachesThePage)
{
    const std::string nul(1, '\0');
    // Every entry sits between brackets and must leave only [] behind. The list covers
    // parameterised commands, a length-prefixed command the printer does not know, image and
    // raster commands whose data bytes look like text, and bare control codes.
    const std::string commands[] = {
        ESC + "@", ESC + "x1", ESC + "k\x02", ESC + "X\x00\x0A\x00"s, ESC + "(U\x01\x00\x0A"s,
        ESC
            + "(z\x03\x00"s
              "abc",  // a command this printer does not know
        ESC + "(c\x04\x00\x00\x00\x10\x0E"s, ESC + "D\x08\x10" + nul, ESC + "B\x02\x04" + nul, ESC + "b\x01\x02" + nul,
        ESC
            + "K\x02\x00"s
              "AB",
        ESC
            + "L\x01\x00"s
              "A",
        ESC
            + "*\x27\x01\x00"s
              "ABC",
        ESC
            + "^\x00\x01\x00"s
              "AB",
        ESC
            + ".\x00\x14\x14\x01\x08\x00"s
              "A",
        ESC
            + ".\x01\x14\x14\x01\x10\x00"s
              "\xFE"
              "A",
        ESC
            + "\x19"
              "1",
        ESC + "c\x10\x00"s, ESC + "U1" + ESC + "s1" + ESC + "a1", "\x07\x11\x13\x18\x7F" + nul,
        ESC + "t" + nul + "\xFF" + ESC + "t\x01",  // the italic table's DEL
    };
    for (const std::string& command : commands) {
        const auto pages = interpret("[" + command + "]");
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_EQ(text(pages[0]), u"[]") << "after " << command.size() << " bytes";
    }
}

TEST(InterpreterTest, BitImagesKeepTheirDotsAndMoveThePrintPosition)
{
    // Two columns of ESC K: the top dot of the first, the bottom dot of the second.
    const auto pages = interpret("A" + ESC
        + "K\x02\x00\x80\x01"s
          "Z");
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(pages[0].images.size(), 1u);
    const BitImage& image = pages[0].images[0];
    EXPECT_EQ(image.x, 36);
    EXPECT_EQ(image.columns, 2);
    EXPECT_EQ(image.rows, 8);
    EXPECT_EQ(image.dotsPerInchX, 60);
    EXPECT_EQ(image.dotsPerInchY, 60);
    EXPECT_TRUE(image.dot(0, 0));
    EXPECT_FALSE(image.dot(0, 7));
    EXPECT_TRUE(image.dot(1, 7));
    EXPECT_FALSE(image.dot(1, 0));
    EXPECT_EQ(spotOf(pages[0], u'Z'), (Spot { 36 + 12, 0 }));  // 2 columns at 60 dpi

    const auto tall = interpret(ESC + "*\x27\x01\x00\x00\x00\x01"s);  // 24 dots at 180 dpi
    ASSERT_EQ(tall[0].images.size(), 1u);
    EXPECT_EQ(tall[0].images[0].rows, 24);
    EXPECT_EQ(tall[0].images[0].dotsPerInchY, 180);
    EXPECT_TRUE(tall[0].images[0].dot(0, 23));
}

TEST(InterpreterTest, DataInPiecesCutAnywhereGivesTheSamePages)
{
    // Commands with parameters, image data, a form feed and a NUL-ended tab list make one-byte
    // cuts fall inside every kind of command.
    const std::string data = ESC + "@" + ESC + "C\x05"
        + "\x0E"
          "TITLE\r\n"
        + ESC
        + "E"
          "bold"
        + ESC + "F\r\n" + ESC + "K\x03\x00\x01\x02\x03"s + ESC + "(V\x02\x00\x10\x00"s + "x\r\n\ftwo\r\n" + ESC
        + "D\x04" + std::string(1, '\0') + "a\tb";
    const auto whole = interpret(data);
    std::vector<Page> pieces;
    Interpreter interpreter({}, [&](Page&& page) { pieces.push_back(std::move(page)); });
    // Each byte arrives as its own view, so any parsing state has to carry over between feed calls
    // for the pages to match.
    for (char byte : data)
        interpreter.feed(std::string_view(&byte, 1));
    interpreter.finish();
    ASSERT_EQ(pieces.size(), whole.size());
    for (size_t i = 0; i < whole.size(); ++i) {
        EXPECT_EQ(pieces[i].runs, whole[i].runs) << "page " << i;
        EXPECT_EQ(pieces[i].images, whole[i].images) << "page " << i;
    }
}

// Skimming data leaves what laying it out leaves: the settings, the forms and the place
// where the next character goes. Each prefix is skimmed, or fed, and then "z#q" fed.
TEST(InterpreterTest, SkimmedDataLeavesTheSettingsAndThePlace)
{
    struct Case {
        const char* name;
        std::string prefix;
    };
    // Each prefix leaves a state the next character depends on: a pending wrap, a cut form, moved
    // margins, a national set, an image's advance, tab stops or an unfinished command.
    const Case cases[] = {
        { "a line wrapped in one-line double width", "\x0E" + std::string(100, 'X') },
        { "a form cut at its length", ESC + "C\x05" + "L\r\nL\r\nL\r\nL\r\nL\r\nL\r\nL\r\n" },
        { "margins, pitch and an absolute place", ESC + "l\x05" + ESC + "M" + ESC + "$\x40\x01" + "ABC" },
        { "an international set", ESC + "R\x03" + "AB" },
        { "a bit image", "A" + ESC + "K\x04\x00\x01\x02\x03\x04"s },
        { "tab stops", ESC + "D\x04\x0A"s + std::string(1, '\0') + "A\tB\t" },
        { "a line wrapped past the form's end", ESC + "C\x02" + "A\r\n" + std::string(100, 'X') },
        { "condensed past the carriage", "\x0F" + std::string(150, 'C') },
        { "a form feed and line spacing", "A\r\n\f" + ESC + "3\x24" + "B\r\n\x0B" },
        { "a command cut at the end", "AB" + ESC + "(" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Page> fed;
        std::vector<Page> skimmed;
        Interpreter feeding({}, [&](Page&& page) { fed.push_back(std::move(page)); });
        Interpreter skimming({}, [&](Page&& page) { skimmed.push_back(std::move(page)); });
        feeding.feed(c.prefix);
        skimming.skim(c.prefix);
        for (Interpreter* engine : { &feeding, &skimming }) {
            engine->feed("z#q");
            engine->finish();
        }
        ASSERT_EQ(skimmed.size(), fed.size());
        for (char16_t character : { u'z', u'q' })
            EXPECT_EQ(spotOf(skimmed.back(), character), spotOf(fed.back(), character));
        // Both # and the £ that ESC R 3 prints for it are looked up; the one not printed is (-1,
        // -1) on both sides.
        EXPECT_EQ(spotOf(skimmed.back(), u'#'), spotOf(fed.back(), u'#'));
        EXPECT_EQ(spotOf(skimmed.back(), u'\u00A3'), spotOf(fed.back(), u'\u00A3'));

        size_t forms = 0;
        // Skimming then finishing must report as many forms as laying out the prefix alone.
        Interpreter counting({}, [&](Page&&) { ++forms; });
        counting.skim(c.prefix);
        counting.finish();
        EXPECT_EQ(forms, interpret(c.prefix).size()) << "the forms of the prefix alone";
    }
}

TEST(InterpreterTest, CommandsCutShortByTheEndAreDropped)
{
    // Each tail is a command cut short: a bare ESC, a prefix with no letter, a length with no
    // parameters, ESC K promising 255 columns with three bytes, and ESC D with no closing NUL.
    // Nothing may print after ok, not even the bytes taken as data.
    for (const std::string& cut : { ESC, ESC + "(", ESC + "(V\x02",
             ESC
                 + "K\xFF\x00"s
                   "abc",
             ESC + "D\x05" }) {
        const auto pages = interpret("ok" + cut);
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_EQ(text(pages[0]), u"ok");
    }
}

// 100 MB of text at line spacing 0 stayed on one page as every run (661 MB): text printed
// over itself is kept once a place, so the page holds what it draws, however long the data.
TEST(InterpreterTest, TextPrintedOverItselfIsKeptOncePerPlace)
{
    // ESC 3 0 sets the line spacing to zero, so all 150000 lines print at y 0.
    std::string lines = ESC + "3" + std::string(1, '\0');
    for (int i = 0; i < 150000; ++i)
        lines += (i % 2 ? "AB C\r\n" : "AB D\r\n");
    lines += ESC + "E" + "A";  // a bold A is another mark, at the same place
    const auto pages = interpret(lines);
    ASSERT_EQ(pages.size(), 1u);
    std::set<std::tuple<int32_t, int32_t, char16_t, bool>> drawn;
    size_t kept = 0;
    for (const TextRun& run : pages[0].runs) {
        kept += run.text.size();
        for (size_t i = 0; i < run.text.size(); ++i)
            drawn.insert({ run.x + static_cast<int32_t>(i) * run.advance, run.y, run.text[i], run.style.bold });
    }
    // Six marks remain: A, B and the space at 0, 36 and 72, both C and D at 108, and the bold A,
    // since a different style is a different mark.
    const std::set<std::tuple<int32_t, int32_t, char16_t, bool>> expected { { 0, 0, u'A', false },
        { 36, 0, u'B', false }, { 72, 0, u' ', false }, { 108, 0, u'C', false }, { 108, 0, u'D', false },
        { 0, 0, u'A', true } };
    EXPECT_EQ(drawn, expected);
    // 150000 lines of four characters print 600000; fewer than half may be stored.
    EXPECT_LT(kept, 300000u) << "the page kept every character printed";
}

}  // namespace
}  // namespace vm::escp
