/*
 * Tests convertToHtml, which turns a print file into an HTML page in either scheme. The tests
 * compare whole pages with stored golden files, or with a fixed head and tail around the converted
 * lines. They also check how line ends and form feeds map to breaks, that multi-megabyte lines
 * come through whole, and that failures raise automation errors while the existing output file
 * stays as it was. The last tests check that an existing page is replaced with its permission bits
 * kept, and that a file can be converted onto itself.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "ExportTestSupport.h"
#include "automation/AutomationError.h"
#include "export/TextToHtml.h"
#include "support/ErrorOf.h"
#include "support/TempRoot.h"

using vm::test::errorOf;
namespace {

using vm::exporters::convertToHtml;
using vm::exporters::HtmlColours;
using vm::exporters::HtmlScheme;
using vm::test::exportData;
using vm::test::readFile;
using vm::test::writeFile;

// One default-constructed DOSEFONTcHR is passed to every conversion in this file.
const vm::util::DOSEFONTcHR codes;

TEST(TextToHtml, EveryCodeInBothSchemesGivesTheHandWrittenPages)
{
    vm::test::TempRoot root;
    const auto plain = root.path() / "plain.html";
    // Plain with default-constructed colours must match the stored plain page byte for byte.
    convertToHtml(exportData("all-codes.prn"), plain, HtmlScheme::Plain, HtmlColours {}, codes);
    EXPECT_EQ(readFile(plain), readFile(exportData("all-codes.plain.html")));

    const auto page = root.path() / "page.html";
    // The Page scheme with four explicit colour values has its own golden page.
    convertToHtml(
        exportData("all-codes.prn"), page, HtmlScheme::Page, HtmlColours { 15790320, 255, 32768, 16711680 }, codes);
    EXPECT_EQ(readFile(page), readFile(exportData("all-codes.page.html")));
}

TEST(TextToHtml, LineEndsAndEmptyFiles)
{
    vm::test::TempRoot root;
    // This is the exact text the Plain scheme writes before every page's lines, and tail is what
    // follows them, so each case below gives only what lies between. An empty print file still
    // yields head plus tail.
    const std::string head
        = "<HTML>\r\n<meta charset='utf-8'>\r\n<body  bgcolor='#ffffff'; style='white-space:nowrap'>\r\n"
          "<font face ='Courier New'>\r\n"
          "<font size =3> <p style = 'margin-top:0;margin bottom:0; '>\r\n";
    const std::string tail = "</p></font>\r\n</body>\r\n</HTML>\r\n";
    const std::string Break(vm::exporters::PageBreak);
    struct Case {
        std::string printFile;
        std::string lines;
    };
    // In these cases a lone CR ends a line just as CR LF does ("a\rb" gives two lines). A bare LF
    // stays in the text without a break. A last line with no line end still gets its "<br>\r\n".
    const Case cases[] = {
        { "", "" },
        { "\r\n", "<br>\r\n" },
        { "a\r\nb\r\n", "a<br>\r\nb<br>\r\n" },
        { "a\rb", "a<br>\r\nb<br>\r\n" },
        { "a\nb\r\n\r\n", "a\nb<br>\r\n<br>\r\n" },
        // A form feed ends its form: the page ends with the last one, without an empty
        // page for its break or the line ends after it; breaks and line ends before more
        // text stay, and so do blank forms.
        { "a\r\n\f", "a<br>\r\n" },
        { "a\f\r\n", "a" },
        { "a\r\n\f\r\n\r\n\r\n", "a<br>\r\n" },
        { "a\f\r\n\r\nb\f", "a" + Break + "<br>\r\n<br>\r\nb" },
        { "a\r\n\fb\r\n", "a<br>\r\n" + Break + "b<br>\r\n" },
        { "a\f\fb\f\f", "a" + Break + Break + "b" + Break },
        { "\f", "" },
    };
    // Every case rewrites the same input and converts it over the same output, so each result
    // comes only from its own case.
    const auto input = root.path() / "in.prn";
    const auto output = root.path() / "out.html";
    for (const auto& c : cases) {
        writeFile(input, c.printFile);
        convertToHtml(input, output, HtmlScheme::Plain, HtmlColours {}, codes);
        // PrintToString shows the control characters of a failing case escaped.
        EXPECT_EQ(readFile(output), head + c.lines + tail) << testing::PrintToString(c.printFile);
    }
}

TEST(TextToHtml, LongLinesAndLargeFilesConvertWhole)
{
    vm::test::TempRoot root;
    // Longer than the reader's block and the writer's buffer.
    const std::string line(3 << 20, 'x');
    const auto input = root.path() / "long.prn";
    // Both lines are 3 << 20 = 3,145,728 bytes long. The second line has no line end, yet the
    // expected text still closes it with "<br>" before the tail. The leading "'>\r\n" is the end
    // of the Page head.
    writeFile(input, line + "\r\n" + line);
    const auto output = root.path() / "long.html";
    convertToHtml(input, output, HtmlScheme::Page, HtmlColours {}, codes);
    const std::string html = readFile(output);
    EXPECT_NE(html.find("'>\r\n" + line + "<br>\r\n" + line + "<br>\r\n</p></font>"), std::string::npos);
}

TEST(TextToHtml, FailuresRaiseAndLeaveTheOldPage)
{
    vm::test::TempRoot root;
    const auto input = root.path() / "in.prn";
    writeFile(input, "text\r\n");
    const auto output = root.path() / "out.html";
    writeFile(output, "old page");
    // This returns the automation error number the conversion raised. The colours default to a
    // default-constructed HtmlColours.
    const auto convert
        = [](const std::filesystem::path& from, const std::filesystem::path& to, const HtmlColours& colours = {}) {
              return errorOf([&] { convertToHtml(from, to, HtmlScheme::Plain, colours, codes); });
          };
    namespace err = vm::automation::err;
    // The first four cases are a missing input, a folder given as input, an output in a folder
    // that does not exist, and a colour of -1.
    EXPECT_EQ(convert(root.path() / "missing.prn", output), err::FileNotFound);
    EXPECT_EQ(convert(root.path(), output), err::PathFileAccessError);
    EXPECT_EQ(convert(input, root.path() / "no-folder" / "out.html"), err::PathNotFound);
    EXPECT_EQ(convert(input, output, HtmlColours { -1 }), err::Overflow);
    // None of the failures above touched the existing output.
    EXPECT_EQ(readFile(output), "old page");
    // This is skipped when running as root, because root can write despite file modes, so the
    // read-only file would not fail.
    if (::geteuid() != 0) {
        ::chmod(output.c_str(), 0444);
        EXPECT_EQ(convert(input, output), err::PermissionDenied);
        EXPECT_EQ(readFile(output), "old page");
    }
    // Nothing is left behind in the folder.
    size_t files = 0;
    // Only in.prn and out.html may remain, so a failed conversion leaves no temporary file in the
    // folder.
    for (const auto& entry : std::filesystem::directory_iterator(root.path()))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 2u);
}

TEST(TextToHtml, ReplacesAnExistingPageKeepingItsPermissions)
{
    vm::test::TempRoot root;
    const auto input = root.path() / "in.prn";
    writeFile(input, "new\r\n");
    const auto output = root.path() / "out.html";
    writeFile(output, "old page");
    ::chmod(output.c_str(), 0600);
    // The page is replaced with new content, but the 0600 mode set above must survive.
    convertToHtml(input, output, HtmlScheme::Plain, HtmlColours {}, codes);
    EXPECT_NE(readFile(output).find("new<br>\r\n"), std::string::npos);
    struct stat info { };
    ASSERT_EQ(::stat(output.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(TextToHtml, ConvertsAFileOntoItself)
{
    vm::test::TempRoot root;
    const auto file = root.path() / "same.txt";
    writeFile(file, "a b\r\n");
    // Input and output are the same path, and the space comes out as "&nbsp;".
    convertToHtml(file, file, HtmlScheme::Plain, HtmlColours {}, codes);
    EXPECT_NE(readFile(file).find("a&nbsp;b<br>\r\n"), std::string::npos);
}

}  // namespace
