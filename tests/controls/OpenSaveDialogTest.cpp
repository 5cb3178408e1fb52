#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "automation/AutomationError.h"
#include "automation/Text.h"
#include "controls/OpenSaveDialog.h"
#include "platform/ui/HeadlessUi.h"

namespace vm::controls {
namespace {

using platform::ui::HeadlessUi;
using platform::ui::QueuedAnswer;
using platform::ui::ShownItem;

enum class Kind { Open, Save };

const char* nameOf(Kind kind)
{
    return kind == Kind::Open ? "ShowOpen" : "ShowSave";
}

// A dialog object on a headless desktop of its own that answers what the test queues.
struct Fixture {
    Fixture() { platform::ui::setUi(&ui); }
    ~Fixture() { platform::ui::setUi(nullptr); }

    bool show(Kind kind, int32_t owner = 0)
    {
        return kind == Kind::Open ? dialog.ShowOpen(owner) : dialog.ShowSave(owner);
    }
    void answer(Kind kind, QueuedAnswer answer)
    {
        answer.kind = kind == Kind::Open ? ShownItem::Kind::Open : ShownItem::Kind::Save;
        ui.queue(std::move(answer));
    }
    ShownItem lastShown()
    {
        auto shown = ui.takeShown();
        EXPECT_EQ(shown.size(), 1u);
        return shown.empty() ? ShownItem {} : shown.back();
    }

    HeadlessUi ui;
    cOpenSaveDialog dialog;
};

QueuedAnswer chosen(std::u16string path)
{
    return { ShownItem::Kind::Open, 0, std::move(path) };
}

QueuedAnswer cancelled()
{
    return { ShownItem::Kind::Open, 0, {}, true };
}

QueuedAnswer failed(int32_t extendedError)
{
    return { ShownItem::Kind::Open, 0, {}, false, extendedError };
}

std::string utf8(std::u16string_view text)
{
    return automation::toUtf8(text);
}

TEST(OpenSaveDialog, NewObjectReadsEmpty)
{
    cOpenSaveDialog dialog;
    EXPECT_FALSE(dialog.CancelError());
    EXPECT_EQ(dialog.Flags(), 0);
    EXPECT_EQ(dialog.FileName(), u"");
    EXPECT_EQ(dialog.FileTitle(), u"");
    EXPECT_EQ(dialog.FilePath(), u"");
    EXPECT_EQ(dialog.FileExtension(), u"");
    EXPECT_EQ(dialog.Filter(), u"");
    EXPECT_EQ(dialog.InitDir(), u"");
    EXPECT_EQ(dialog.MaxFileSize(), 520);
    EXPECT_EQ(dialog.MaxFileTitleSize(), 260);
    EXPECT_EQ(dialog.FilterIndex(), 0);
    EXPECT_EQ(dialog.CustomFilterSize(), 0);
    EXPECT_EQ(dialog.MinimumBufferSizeRequired(), 0);
}

TEST(OpenSaveDialog, FlagsDropBit400AndIgnoreNegatives)
{
    cOpenSaveDialog dialog;
    dialog.setFlags(0x1400);
    EXPECT_EQ(dialog.Flags(), 0x1000);
    dialog.setFlags(-5);
    EXPECT_EQ(dialog.Flags(), 0x1000);
    dialog.setFlags(0x80006);
    EXPECT_EQ(dialog.Flags(), 0x80006);
    dialog.setFlags(0);
    EXPECT_EQ(dialog.Flags(), 0);
}

TEST(OpenSaveDialog, FilterReadsBackUpToItsFirstEmptyPart)
{
    struct Case {
        const char16_t* written;
        const char16_t* read;
    };
    const Case cases[] = {
        { u"Text (*.txt)|*.txt", u"Text (*.txt)|*.txt" },
        { u"Excel|*.xls|All Files|*.*", u"Excel|*.xls|All Files|*.*" },
        { u"", u"" },
        { u"Text|*.txt||All|*.*", u"Text|*.txt" },
        { u"Text|*.txt|", u"Text|*.txt" },
    };
    for (const auto& c : cases) {
        cOpenSaveDialog dialog;
        dialog.setFilter(c.written);
        EXPECT_EQ(dialog.Filter(), c.read) << utf8(c.written);
    }
}

TEST(OpenSaveDialog, InitDirAndFilePathWriteEndWithABackslash)
{
    struct Case {
        const char16_t* written;
        const char16_t* read;
    };
    const Case cases[] = {
        { u"C:\\data", u"C:\\data\\" },
        { u"C:\\data\\", u"C:\\data\\" },
        { u"", u"" },
        { u"/home/user", u"/home/user\\" },
    };
    for (const auto& c : cases) {
        cOpenSaveDialog byInitDir;
        byInitDir.setInitDir(c.written);
        EXPECT_EQ(byInitDir.InitDir(), c.read) << utf8(c.written);
        cOpenSaveDialog byFilePath;
        byFilePath.setFilePath(c.written);
        EXPECT_EQ(byFilePath.InitDir(), c.read) << utf8(c.written);
        EXPECT_EQ(byFilePath.FilePath(), u"") << "FilePath reads the chosen file's folder only";
    }
}

TEST(OpenSaveDialog, SizesAndIndexes)
{
    struct Case {
        const char* what;
        void (cOpenSaveDialog::*set)(int32_t);
        int32_t (cOpenSaveDialog::*get)() const;
        int32_t written;
        int32_t read;
    };
    const Case cases[] = {
        { "MaxFileSize", &cOpenSaveDialog::setMaxFileSize, &cOpenSaveDialog::MaxFileSize, 0, 520 },
        { "MaxFileSize", &cOpenSaveDialog::setMaxFileSize, &cOpenSaveDialog::MaxFileSize, -7, 520 },
        { "MaxFileSize", &cOpenSaveDialog::setMaxFileSize, &cOpenSaveDialog::MaxFileSize, 1, 1 },
        { "MaxFileSize", &cOpenSaveDialog::setMaxFileSize, &cOpenSaveDialog::MaxFileSize, 1000, 1000 },
        { "MaxFileTitleSize", &cOpenSaveDialog::setMaxFileTitleSize, &cOpenSaveDialog::MaxFileTitleSize, 0, 260 },
        { "MaxFileTitleSize", &cOpenSaveDialog::setMaxFileTitleSize, &cOpenSaveDialog::MaxFileTitleSize, -1, 260 },
        { "MaxFileTitleSize", &cOpenSaveDialog::setMaxFileTitleSize, &cOpenSaveDialog::MaxFileTitleSize, 80, 80 },
        { "FilterIndex", &cOpenSaveDialog::setFilterIndex, &cOpenSaveDialog::FilterIndex, -3, 0 },
        { "FilterIndex", &cOpenSaveDialog::setFilterIndex, &cOpenSaveDialog::FilterIndex, 2, 2 },
        { "CustomFilterSize", &cOpenSaveDialog::setCustomFilterSize, &cOpenSaveDialog::CustomFilterSize, 40, 40 },
        { "CustomFilterSize", &cOpenSaveDialog::setCustomFilterSize, &cOpenSaveDialog::CustomFilterSize, 0, 0 },
        { "CustomFilterSize", &cOpenSaveDialog::setCustomFilterSize, &cOpenSaveDialog::CustomFilterSize, -4, 0 },
        { "FlagsEx", &cOpenSaveDialog::setFlagsEx, &cOpenSaveDialog::FlagsEx, -1, -1 },
        { "CustomHookData", &cOpenSaveDialog::setCustomHookData, &cOpenSaveDialog::CustomHookData, -9, -9 },
        { "CustomHookProc", &cOpenSaveDialog::setCustomHookProc, &cOpenSaveDialog::CustomHookProc, 4096, 4096 },
    };
    for (const auto& c : cases) {
        cOpenSaveDialog dialog;
        // A size written over an earlier one replaces it.
        (dialog.*c.set)(77);
        (dialog.*c.set)(c.written);
        EXPECT_EQ((dialog.*c.get)(), c.read) << c.what << " written " << c.written;
    }
}

TEST(OpenSaveDialog, StringPropertiesAreStoredAsTheyAre)
{
    cOpenSaveDialog dialog;
    dialog.setDialogTitle(u"Please Enter New Excel File");
    dialog.setDefaultExt(u"xls");
    EXPECT_EQ(dialog.DialogTitle(), u"Please Enter New Excel File");
    EXPECT_EQ(dialog.DefaultExt(), u"xls");
}

// FileName and FileTitle write into their buffers by the same rules, each with its own
// default size.
TEST(OpenSaveDialog, WritingANameFillsTheBuffer)
{
    struct Buffer {
        const char* name;
        void (cOpenSaveDialog::*setText)(std::u16string_view);
        std::u16string (cOpenSaveDialog::*text)() const;
        void (cOpenSaveDialog::*setSize)(int32_t);
        int32_t (cOpenSaveDialog::*size)() const;
        int32_t defaultSize;
    };
    const Buffer buffers[] = {
        { "FileName", &cOpenSaveDialog::setFileName, &cOpenSaveDialog::FileName, &cOpenSaveDialog::setMaxFileSize,
            &cOpenSaveDialog::MaxFileSize, 520 },
        { "FileTitle", &cOpenSaveDialog::setFileTitle, &cOpenSaveDialog::FileTitle,
            &cOpenSaveDialog::setMaxFileTitleSize, &cOpenSaveDialog::MaxFileTitleSize, 260 },
    };
    struct Case {
        int32_t size;  // written before the texts; 0 leaves the new object's
        std::vector<std::u16string> texts;
        std::u16string read;
        int32_t sizeAfter;  // -1: the buffer's default size
        bool cutToDefaultSize = false;  // read: the text cut to the buffer's default size
    };
    const std::u16string tooLong(600, u'a');
    const Case cases[] = {
        { 0, { u"report.xls" }, u"report.xls", -1 },
        // A size of 0 makes the default buffer even for a longer text, which it cuts.
        { 0, { tooLong }, u"", -1, true },
        { 5, { u"abcdefg" }, u"abcdefg", 7 },
        { 7, { u"abcdefg" }, u"abcdefg", 7 },
        { 10, { u"abcdefgh", u"xy" }, u"xy", 10 },
        { 10, { u"abcdefgh", u"" }, u"", 10 },
        { 4, { u"abcdefgh", u"abcd" }, u"abcd", 8 },
        // Text as long as the buffer fills it without a NUL; a shorter one ends in one.
        { 3, { u"abc", u"z" }, u"z", 3 },
    };
    for (const auto& buffer : buffers) {
        for (const auto& c : cases) {
            cOpenSaveDialog dialog;
            if (c.size != 0)
                (dialog.*buffer.setSize)(c.size);
            for (const auto& text : c.texts)
                (dialog.*buffer.setText)(text);
            const std::u16string expected
                = c.cutToDefaultSize ? c.texts.back().substr(0, static_cast<size_t>(buffer.defaultSize)) : c.read;
            const int32_t expectedSize = c.sizeAfter < 0 ? buffer.defaultSize : c.sizeAfter;
            const std::string label = std::string(buffer.name) + " size " + std::to_string(c.size) + " last text "
                + utf8(c.texts.back()).substr(0, 12);
            EXPECT_EQ((dialog.*buffer.text)(), expected) << label;
            EXPECT_EQ((dialog.*buffer.size)(), expectedSize) << label;
        }
    }
}

TEST(OpenSaveDialog, TheDialogSeesFlagsAdjustedForItsKind)
{
    struct Case {
        int32_t userFlags;
        Kind kind;
        int32_t shownFlags;
    };
    const Case cases[] = {
        { 0x1002, Kind::Open, 0x1800 },
        { 0x1002, Kind::Save, 0x2 },
        { 0x2, Kind::Open, 0 },
        { 0x1000, Kind::Save, 0 },
        { 0x806, Kind::Open, 0x804 },
        { 0x80004, Kind::Save, 0x80004 },
        { 0, Kind::Open, 0 },
    };
    for (const auto& c : cases) {
        Fixture f;
        f.dialog.setFlags(c.userFlags);
        EXPECT_FALSE(f.show(c.kind));
        EXPECT_EQ(f.lastShown().flags, c.shownFlags) << nameOf(c.kind) << " flags " << c.userFlags;
        EXPECT_EQ(f.dialog.Flags(), c.userFlags) << "the user flags stay as written";
    }
}

TEST(OpenSaveDialog, TheDialogSeesTheRecord)
{
    Fixture f;
    f.dialog.setDialogTitle(u"Please Enter New Excel File");
    f.dialog.setFilter(u"Excel (*.xls)|*.xls|All Files|*.*");
    f.dialog.setFilterIndex(2);
    f.dialog.setInitDir(u"C:\\data");
    f.dialog.setDefaultExt(u"xls");
    f.dialog.setMaxFileSize(300);
    f.dialog.setFileName(u"report.xls");
    f.show(Kind::Save, 4711);
    const auto shown = f.lastShown();
    EXPECT_EQ(shown.kind, ShownItem::Kind::Save);
    EXPECT_EQ(shown.title, u"Please Enter New Excel File");
    EXPECT_EQ(shown.filter, u"Excel (*.xls)|*.xls|All Files|*.*");
    EXPECT_EQ(shown.filterIndex, 2);
    EXPECT_EQ(shown.initialFolder, u"C:\\data\\");
    EXPECT_EQ(shown.defaultExtension, u"xls");
    EXPECT_EQ(shown.fileName, u"report.xls");
    EXPECT_EQ(shown.fileBufferSize, 300);
    EXPECT_EQ(shown.owner, 4711);

    // Sizes of 0 get the default buffers at the show.
    Fixture plain;
    plain.dialog.setMaxFileSize(0);
    plain.show(Kind::Open);
    EXPECT_EQ(plain.lastShown().fileBufferSize, 520);
}

TEST(OpenSaveDialog, CancelRaisesOnlyWithCancelError)
{
    for (const Kind kind : { Kind::Open, Kind::Save }) {
        Fixture quiet;
        quiet.dialog.setFileName(u"/tmp/kept.txt");
        quiet.answer(kind, cancelled());
        EXPECT_FALSE(quiet.show(kind)) << nameOf(kind);
        EXPECT_EQ(quiet.dialog.FileName(), u"/tmp/kept.txt") << "a cancel leaves the buffer";

        Fixture raising;
        raising.dialog.setCancelError(true);
        raising.answer(kind, cancelled());
        try {
            raising.show(kind);
            ADD_FAILURE() << nameOf(kind) << " returned after a cancel with CancelError";
        } catch (const automation::AutomationError& error) {
            EXPECT_EQ(error.number(), static_cast<int32_t>(0x80040000u));
            EXPECT_EQ(error.description(), u"Cancel was seleted");
            EXPECT_EQ(error.source(), kind == Kind::Open ? u"Common Dialog Open" : u"Common Dialog Save");
        }
    }
}

TEST(OpenSaveDialog, DialogFailuresRaiseTheirErrors)
{
    struct Case {
        int32_t extendedError;
        int32_t number;
        const char16_t* description;
    };
    const Case cases[] = {
        { 0, static_cast<int32_t>(0x80040000u), u"Cancel was seleted" },
        { 1, 1,
            u"The lStructSize member of the initialization structure for the corresponding common dialog box is "
            u"invalid." },
        { 2, 2, u"The common dialog box function failed during initialization." },
        { 3, 3,
            u"The ENABLETEMPLATE flag was set in the Flags member of the initialization structure for the "
            u"corresponding common dialog box, but you failed to provide a corresponding template." },
        { 4, 4,
            u"The ENABLETEMPLATE flag was set in the Flags member of the initialization structure for the "
            u"corresponding common dialog box, but you failed to provide a corresponding instance handle." },
        { 5, 5, u"The common dialog box function failed to load a specified string." },
        { 6, 6, u"The common dialog box function failed to find a specified resource." },
        { 7, 7, u"The common dialog box function failed to find a specified resource." },
        { 8, 8, u"The common dialog box function failed to lock a specified resource." },
        { 9, 9, u"The common dialog box function was unable to allocate memory for internal structures." },
        { 10, 10, u"The common dialog box function was unable to lock the memory associated with a handle." },
        { 11, 11,
            u"The ENABLEHOOK flag was set in the Flags member of the initialization structure for the corresponding "
            u"common dialog box, but you failed to provide a pointer to a corresponding hook procedure." },
        { 12, 12,
            u"The RegisterWindowMessage function returned an error code when it was called by the common dialog box "
            u"function." },
        { 0x3001, 0x3001, u"An attempt to subclass a list box failed because sufficient memory was not available." },
        { 0x3002, 0x3002, u"A file name is invalid." },
        { 0x3003, 0x3003, u"The PathFileBufferSize is too small for the file name(s) specified by the user." },
        { 0xFFFF, 0xFFFF, u"The dialog box could not be created" },
        { 13, 13, u"Unknown error code of 13" },
        { 0x3004, 0x3004, u"Unknown error code of 12292" },
        { -2, -2, u"Unknown error code of -2" },
    };
    for (const Kind kind : { Kind::Open, Kind::Save }) {
        for (const auto& c : cases) {
            Fixture f;
            f.dialog.setCancelError(c.extendedError == 0);
            f.answer(kind, c.extendedError == 0 ? cancelled() : failed(c.extendedError));
            try {
                f.show(kind);
                ADD_FAILURE() << nameOf(kind) << " raised nothing for " << c.extendedError;
            } catch (const automation::AutomationError& error) {
                EXPECT_EQ(error.number(), c.number) << nameOf(kind) << " " << c.extendedError;
                EXPECT_EQ(error.description(), c.description) << nameOf(kind) << " " << c.extendedError;
                EXPECT_EQ(error.source(), kind == Kind::Open ? u"Common Dialog Open" : u"Common Dialog Save");
            }
        }
    }
}

TEST(OpenSaveDialog, APathLongerThanTheBufferReportsTheSizeItNeeds)
{
    struct Case {
        int32_t maxFileSize;
        std::u16string path;
        int32_t minimum;  // 0: the path fits
    };
    const Case cases[] = {
        { 10, u"/tmp/abcdefghij.txt", 20 },
        { 5, u"/tmp/x.txt", 11 },
        { 11, u"/tmp/x.txt", 0 },
        { 10, u"/tmp/x.txt", 11 },
        // Too short for the number: it reads as -1.
        { 4, u"/tmp/x.txt", -1 },
        { 300, u"/" + std::u16string(299, u'n'), 301 },
    };
    for (const auto& c : cases) {
        Fixture f;
        f.dialog.setMaxFileSize(c.maxFileSize);
        f.answer(Kind::Save, chosen(c.path));
        if (c.minimum == 0) {
            EXPECT_TRUE(f.show(Kind::Save));
            EXPECT_EQ(f.dialog.FileName(), c.path);
            continue;
        }
        try {
            f.show(Kind::Save);
            ADD_FAILURE() << "no error for a buffer of " << c.maxFileSize;
        } catch (const automation::AutomationError& error) {
            EXPECT_EQ(error.number(), 0x3003);
            EXPECT_EQ(error.source(), u"Common Dialog Save");
        }
        EXPECT_EQ(f.dialog.MinimumBufferSizeRequired(), c.minimum) << "buffer of " << c.maxFileSize;
    }
}

TEST(OpenSaveDialog, TheNextShowForgetsTheMinimumBufferSize)
{
    Fixture f;
    f.dialog.setMaxFileSize(8);
    f.answer(Kind::Open, chosen(u"/tmp/long-name.txt"));
    EXPECT_THROW(f.show(Kind::Open), automation::AutomationError);
    EXPECT_EQ(f.dialog.MinimumBufferSizeRequired(), 19);
    f.answer(Kind::Open, chosen(u"/a.txt"));
    EXPECT_TRUE(f.show(Kind::Open));
    EXPECT_EQ(f.dialog.MinimumBufferSizeRequired(), 0);
}

TEST(OpenSaveDialog, AChosenFileReadsAsPathFolderExtensionAndTitle)
{
    struct Case {
        std::u16string before;  // FileName written before the show
        std::u16string path;
        std::u16string filePath;
        std::u16string extension;
        std::u16string title;
    };
    const Case cases[] = {
        { u"", u"C:\\data\\report.xls", u"C:\\data", u"xls", u"report.xls" },
        { u"", u"/home/u/out/report.tar.gz", u"/home/u/out", u"gz", u"report.tar.gz" },
        { u"", u"/home/u/README", u"/home/u", u"", u"README" },
        { u"", u"/tmp/name.", u"/tmp", u"", u"name." },
        { u"", u"/tmp/dotted.dir/file", u"/tmp/dotted.dir", u"", u"file" },
        { u"", u"/x.txt", u"", u"txt", u"x.txt" },
        { u"", u"C:\\data/sub\\x.csv", u"C:\\data/sub", u"csv", u"x.csv" },
        { u"", u"plain.txt", u"", u"txt", u"plain.txt" },
        { u"/a/much/longer/previous/name.txt", u"/b/c.txt", u"/b", u"txt", u"c.txt" },
    };
    for (const auto& c : cases) {
        Fixture f;
        f.dialog.setFileName(c.before);
        f.answer(Kind::Open, chosen(c.path));
        EXPECT_TRUE(f.show(Kind::Open)) << utf8(c.path);
        EXPECT_EQ(f.dialog.FileName(), c.path);
        EXPECT_EQ(f.dialog.FilePath(), c.filePath) << utf8(c.path);
        EXPECT_EQ(f.dialog.FileExtension(), c.extension) << utf8(c.path);
        EXPECT_EQ(f.dialog.FileTitle(), c.title) << utf8(c.path);
    }
}

TEST(OpenSaveDialog, ClearMakesANewObject)
{
    Fixture f;
    f.dialog.setCancelError(true);
    f.dialog.setFlags(0x1002);
    f.dialog.setFilter(u"Text|*.txt");
    f.dialog.setFilterIndex(1);
    f.dialog.setInitDir(u"/tmp");
    f.dialog.setDialogTitle(u"Save");
    f.dialog.setCustomFilterSize(10);
    f.answer(Kind::Save, chosen(u"/t/a.txt"));
    EXPECT_TRUE(f.show(Kind::Save));
    ASSERT_EQ(f.dialog.FileTitle(), u"a.txt");
    f.dialog.setMaxFileSize(8);
    f.answer(Kind::Save, chosen(u"/tmp/too-long.txt"));
    EXPECT_THROW(f.show(Kind::Save), automation::AutomationError);
    ASSERT_EQ(f.dialog.MinimumBufferSizeRequired(), 18);
    ASSERT_NE(f.dialog.FilePath(), u"");

    f.dialog.Clear();
    EXPECT_FALSE(f.dialog.CancelError());
    EXPECT_EQ(f.dialog.Flags(), 0);
    EXPECT_EQ(f.dialog.Filter(), u"");
    EXPECT_EQ(f.dialog.FilterIndex(), 0);
    EXPECT_EQ(f.dialog.InitDir(), u"");
    EXPECT_EQ(f.dialog.DialogTitle(), u"");
    EXPECT_EQ(f.dialog.FileName(), u"");
    EXPECT_EQ(f.dialog.FilePath(), u"");
    EXPECT_EQ(f.dialog.FileExtension(), u"");
    EXPECT_EQ(f.dialog.FileTitle(), u"");
    EXPECT_EQ(f.dialog.MaxFileSize(), 520);
    EXPECT_EQ(f.dialog.CustomFilterSize(), 0);
    EXPECT_EQ(f.dialog.MinimumBufferSizeRequired(), 0);
    // Cleared, a cancel no longer raises.
    EXPECT_FALSE(f.show(Kind::Save));
}

}  // namespace
}  // namespace vm::controls
