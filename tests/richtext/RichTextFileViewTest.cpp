#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/fs/CodePage.h"
#include "platform/fs/Files.h"
#include "platform/fs/MappedFile.h"
#include "richtext/RichText.h"
#include "richtext/RichTextTestSupport.h"
#include "support/TempRoot.h"

namespace vm::richtext {
namespace {

using platform::fs::MappedFile;

// A view shown from a file's bytes answers every question as the view of its text set.
void expectSameView(RichText& fromFile, RichText& fromText, const std::string& name)
{
    const int32_t n = fromText.length();
    ASSERT_EQ(fromFile.length(), n) << name;
    for (int32_t pos = 0; pos < n; ++pos)
        ASSERT_EQ(fromFile.unitAt(pos), fromText.unitAt(pos)) << name << " @" << pos;
    for (int32_t pos = 0; pos <= n; ++pos)
        ASSERT_EQ(fromFile.lineFromChar(pos), fromText.lineFromChar(pos)) << name << " @" << pos;
    for (int32_t line = -1; line <= fromText.lineFromChar(n) + 1; ++line)
        ASSERT_EQ(fromFile.lineIndex(line), fromText.lineIndex(line)) << name << " line " << line;
    EXPECT_EQ(fromFile.units(1, 3), fromText.units(1, 3)) << name;
    EXPECT_EQ(fromFile.runs(), fromText.runs()) << name;
    EXPECT_EQ(fromFile.find(u"B", 0, -1), fromText.find(u"B", 0, -1)) << name;
    EXPECT_EQ(fromFile.selText(), fromText.selText()) << name;
    EXPECT_EQ(fromFile.text(), fromText.text()) << name;
}

TEST(RichTextFileView, ReadsAsTheTextOfItsBytes)
{
    const std::string files[] = { "", "ab", "a\r\nb", "a\rb\nc", "a\n\rb", "a\r\n", "a\fb\r\n\f", "\r\n\r\n",
        "Caf\xE9 \x80 total\r\nBill\r\n\f" };
    for (const std::string& bytes : files) {
        RichText fromFile;
        fromFile.showFile(MappedFile::hold(bytes));
        RichText fromText;
        fromText.setText(platform::fs::systemCodePage().decode(bytes));
        expectSameView(fromFile, fromText, test::show(fromText.text()));
    }
}

// Lines are found in steps of the file: a CR LF cut by a step's end is still one line end.
TEST(RichTextFileView, LinesOfAMappedFileAcrossItsReadingSteps)
{
    test::TempRoot root;
    const auto path = root.path() / "long.prn";
    const size_t step = size_t { 1 } << 20;
    std::string bytes(step - 1, 'x');
    bytes += "\r\nB\r";
    bytes += std::string(step, 'y');
    bytes += "\n\rz";
    std::ofstream(path, std::ios::binary) << bytes;
    auto file = MappedFile::open(path);
    ASSERT_TRUE(file->mapped());
    RichText fromFile;
    fromFile.showFile(file);
    RichText fromText;
    fromText.setText(platform::fs::systemCodePage().decode(bytes));
    EXPECT_EQ(fromFile.lineIndex(1), static_cast<int32_t>(step + 1));
    for (int32_t line = 0; line <= 5; ++line)
        EXPECT_EQ(fromFile.lineIndex(line), fromText.lineIndex(line)) << line;
    EXPECT_EQ(fromFile.find(u"b", 0, -1), fromText.find(u"b", 0, -1));
}

TEST(RichTextFileView, EditsStylesAndSavesAsATextSet)
{
    test::TempRoot root;
    const std::string bytes = "Total\r\nCaf\xE9\r\n";
    RichText view;
    view.showFile(MappedFile::hold(bytes));

    const auto saved = root.path() / "saved.txt";
    view.saveFile(saved, FileKind::Text);
    EXPECT_EQ(platform::fs::readBytes(saved), bytes);

    view.setFontSize(15);
    ASSERT_EQ(view.runs().size(), 1u);
    EXPECT_EQ(view.runs()[0].format.size, 15);
    view.setSelStart(7);
    view.setSelLength(4);
    view.setSelBold(true);
    ASSERT_EQ(view.runs().size(), 3u);
    EXPECT_TRUE(view.formatAt(7).bold);
    EXPECT_FALSE(view.formatAt(6).bold);

    view.setSelStart(0);
    view.setSelLength(5);
    view.setSelText(u"Sum");
    EXPECT_EQ(view.text(), u"Sum\r\nCafé\r\n");
    EXPECT_TRUE(view.formatAt(5).bold);
    EXPECT_EQ(view.lineIndex(1), 5);
}

}  // namespace
}  // namespace vm::richtext
