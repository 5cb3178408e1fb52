#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "automation/Text.h"
#include "platform/fs/Files.h"
#include "platform/spool/SpoolDirectoryPrinter.h"
#include "platform/spool/SpoolJobFile.h"
#include "support/TempRoot.h"

using namespace vm::platform::spool;
namespace stdfs = std::filesystem;

namespace {

class SpoolDirectoryPrinterTest : public ::testing::Test {
protected:
    SpoolDirectoryPrinterTest()
    {
        for (auto name : { "Dot", "Laser" })
            stdfs::create_directories(spool() / name);
        std::ofstream(spool() / "Laser" / ".port") << "LPT2:";
    }
    stdfs::path spool() const { return m_root.path() / "spool"; }
    std::u16string folder() const { return vm::automation::fromUtf8(spool().string()); }

    std::vector<std::string> files(const char* printer) const
    {
        std::vector<std::string> names;
        for (const auto& entry : stdfs::directory_iterator(spool() / printer))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // One whole job of `bytes` written in two pieces.
    bool printJob(SpoolDirectoryPrinter& printer, std::u16string_view name, std::string_view bytes)
    {
        return printer.open(name) && printer.startDoc(u"day.prn") && printer.startPage()
            && printer.write(bytes.substr(0, 1)) && printer.write(bytes.substr(1)) && printer.endPage()
            && printer.endDoc();
    }

    vm::test::TempRoot m_root;
};

}  // namespace

TEST_F(SpoolDirectoryPrinterTest, OpensByNameIgnoringCaseOrByPort)
{
    struct Case {
        const char16_t* name;
        bool opens;
        const char* folder;
    };
    const Case cases[] = {
        { u"Dot", true, "Dot" },
        { u"LASER", true, "Laser" },
        { u"LPT2:", true, "Laser" },
        { u"spool:Dot", true, "Dot" },
        { u"Nope", false, "" },
        { u"", false, "" },
    };
    for (const auto& c : cases) {
        SpoolDirectoryPrinter printer(folder());
        EXPECT_EQ(printer.open(c.name).ok(), c.opens) << vm::automation::toUtf8(c.name);
        if (!c.opens)
            continue;
        ASSERT_TRUE(printer.startDoc(u"x") && printer.write("X") && printer.endDoc());
        EXPECT_TRUE(stdfs::exists(spool() / c.folder / SpoolJobFile::jobFileName(printer.lastJobNumber(), "raw")))
            << vm::automation::toUtf8(c.name);
    }
}

TEST_F(SpoolDirectoryPrinterTest, EachJobTakesTheNextNumberWithItsDocumentName)
{
    // A job file of another kind already holds number 7.
    std::ofstream(spool() / "Dot" / "job-0007.pdf") << "%PDF";
    SpoolDirectoryPrinter printer(folder());
    ASSERT_TRUE(printJob(printer, u"Dot", "first\r\n"));
    ASSERT_TRUE(printJob(printer, u"Dot", std::string("\x1B\x43\x00\x06\xFF", 5)));
    EXPECT_EQ(files("Dot"),
        (std::vector<std::string> {
            "job-0007.pdf", "job-0008.json", "job-0008.raw", "job-0009.json", "job-0009.raw" }));
    EXPECT_EQ(vm::platform::fs::readBytes(spool() / "Dot" / "job-0008.raw"), "first\r\n");
    EXPECT_EQ(vm::platform::fs::readBytes(spool() / "Dot" / "job-0009.raw"), std::string("\x1B\x43\x00\x06\xFF", 5));
    const auto info = nlohmann::json::parse(vm::platform::fs::readBytes(spool() / "Dot" / "job-0009.json"));
    EXPECT_EQ(info["document"], "day.prn");
}

TEST_F(SpoolDirectoryPrinterTest, AJobThatIsNotEndedLeavesNothing)
{
    using Steps = std::function<void(SpoolDirectoryPrinter&)>;
    const Steps endings[] = {
        [](SpoolDirectoryPrinter& p) { p.close(); }, [](SpoolDirectoryPrinter& p) { EXPECT_TRUE(p.open(u"Dot")); },
        [](SpoolDirectoryPrinter&) {},  // destroyed with the job open
    };
    for (const auto& ending : endings) {
        {
            SpoolDirectoryPrinter printer(folder());
            ASSERT_TRUE(printer.open(u"Dot") && printer.startDoc(u"x") && printer.startPage());
            ASSERT_TRUE(printer.write(std::string(3 << 20, 'x')));
            ending(printer);
        }
        EXPECT_TRUE(files("Dot").empty());
    }
}

TEST_F(SpoolDirectoryPrinterTest, CallsOutOfOrderFailAndTheFailureSticksUntilClose)
{
    SpoolDirectoryPrinter printer(folder());
    EXPECT_FALSE(printer.startDoc(u"x"));
    EXPECT_FALSE(printer.open(u"Nope"));
    ASSERT_TRUE(printer.open(u"Dot"));
    const auto written = printer.write("A");
    EXPECT_FALSE(written);
    EXPECT_FALSE(written.reason().empty());
    EXPECT_EQ(printer.startDoc(u"x").reason(), written.reason()) << "the failure sticks";
    printer.close();
    ASSERT_TRUE(printer.open(u"Dot"));
    EXPECT_TRUE(printer.startDoc(u"x"));
    EXPECT_FALSE(printer.startDoc(u"again"));
    EXPECT_FALSE(printer.endDoc());
    EXPECT_TRUE(files("Dot").empty());
}

TEST_F(SpoolDirectoryPrinterTest, APrinterFolderThatVanishedRefusesTheJob)
{
    SpoolDirectoryPrinter printer(folder());
    ASSERT_TRUE(printer.open(u"Dot"));
    stdfs::remove_all(spool() / "Dot");
    const auto started = printer.startDoc(u"x");
    EXPECT_FALSE(started);
    EXPECT_NE(started.reason().find("cannot create a job"), std::string::npos) << started.reason();
}

TEST(SpoolJobFile, NamesCarryAtLeastFourDigits)
{
    EXPECT_EQ(SpoolJobFile::jobFileName(1, "raw"), "job-0001.raw");
    EXPECT_EQ(SpoolJobFile::jobFileName(9999, "json"), "job-9999.json");
    EXPECT_EQ(SpoolJobFile::jobFileName(10000, "pdf"), "job-10000.pdf");
}
