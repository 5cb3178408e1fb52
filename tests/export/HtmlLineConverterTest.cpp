#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ExportTestSupport.h"
#include "automation/AutomationError.h"
#include "export/HtmlLineConverter.h"
#include "platform/fs/AtomicFile.h"
#include "support/TempRoot.h"

namespace {

using vm::exporters::HtmlColours;
using vm::exporters::HtmlLineConverter;
using vm::exporters::HtmlScheme;

std::string bytes(std::u16string_view code)
{
    return std::string(code.begin(), code.end());
}

const vm::util::DOSEFONTcHR codes;
const std::string BBon = bytes(codes.BBon), BBoff = bytes(codes.BBoff), Bon = bytes(codes.Bon),
                  Boff = bytes(codes.Boff), Con = bytes(codes.Con), Coff = bytes(codes.Coff),
                  UnLOn = bytes(codes.UnLOn), UnLoff = bytes(codes.UnLoff), C96 = bytes(codes.C96),
                  C80 = bytes(codes.C80);

std::string convert(HtmlScheme scheme, std::string_view line, const HtmlColours& colours = {})
{
    std::string out;
    HtmlLineConverter(scheme, colours, codes).append(line, out);
    return out;
}

// The rules as written: escape the file's text, then each replacement in its order over
// the whole previous result.
std::string reference(HtmlScheme scheme, std::string line)
{
    auto replaceAll = [](std::string& text, const std::string& find, const std::string& with) {
        std::string result;
        size_t from = 0;
        for (size_t at = text.find(find); at != std::string::npos; at = text.find(find, from)) {
            result += text.substr(from, at - from) + with;
            from = at + find.size();
        }
        text = result + text.substr(from);
    };
    const bool page = scheme == HtmlScheme::Page;
    replaceAll(line, "&", "&amp;");
    replaceAll(line, "<", "&lt;");
    replaceAll(line, ">", "&gt;");
    replaceAll(line, " ", "&nbsp;");
    replaceAll(
        line, BBon, std::string("<H2 style = 'margin-top:0;margin bottom:0;  color:#000080;") + (page ? "'>" : "' >"));
    replaceAll(line, BBoff, "</H2>");
    replaceAll(line, Bon, std::string(page ? "<b style" : "<b  style") + " = ' color:#800000;'>");
    replaceAll(line, Boff, "</b>");
    replaceAll(line, Con,
        std::string(page ? "<h6 style = '" : "<h6 style = 'margin-top:0;margin bottom:0 ; ") + " color:#800080;'>");
    replaceAll(line, Coff, "</h6>");
    replaceAll(line, UnLOn, "");
    replaceAll(line, UnLoff, "");
    if (page)
        replaceAll(line, C80, "");
    replaceAll(line, "\f", "<p style='break-after:page;page-break-after:always'></p>");
    // Control bytes that HTML does not allow go last; the pieces are ASCII, so the rest
    // is already UTF-8.
    std::erase_if(line, [](char byte) { return (byte < 0x20 && byte != '\t' && byte != '\f') || byte == 0x7f; });
    return line;
}

TEST(HtmlLineConverter, EdgeCasesOfBothSchemes)
{
    const std::string bold = "<b  style = ' color:#800000;'>";
    struct Case {
        HtmlScheme scheme;
        std::string line;
        std::string html;
    };
    const Case cases[] = {
        { HtmlScheme::Plain, "two words", "two&nbsp;words" },
        { HtmlScheme::Plain, "", "" },
        { HtmlScheme::Plain, Bon + "word" + Boff, bold + "word</b>" },
        { HtmlScheme::Plain, BBon + "word" + BBoff,
            "<H2 style = 'margin-top:0;margin bottom:0;  color:#000080;' >word</H2>" },
        { HtmlScheme::Page, BBon + "word" + BBoff,
            "<H2 style = 'margin-top:0;margin bottom:0;  color:#000080;'>word</H2>" },
        { HtmlScheme::Page, Bon + "word" + Boff, "<b style = ' color:#800000;'>word</b>" },
        { HtmlScheme::Page, Con + "small" + Coff, "<h6 style = ' color:#800080;'>small</h6>" },
        // A form feed is a page break in both: the export to a file prints as the view does.
        { HtmlScheme::Page, "\f", "<p style='break-after:page;page-break-after:always'></p>" },
        { HtmlScheme::Plain, "\f", "<p style='break-after:page;page-break-after:always'></p>" },
        { HtmlScheme::Plain, UnLOn + "u" + UnLoff, "u" },
        { HtmlScheme::Page, UnLOn + "u" + UnLoff, "u" },
        // Codes no step names leave their printable bytes; HTML allows no ESC.
        { HtmlScheme::Plain, C96 + "x" + C80, "</h6>W&nbsp;MxP" },
        { HtmlScheme::Page, C96 + "x" + C80, "</h6>W&nbsp;Mx" },
        // A bold code inside the double-width code belongs to the double-width code.
        { HtmlScheme::Plain, "\x0e" + Bon + "x", bold + "x" },
        // Removing one code can join its neighbours into another code, which goes too.
        { HtmlScheme::Plain, "\x1b" + UnLOn + "-0x", "x" },
        { HtmlScheme::Page, "\x1b" + UnLOn + "Px", "x" },
        { HtmlScheme::Plain, "\x1b" + UnLOn + "Px", "Px" },
        // A removal never reaches back past a tag.
        { HtmlScheme::Plain, "\x1b" + Bon + "-0", bold + "-0" },
        // Characters of the code page (Windows-1252 here) in UTF-8; graphics data and
        // other control bytes left out, the tab kept.
        { HtmlScheme::Plain, "Caf\xe9 \x80 5", "Caf\xc3\xa9&nbsp;\xe2\x82\xac&nbsp;5" },
        { HtmlScheme::Plain, std::string("a\0\x01\x1b\x7f\x1f\tb", 8), "a\tb" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(convert(c.scheme, c.line), c.html) << c.line;
}

TEST(HtmlLineConverter, EscapesTheFilesMarkupButNotItsOwn)
{
    struct Case {
        std::string line;
        std::string html;
    };
    const Case cases[] = {
        { "M/s A&B <Traders>", "M/s&nbsp;A&amp;B&nbsp;&lt;Traders&gt;" },
        { "<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;" },
        { "&nbsp; already", "&amp;nbsp;&nbsp;already" },
        { "a&b", "a&amp;b" },
        { "<b>" + Boff, "&lt;b&gt;</b>" },
        { "x > y", "x&nbsp;&gt;&nbsp;y" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(convert(HtmlScheme::Plain, c.line), c.html) << c.line;
        EXPECT_EQ(convert(HtmlScheme::Page, c.line), c.html) << c.line;
    }
}

// Every line of up to three pieces (codes, their parts, markup characters) converts in
// one pass to what the replacements in their order give.
TEST(HtmlLineConverter, OnePassEqualsTheReplacementsInOrder)
{
    const std::vector<std::string> pieces { BBon, BBoff, Bon, Boff, Con, Coff, UnLOn, UnLoff, C96, C80, "\f", " ", "&",
        "<", ">", "x", "\x1b", "\x0e", "\x14", "-", "0", "1", "-0", "-1", "P", "E", "F" };
    std::vector<std::string> lines { "" };
    for (size_t length = 1, begin = 0; length <= 3; ++length) {
        const size_t end = lines.size();
        for (size_t i = begin; i < end; ++i)
            for (const auto& piece : pieces)
                lines.push_back(lines[i] + piece);
        begin = end;
    }
    for (const HtmlScheme scheme : { HtmlScheme::Plain, HtmlScheme::Page }) {
        const HtmlLineConverter converter(scheme, HtmlColours {}, codes);
        for (const auto& line : lines) {
            std::string out;
            converter.append(line, out);
            ASSERT_EQ(out, reference(scheme, line)) << testing::PrintToString(line);
        }
    }
}

// A line longer than the converter's runs, converted into a block far smaller than its
// HTML, comes out whole however the block is written out between its pieces. The blanks
// make a long run whose HTML is six times its size.
TEST(HtmlLineConverter, ALineLongerThanTheOutputBlockConvertsWhole)
{
    std::string line(10000, ' ');
    for (int i = 0; line.size() < 30000; ++i)
        line += (i % 7 == 0 ? Bon + "x<" + Boff : i % 5 == 0 ? UnLOn + "&" + UnLoff : "word word ") + Con + Coff;
    vm::test::TempRoot root;
    for (const HtmlScheme scheme : { HtmlScheme::Plain, HtmlScheme::Page }) {
        const auto path = root.path() / "line.html";
        {
            vm::platform::fs::AtomicFile file(path);
            vm::exporters::OutputBuffer out(/*blockBytes=*/100, &file);
            HtmlLineConverter(scheme, HtmlColours {}, codes).append(line, out);
            out.flush();
            file.commit();
        }
        EXPECT_EQ(vm::test::readFile(path), reference(scheme, line));
        EXPECT_EQ(convert(scheme, line), reference(scheme, line));
    }
}

TEST(HtmlLineConverter, WritesColoursAsHexTriplets)
{
    const HtmlColours colours { 0x123456, 0xFF, 0x8000, 0xFF0000 };
    const HtmlLineConverter converter(HtmlScheme::Plain, colours, codes);
    EXPECT_EQ(converter.head(),
        "<HTML>\r\n<meta charset='utf-8'>\r\n<body  bgcolor='#563412'; style='white-space:nowrap'>\r\n"
        "<font face ='Courier New'>\r\n"
        "<font size =3> <p style = 'margin-top:0;margin bottom:0; '>\r\n");
    std::string out;
    converter.append(Bon + Con, out);
    EXPECT_EQ(out,
        "<b  style = ' color:#008000;'>"
        "<h6 style = 'margin-top:0;margin bottom:0 ;  color:#0000ff;'>");
}

TEST(HtmlLineConverter, ColourBeyondThreeBytesRaisesOverflow)
{
    for (const int32_t colour : { 0x1000000, -1, static_cast<int32_t>(0x8000000F) }) {
        HtmlColours colours;
        colours.bold = colour;
        try {
            HtmlLineConverter(HtmlScheme::Plain, colours, codes);
            ADD_FAILURE() << colour;
        } catch (const vm::automation::AutomationError& error) {
            EXPECT_EQ(error.number(), vm::automation::err::Overflow) << colour;
        }
    }
}

}  // namespace
