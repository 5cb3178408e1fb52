/*
 * Checks that LineReader splits a file's bytes into lines at CR or CR LF only, keeping lone LFs,
 * control bytes and form feeds inside lines, even where a line end or a long line crosses the
 * reader's block boundaries. It also checks that rewind replays the same lines. A second test
 * checks that a folder, a missing file, a device and a FIFO are refused when the reader is built,
 * each with an AutomationError number. Each case writes its bytes into its own temporary folder.
 */
#include <gtest/gtest.h>

#include <vector>

#include <sys/stat.h>

#include "automation/AutomationError.h"
#include "automation/Text.h"
#include "platform/fs/Files.h"
#include "print/LineReader.h"
#include "support/TempRoot.h"

using vm::print::LineReader;

namespace {

// Calls next until it returns an empty value and collects a copy of each line, so one call drains
// the reader from its current position.
std::vector<std::string> readAll(LineReader& reader)
{
    std::vector<std::string> lines;
    while (const auto line = reader.next())
        lines.emplace_back(*line);
    return lines;
}

}  // namespace

TEST(LineReader, SplitsAtCrAndCrLfOnly)
{
    // 2^20 = 1,048,576 bytes, the block size these cases assume the reader uses. With block - 1
    // 'a's before "\r\n", the CR is the last byte of the first block and the LF is the first byte
    // of the second.
    const size_t block = size_t { 1 } << 20;
    // 3 * 1,048,576 + 5 = 3,145,733 bytes, so this one line spans four blocks.
    const std::string longLine(3 * block + 5, 'x');
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        { "empty file", "", {} },
        { "CR LF lines", "A\r\nB\r\n", { "A", "B" } },
        { "lone CR ends a line", "A\rB", { "A", "B" } },
        { "lone LF stays in the line", "A\nB\r\n", { "A\nB" } },
        { "LF CR: the LF stays, the CR ends", "A\n\rB", { "A\n", "B" } },
        { "blank lines", "\r\n\r\n\r", { "", "", "" } },
        { "last line without terminator", "A\r\nB", { "A", "B" } },
        { "control bytes and form feeds stay", "\x1B\x45\f\x1A\r\n", { "\x1B\x45\f\x1A" } },
        { "CR LF split across the first block", std::string(block - 1, 'a') + "\r\nb",
            { std::string(block - 1, 'a'), "b" } },
        { "CR as the last byte of the first block, then a line", std::string(block - 1, 'a') + "\rb",
            { std::string(block - 1, 'a'), "b" } },
        { "a line longer than a block", longLine + "\r\nend", { longLine, "end" } },
    };
    for (const auto& c : cases) {
        vm::test::TempRoot root;
        const auto path = root.path() / "f.prn";
        vm::platform::fs::writeBytesAtomically(path, c.bytes);
        LineReader reader(path);
        EXPECT_EQ(readAll(reader), c.lines) << c.what;
        // rewind must restart from the first byte, so the second pass has to yield the same lines,
        // including the split line ends.
        reader.rewind();
        EXPECT_EQ(readAll(reader), c.lines) << c.what << " (again)";
    }
}

// A device or pipe once made the reader grow one endless line until memory ran out.
TEST(LineReader, AFolderAMissingFileOrADeviceCannotBeRead)
{
    vm::test::TempRoot root;
    const auto fifo = root.path() / "pipe";
    // A named pipe with no writer; the constructor must refuse it without waiting on it, or this
    // test would hang.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::filesystem::path path;
        int number;
    };
    const Case cases[] = {
        { root.path(), 75 },
        { root.path() / "missing.prn", 53 },
        { "/dev/zero", 75 },
        { fifo, 75 },
    };
    for (const auto& c : cases) {
        try {
            LineReader reader(c.path);
            ADD_FAILURE() << c.path << " was opened";
        } catch (const vm::automation::AutomationError& error) {
            EXPECT_EQ(error.number(), c.number) << c.path;
            // Only the number 75 cases must name the path in the description; the missing file's
            // text is not checked.
            if (c.number == 75) {
                EXPECT_NE(vm::automation::toUtf8(error.description()).find(c.path.string()), std::string::npos)
                    << vm::automation::toUtf8(error.description());
            }
        }
    }
}
