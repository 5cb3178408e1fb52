#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "richtext/RichText.h"
#include "richtext/RichTextTestSupport.h"
#include "support/TempRoot.h"
#include "util/ErrorMatchers.h"

namespace vm::richtext {
namespace {

namespace stdfs = std::filesystem;

const stdfs::path data = VM003_TEST_DATA;

CharFormat format(int32_t color, bool bold, bool underline, double size)
{
    return CharFormat { color, bold, underline, size };
}

std::string fileBytes(const stdfs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(RichTextFile, PlainFilesAreReadOneCharacterPerByte)
{
    RichText view;
    view.setText(u"old");
    view.setSelStart(2);
    view.loadFile(data / "cp1252.prn");
    EXPECT_EQ(view.text(), u"Café €\r\n");
    EXPECT_EQ(view.runs(), (Runs { { 0, 8, view.defaultFormat() } }));
    EXPECT_EQ(view.selStart(), 0);
}

TEST(RichTextFile, RichTextFilesAreReadWithTheirFormats)
{
    RichText view;
    view.loadFile(data / "report.rtf");
    EXPECT_EQ(view.text(), u"Sales Register\r\nCafé total\r\n\fPage two\r\n");
    const CharFormat normal = format(0, false, false, 11);
    EXPECT_EQ(view.runs(),
        (Runs {
            { 0, 6, normal },
            { 6, 8, format(255, true, false, 11) },
            { 14, 7, normal },
            { 21, 5, format(0, false, true, 11) },
            { 26, 3, normal },
            { 29, 8, format(8388608, false, false, 20) },
            { 37, 2, normal },
        }));
}

TEST(RichTextFile, LoadErrorsAreThoseOfTheFileSystem)
{
    test::TempRoot root;
    struct Case {
        stdfs::path path;
        int number;
    };
    const Case cases[] = {
        { root.path() / "missing.prn", 53 },
        { root.path() / "no folder" / "x.prn", 76 },
        { root.path(), 75 },
    };
    for (const auto& c : cases) {
        RichText view;
        view.setText(u"kept");
        EXPECT_AUTOMATION_ERROR(view.loadFile(c.path), c.number);
        EXPECT_EQ(view.text(), u"kept") << c.path;
    }
}

TEST(RichTextFile, SaveAndLoadAgain)
{
    test::TempRoot root;
    struct Case {
        const char* name;
        FileKind kind;
        std::string bytes;  // empty: not compared
    };
    const Case cases[] = {
        { "text", FileKind::Text,
            std::string("A\x1B"
                        "EB\r\n\x0C"
                        "\xE9?x",
                10) },
        { "rich text", FileKind::Rtf, "" },
    };
    for (const auto& c : cases) {
        RichText view;
        view.setText(u"A\x1B"
                     u"EB\r\n\f\u00E9\u0416x");
        view.setSelStart(1);
        view.setSelLength(2);
        view.setSelFontSize(1);
        view.setSelColor(16777215);
        view.setSelStart(3);
        view.setSelLength(1);
        view.setSelFontSize(20);
        view.setSelBold(true);
        const stdfs::path path = root.path() / "saved";
        std::ofstream(path) << "previous contents that are longer than the new ones";
        view.saveFile(path, c.kind);
        if (!c.bytes.empty()) {
            EXPECT_EQ(fileBytes(path), c.bytes) << c.name;
        }

        RichText back;
        back.loadFile(path);
        if (c.kind == FileKind::Rtf) {
            EXPECT_EQ(back.text(), view.text()) << c.name;
            EXPECT_EQ(back.runs(),
                (Runs {
                    { 0, 1, format(0, false, false, 11.5) },
                    { 1, 2, format(16777215, false, false, 1) },
                    { 3, 1, format(0, true, false, 20) },
                    { 4, 6, format(0, false, false, 11.5) },
                }))
                << c.name;
        }
    }
}

TEST(RichTextFile, SaveErrorsAreThoseOfTheFileSystem)
{
    test::TempRoot root;
    RichText view;
    view.setText(u"x");
    EXPECT_AUTOMATION_ERROR(view.saveFile(root.path() / "no folder" / "x.rtf", FileKind::Rtf), 76);
}

}  // namespace
}  // namespace vm::richtext
