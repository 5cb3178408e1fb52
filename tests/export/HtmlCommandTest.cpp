/*
 * Runs the html command with an input file, output path and prog ID, then checks its exit code and
 * what it prints to out and err.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "ExportTestSupport.h"
#include "cli/HtmlCommand.h"
#include "support/TempRoot.h"

namespace {

TEST(HtmlCommand, WritesThePageOrSaysWhyNot)
{
    vm::test::TempRoot root;
    const std::string input = vm::test::exportData("all-codes.prn").string();
    const std::string output = (root.path() / "out.html").string();
    struct Case {
        std::string file;
        std::string output;
        std::string progId;
        int exitCode;
        std::string outText;
        std::string errText;
    };
    // Cases run in order. The first writes out.html, and every later case must leave it as the
    // plain-scheme file, so a failing case writes nothing over it. Each error line gives the error
    // number and names the file, path or cause.
    const Case cases[] = {
        { input, output, "VM003.Class1", 0, "Wrote " + output + "\n", "" },
        { input, output, "VRepoD.Class1", 0, "Wrote " + output + "\n", "" },
        // A missing file or folder is named.
        { input + ".missing", output, "vm.Class1", 1, "", "Error 53: File not found: " + input + ".missing\n" },
        { input, (root.path() / "none" / "out.html").string(), "VM003.Class1", 1, "",
            "Error 76: Path not found: " + (root.path() / "none" / "out.html").string() + "\n" },
        { input, output, "Other.Class1", 1, "", "Error 429: ActiveX component can't create object\n" },
        // An endless device once ran the conversion out of memory (std::bad_alloc).
        { "/dev/zero", output, "VM003.Class1", 1, "", "Error 75: /dev/zero is not a regular file\n" },
    };
    for (const auto& c : cases) {
        const vm::cli::HtmlOptions options { c.file, c.output, c.progId };
        std::ostringstream out, err;
        EXPECT_EQ(vm::cli::runHtml(options, out, err), c.exitCode) << c.progId;
        EXPECT_EQ(out.str(), c.outText);
        EXPECT_EQ(err.str(), c.errText);
        EXPECT_EQ(vm::test::readFile(output), vm::test::readFile(vm::test::exportData("all-codes.plain.html")));
    }
}

}  // namespace
