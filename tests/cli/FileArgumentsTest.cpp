#include <gtest/gtest.h>
#include <optional>
#include <string>

#include "cli/FileArguments.h"

using vm::cli::localPathOfArgument;

TEST(FileArguments, PathsStayAndFileUrisBecomeDecodedLocalPaths)
{
    struct Case {
        std::string argument;
        std::optional<std::string> path;
    };
    const Case cases[] = {
        { "bill.prn", "bill.prn" },
        { "/home/a/bill 1.prn", "/home/a/bill 1.prn" },
        { "C:\\Temp1\\A.prn", "C:\\Temp1\\A.prn" },
        { "a%20b.prn", "a%20b.prn" },  // a path is taken as it is, percent signs included
        { "file:///home/a/bill%201.prn", "/home/a/bill 1.prn" },
        { "FILE:///tmp/x.prn", "/tmp/x.prn" },
        { "file://localhost/tmp/x.prn", "/tmp/x.prn" },
        { "file:///tmp/%E0%A4%95.prn", "/tmp/\xE0\xA4\x95.prn" },
        { "file:///tmp/100%25.prn", "/tmp/100%.prn" },
        { "file:///tmp/a.prn#page2", "/tmp/a.prn" },
        { "file:///tmp/%2", std::nullopt },
        { "file:///tmp/%zz.prn", std::nullopt },
        { "file:///tmp/nul%00.prn", std::nullopt },
        { "file://server/share/a.prn", std::nullopt },
        { "file://", std::nullopt },
        { "http://example.com/a.prn", std::nullopt },
        { "smb://server/share/a.prn", std::nullopt },
        { "./odd://name.prn", "./odd://name.prn" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(localPathOfArgument(c.argument), c.path) << c.argument;
}
