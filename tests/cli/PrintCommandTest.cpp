#include <gtest/gtest.h>
#include <sstream>

#include "cli/PrintCommand.h"
#include "support/SpoolFixture.h"

TEST(PrintCommand, SendsTheFileOrSaysWhyNot)
{
    vm::test::SpoolFixture spool;
    const std::string file = vm::automation::toUtf8(spool.file("bill.prn", "A\r\nB\r\n\f"));
    const std::string png
        = vm::automation::toUtf8(spool.file("logo.png", std::string("\x89PNG\r\n\x1a\n") + std::string(20, '\0')));
    const std::string empty = vm::automation::toUtf8(spool.file("empty.prn", ""));
    struct Case {
        std::string file;
        std::string printer;
        int pageLength;
        int exitCode;
        std::string errorStart;
    };
    const Case cases[] = {
        { file, "Dot", 12, 0, "" },
        { file, "", 6, 0, "" },
        { file, "Nowhere", 6, 1, "Printer Error Information: The Printer Name (Nowhere) wasn't recognized." },
        // Worded as every command words a missing file; the member's message box keeps its own.
        { file + ".missing", "Dot", 6, 1, "Error 53: File not found: " + file + ".missing" },
        { png, "Dot", 6, 1, "Error: " + png + " is a PNG picture, not printer data" },
        { empty, "Dot", 6, 0, "" },
        { file, "Dot", 300, 2, "Error: --page-length" },
        { file, "Dot", 23, 2, "Error: --page-length" },
        { file, "Dot", 22, 0, "" },
        { "/dev/zero", "Dot", 6, 1, "" },
    };
    for (const auto& c : cases) {
        vm::cli::PrintOptions options;
        options.file = c.file;
        options.printer = c.printer;
        options.pageLength = c.pageLength;
        std::ostringstream out, err;
        EXPECT_EQ(vm::cli::runPrint(options, out, err), c.exitCode) << c.printer;
        EXPECT_EQ(err.str().rfind(c.errorStart, 0), 0u) << err.str();
        if (c.exitCode != 0) {
            EXPECT_FALSE(err.str().empty()) << c.file;
        }
    }
    vm::cli::PrintOptions bothPitches;
    bothPitches.file = file;
    bothPitches.printer = "Dot";
    bothPitches.cpi12 = bothPitches.cpi17 = true;
    std::ostringstream out, err;
    EXPECT_EQ(vm::cli::runPrint(bothPitches, out, err), 2);
    EXPECT_EQ(err.str().rfind("Error: --cpi12 and --cpi17", 0), 0u) << err.str();
    // Only the three good calls made jobs, all on the one printer there is.
    EXPECT_EQ(spool.jobFiles(),
        (std::vector<std::string> {
            "job-0001.json", "job-0001.raw", "job-0002.json", "job-0002.raw", "job-0003.json", "job-0003.raw" }));
    EXPECT_NE(spool.job(1).find("A\r\nB\r\n\f"), std::string::npos);
    EXPECT_NE(spool.job(1).find(std::string("\x1b"
                                            "C\0\x0c",
                  4)),
        std::string::npos);  // twelve-inch pages
}
