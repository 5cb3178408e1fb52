#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ExportTestSupport.h"
#include "export/OutputBuffer.h"
#include "platform/fs/AtomicFile.h"
#include "support/TempRoot.h"

namespace {

using vm::exporters::OutputBuffer;
using vm::platform::fs::AtomicFile;

// Pieces shorter than, as long as, longer than and far longer than the 16-byte block,
// some written through reserve() and advance(), some appended.
void writePieces(OutputBuffer& out, std::string& expected)
{
    const size_t sizes[] = { 0, 1, 5, 16, 3, 17, 40, 15, 2, 100000, 7 };
    char next = 'a';
    for (size_t i = 0; i < std::size(sizes); ++i) {
        const std::string piece(sizes[i], next);
        next = next == 'z' ? 'a' : static_cast<char>(next + 1);
        expected += piece;
        if (i % 2 == 0) {
            out.append(piece);
            continue;
        }
        char* put = out.reserve(piece.size());
        std::memcpy(put, piece.data(), piece.size());
        out.advance(put + piece.size());
    }
}

TEST(OutputBuffer, WritesEveryByteToTheFileInOrder)
{
    vm::test::TempRoot root;
    const auto path = root.path() / "out.txt";
    std::string expected;
    {
        AtomicFile file(path);
        OutputBuffer out(/*blockBytes=*/16, &file);
        writePieces(out, expected);
        out.flush();
        EXPECT_TRUE(out.contents().empty());
        // A piece after a flush goes on where the file ended.
        out.append("end");
        expected += "end";
        out.flush();
        file.commit();
    }
    EXPECT_EQ(vm::test::readFile(path), expected);
}

TEST(OutputBuffer, WithoutAFileKeepsEverything)
{
    OutputBuffer out(/*blockBytes=*/16);
    std::string expected;
    writePieces(out, expected);
    EXPECT_EQ(out.contents(), expected);
}

}  // namespace
