/*
 * Tests SetPrinterOrientation against a spool folder from SpoolFixture with the printers Dot and
 * Laser, where Dot is the default and current printer. Each printer's settings are key=value lines
 * in spool/<printer>/.settings, which readSettings parses with orientation 1, paper 9 and duplex 1
 * as defaults. fileIdentity tells whether a call stored anything, because a store replaces the
 * file. The file also covers exact-name printer choice, settings parsing, and the mapping from
 * paper numbers to page sizes and CUPS media names.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <sys/stat.h>

#include "platform/fs/Files.h"
#include "platform/spool/Backend.h"
#include "print/Orientation.h"
#include "support/SpoolFixture.h"

using vm::platform::spool::PageSizeTwips;
using vm::platform::spool::PrinterSettings;
using vm::print::SetPrinterOrientation;
namespace spool = vm::platform::spool;
namespace stdfs = std::filesystem;

namespace vm::platform::spool {

// Lets gtest print PrinterSettings in failure messages; it sits in the type's namespace so
// argument-dependent lookup finds it.
void PrintTo(const PrinterSettings& settings, std::ostream* out)
{
    *out << "{orientation " << settings.orientation << ", paper " << settings.paperSize << ", duplex "
         << settings.duplex << "}";
}

}  // namespace vm::platform::spool

namespace {

// The identity of a file (its inode), nullopt when it does not exist: a store replaces the
// settings file by a new one, so an unchanged identity means nothing was stored.
std::optional<ino_t> fileIdentity(const stdfs::path& path)
{
    struct stat info { };
    // stat fails for a missing file, giving nullopt; so a store that creates the file also counts
    // as a change.
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return info.st_ino;
}

class OrientationTest : public ::testing::Test {
protected:
    OrientationTest()
        : m_spool({ "Dot", "Laser" })
    {
        // The default-printer file names Dot, and Dot is also made the current printer.
        vm::platform::fs::writeBytesAtomically(m_spool.spool() / ".default", "Dot\n");
        spool::setCurrentPrinter(u"Dot");
    }

    stdfs::path settingsFile(const std::string& printer = "Dot") const
    {
        return m_spool.spool() / printer / ".settings";
    }
    void store(const std::string& text, const std::string& printer = "Dot") const
    {
        vm::platform::fs::writeBytesAtomically(settingsFile(printer), text);
    }

    vm::test::SpoolFixture m_spool;
};

TEST_F(OrientationTest, StoresOnlyWhatChanges)
{
    struct Case {
        const char* what;
        std::optional<std::string> stored;  // the .settings file before; nullopt: none
        std::u16string PL;
        int16_t Page_Sz;
        PrinterSettings after;
        bool stores;
    };
    // "L" exactly gives orientation 2 and any other text gives 1. A size of 0 or below keeps the
    // paper, and a positive size replaces it. Only a changed value is stored, and a store resets
    // duplex to 1. For example, with orientation 1, paper 1, duplex 2 stored, P and 9 change only
    // the paper, so the file is rewritten and reads back as {1, 9, 1}.
    const Case cases[] = {
        { "L, 0 while landscape: no spooler call", "orientation=2\npaper=9\nduplex=2\n", u"L", 0, { 2, 9, 2 }, false },
        { "P, 9 while portrait on 9: nothing changes", "orientation=1\npaper=9\nduplex=2\n", u"P", 9, { 1, 9, 2 },
            false },
        { "P, 9 with 1 stored: the size becomes 9", "orientation=1\npaper=1\nduplex=2\n", u"P", 9, { 1, 9, 1 }, true },
        { "P, 0 with no settings: the default stays", std::nullopt, u"P", 0, { 1, 9, 1 }, false },
        { "L, 0 with no settings: landscape, paper kept", std::nullopt, u"L", 0, { 2, 9, 1 }, true },
        { "L, 0 from portrait keeps Letter", "orientation=1\npaper=1\nduplex=3\n", u"L", 0, { 2, 1, 1 }, true },
        { "L, 8 from portrait A4", "orientation=1\npaper=9\n", u"L", 8, { 2, 8, 1 }, true },
        { "only \"L\" means landscape", "orientation=2\npaper=1\n", u"l", 0, { 1, 1, 1 }, true },
        { "any other text is portrait", "orientation=2\npaper=9\n", u"Landscape", 9, { 1, 9, 1 }, true },
        { "L, 9 while landscape on 9", "orientation=2\npaper=9\nduplex=3\n", u"L", 9, { 2, 9, 3 }, false },
        { "a negative size keeps the paper and stores nothing", "orientation=2\npaper=5\nduplex=2\n", u"L", -1,
            { 2, 5, 2 }, false },
        { "a negative size with a new orientation", "orientation=2\npaper=5\n", u"P", -1, { 1, 5, 1 }, true },
    };
    for (const auto& c : cases) {
        // Each case starts from the stored text it names, or from no settings file at all.
        stdfs::remove(settingsFile());
        if (c.stored)
            store(*c.stored);
        const auto before = fileIdentity(settingsFile());

        SetPrinterOrientation(c.PL, c.Page_Sz);

        EXPECT_EQ(spool::backend().readSettings(u"Dot"), c.after) << c.what;
        // A different inode, or one that appeared, means the file was replaced or created.
        EXPECT_EQ(fileIdentity(settingsFile()) != before, c.stores) << c.what;
        // None of these cases may show a message.
        EXPECT_TRUE(vm::test::SpoolFixture::messages().empty()) << c.what;
    }
}

TEST_F(OrientationTest, ChangesTheCurrentPrinterOnly)
{
    ASSERT_TRUE(spool::setCurrentPrinter(u"Laser"));
    SetPrinterOrientation(u"L", 5);
    // Only Laser, the current printer, gets the new settings; Dot never gets a settings file.
    EXPECT_EQ(spool::backend().readSettings(u"Laser"), (PrinterSettings { 2, 5, 1 }));
    EXPECT_FALSE(stdfs::exists(settingsFile("Dot")));
}

TEST_F(OrientationTest, UnreadableSettingsShowTheMessageAndStoreNothing)
{
    // A folder where the settings file should be makes reading fail. The message is shown and the
    // folder is left in place.
    stdfs::create_directory(settingsFile());
    SetPrinterOrientation(u"L", 9);
    EXPECT_EQ(vm::test::SpoolFixture::messages(), std::vector<std::u16string> { u"VM003|PRinter Setting No Set.." });
    EXPECT_TRUE(stdfs::is_directory(settingsFile()));
}

TEST(OrientationWithoutPrinters, DoesNothing)
{
    // With no printers there is no current printer, and the call must leave the spool folder
    // empty, with no default or settings files.
    vm::test::SpoolFixture spool(std::vector<std::string> {});
    SetPrinterOrientation(u"L", 9);
    EXPECT_TRUE(vm::test::SpoolFixture::messages().empty());
    EXPECT_EQ(spool::currentPrinter(), u"");
    EXPECT_EQ(std::distance(stdfs::directory_iterator(spool.spool()), stdfs::directory_iterator()), 0);
}

TEST_F(OrientationTest, CurrentPrinterIsChosenByExactName)
{
    struct Case {
        std::u16string choose;
        bool chosen;
        std::u16string current;
    };
    const Case cases[] = {
        { u"Laser", true, u"Laser" },
        { u"laser", false, u"Laser" },  // exact names only: the current printer stays
        { u"Nowhere", false, u"Laser" },
        { u"Dot", true, u"Dot" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(spool::setCurrentPrinter(c.choose), c.chosen) << vm::automation::toUtf8(c.choose);
        EXPECT_EQ(spool::currentPrinter(), c.current) << vm::automation::toUtf8(c.choose);
    }
}

TEST_F(OrientationTest, RemovedCurrentPrinterFallsBackToTheDefault)
{
    ASSERT_TRUE(spool::setCurrentPrinter(u"Laser"));
    // Once the current printer's folder is gone, the printer named in the default file becomes
    // current.
    stdfs::remove_all(m_spool.spool() / "Laser");
    EXPECT_EQ(spool::currentPrinter(), u"Dot");
}

TEST_F(OrientationTest, SettingsFileValues)
{
    struct Case {
        const char* text;
        PrinterSettings read;
    };
    // CR LF line ends and spaces around keys and values are accepted. Orientation 3, duplex 4,
    // paper 0 or below, and text that is not a number each fall back to the default. Paper 256 is
    // kept as read. Unknown keys and lines without '=' are ignored, and an empty file gives all
    // the defaults.
    const Case cases[] = {
        { "", { 1, 9, 1 } },
        { "orientation=2\r\npaper=1\r\nduplex=2\r\n", { 2, 1, 2 } },
        { " orientation = 2 \npaper= 8\n", { 2, 8, 1 } },
        { "orientation=3\npaper=0\nduplex=4\n", { 1, 9, 1 } },
        { "orientation=two\npaper=-5\nduplex=\n", { 1, 9, 1 } },
        { "paper=256\nunknown=1\nno equals sign\n", { 1, 256, 1 } },
    };
    for (const auto& c : cases) {
        store(c.text);
        EXPECT_EQ(spool::backend().readSettings(u"Dot"), c.read) << c.text;
    }
    // A printer with no folder, or the name "..", has no settings.
    EXPECT_EQ(spool::backend().readSettings(u"Nowhere"), std::nullopt);
    EXPECT_EQ(spool::backend().readSettings(u".."), std::nullopt);
}

TEST(PrinterPage, SizeInTwipsFollowsPaperAndOrientation)
{
    struct Case {
        PrinterSettings settings;
        PageSizeTwips page;
    };
    // Landscape swaps width and height. Letter's 12240 by 15840 twips, at 1440 twips per inch, is
    // 8.5 by 11 inches, matching its media name below. Default settings give A4 portrait, and an
    // unknown paper number gives A4.
    const Case cases[] = {
        { {}, { 11906, 16838 } }, { { 2, 9, 1 }, { 16838, 11906 } }, { { 1, 1, 1 }, { 12240, 15840 } },
        { { 2, 5, 1 }, { 20160, 12240 } }, { { 1, 8, 1 }, { 16838, 23811 } }, { { 1, 11, 1 }, { 8391, 11906 } },
        { { 1, 256, 1 }, { 11906, 16838 } },  // a paper not known here: A4
    };
    for (const auto& c : cases)
        EXPECT_EQ(spool::pageSizeTwips(c.settings), c.page) << c.settings.orientation << " " << c.settings.paperSize;
}

TEST(PrinterPage, PaperNumbersAndCupsMediaNames)
{
    struct Case {
        int16_t paper;
        const char* pwg;
        const char* legacy;
    };
    const Case cases[] = {
        { 9, "iso_a4_210x297mm", "A4" },
        { 1, "na_letter_8.5x11in", "Letter" },
        { 5, "na_legal_8.5x14in", "legal" },
        { 8, "iso_a3_297x420mm", "a3" },
        { 11, "iso_a5_148x210mm", "A5" },
    };
    // Each number maps to a PWG name, and both the PWG name and the older name map back to the
    // number, whether the older name is upper or lower case.
    for (const auto& c : cases) {
        EXPECT_EQ(spool::cupsMediaName(c.paper), c.pwg);
        EXPECT_EQ(spool::paperSizeOfMedia(c.pwg), c.paper);
        EXPECT_EQ(spool::paperSizeOfMedia(c.legacy), c.paper);
    }
    // An unknown paper number has an empty media name, and an unknown media name has no paper
    // number.
    EXPECT_EQ(spool::cupsMediaName(256), "");
    EXPECT_EQ(spool::paperSizeOfMedia("custom_200x300mm"), std::nullopt);
}

}  // namespace
