/*
 * Feeds ESC/P byte streams through the Interpreter and checks the bit images that raster commands
 * leave on the page and where the next text, a single "Z", is printed. onePage collects the pages
 * the Interpreter hands to its callback and expects exactly one. zAt finds the Z run. Positions
 * come out in 1/360 inch, so 24 dots at 180 dots to the inch move the Z to 48. The second test
 * cuts one stream at every byte and expects the same result.
 */
#include "escp/Interpreter.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vm::escp {
namespace {

using namespace std::string_literals;

Page onePage(const std::string& bytes)
{
    std::vector<Page> pages;
    // The Interpreter hands each finished page to the callback, and finish() after the last feed
    // ends the open page, so a stream with no form feed still yields one page.
    Interpreter interpreter({}, [&](Page&& page) { pages.push_back(std::move(page)); });
    interpreter.feed(bytes);
    interpreter.finish();
    EXPECT_EQ(pages.size(), 1u);
    // With no page, the EXPECT above already fails, and an empty Page lets the caller's checks run
    // on instead of indexing an empty vector.
    return pages.empty() ? Page {} : pages[0];
}

// Where the text "Z" after the graphics lands.
struct Spot {
    int32_t x;
    int32_t y;
    bool operator==(const Spot&) const = default;
};

Spot zAt(const Page& page)
{
    for (const TextRun& run : page.runs)
        if (run.text == u"Z")
            return { run.x, run.y };
    // {-1, -1} marks a page with no Z run, which none of the expected spots equals.
    return { -1, -1 };
}

const std::string ESC = "\x1B";

TEST(RasterTest, RowsLandAtThePrintPositionInTheirDensity)
{
    struct Case {
        const char* name;
        std::string bytes;  // before "Z"
        // These are the expected BitImages in the order the page holds them, each compared whole
        // with ==.
        std::vector<BitImage> images;
        Spot z;
    };
    const Case cases[] = {
        { "ESC . 0: rows as they are, 360 dots to the inch", "A" + ESC + ".\x00\x0A\x0A\x02\x0A\x00\xFF\xC0\x80\x40"s,
            { { 36, 0, 10, 2, 360, 360, { 0xFF, 0xC0, 0x80, 0x40 } } }, { 46, 0 } },
        { "ESC . 1: run-length rows at 180 dots to the inch", ESC + ".\x01\x14\x14\x01\x18\x00\xFE\xAA"s,
            { { 0, 0, 24, 1, 180, 180, { 0xAA, 0xAA, 0xAA } } }, { 48, 0 } },
        { "ESC . 1 with literal and repeated runs", ESC + ".\x01\x0A\x0A\x02\x10\x00\x01\x12\x34\xFF\x56"s,
            { { 0, 0, 16, 2, 360, 360, { 0x12, 0x34, 0x56, 0x56 } } }, { 16, 0 } },
        { "ESC . 2: TIFF lines, CR, MOVY, MOVX in dots and bytes, EXIT",
            ESC + ".\x02\x0A\x0A\x01\x00\x00"s  // enter TIFF mode, 360 x 360
                + "\x23\x01\xF0\x0F"  // XFER 3 bytes: F0 0F
                + "\xE2\x71\x01"  // CR, MOVY 1 line
                + "\x22\xFF\x81"  // XFER 2 bytes: 81 twice; the image grows by a line
                + "\xE2\x44\xE4\x41"  // CR, MOVX 4 dots, MOVXBYTE, MOVX 1 byte
                + "\x22\x00\xFF"s  // XFER: FF at dot 12
                + "\xE3"s,  // EXIT
            { { 0, 0, 16, 2, 360, 360, { 0xF0, 0x0F, 0x81, 0x81 } }, { 12, 1, 8, 1, 360, 360, { 0xFF } } }, { 20, 1 } },
        { "TIFF's counts in one byte, a move back with a negative MOVX",
            ESC + ".\x02\x0A\x0A\x01\x00\x00"s + "\x31\x02\x00\xFF"s + "\x51\xFC" + "\xE3"s,
            { { 0, 0, 8, 1, 360, 360, { 0xFF } } }, { 4, 0 } },
        { "ESC i in graphics mode: two bits a dot at ESC ( D's density",
            ESC + "(G\x01\x00\x01"s + ESC + "(D\x04\x00\x10\x0E\x0A\x05"s + ESC
                + "i\x00\x00\x02\x01\x00\x02\x00\x40\x03"s,
            { { 0, 0, 4, 2, 720, 360, { 0x80, 0x10 } } }, { 2, 0 } },
        { "ESC i outside graphics mode takes one byte", ESC + "i\x01"s, {}, { 0, 0 } },
        { "ESC ( $ goes to 720 steps of 1/360 inch", ESC + "($\x04\x00\xD0\x02\x00\x00"s, {}, { 720, 0 } },
        { "ESC ( \\ moves 360 steps of 1/3600 inch back", "AB" + ESC + "(\\\x04\x00\x10\x0E\x98\xFE"s, {}, { 36, 0 } },
    };
    for (const Case& c : cases) {
        // Z is appended so that its run shows where the raster data left the print position.
        const Page page = onePage(c.bytes + "Z");
        ASSERT_EQ(page.images.size(), c.images.size()) << c.name;
        for (size_t i = 0; i < c.images.size(); ++i)
            EXPECT_EQ(page.images[i], c.images[i]) << c.name << ", image " << i;
        EXPECT_EQ(zAt(page), c.z) << c.name;
    }
}

TEST(RasterTest, RasterDataInPiecesGivesTheSameImages)
{
    const std::string bytes = ESC + ".\x01\x14\x14\x02\x18\x00\xFE\xAA\x02\x01\x02\x03"s + ESC
        + ".\x02\x0A\x0A\x01\x00\x00\x32\x04\x00\x02\x11\x22\x33\xE3"s + "Z";
    const Page whole = onePage(bytes);
    ASSERT_EQ(whole.images.size(), 2u);
    // Every cut from the first byte to the last splits the stream inside some command, count or
    // data byte, so the Interpreter must carry its parse state across feed calls.
    for (size_t cut = 1; cut < bytes.size(); ++cut) {
        std::vector<Page> pages;
        Interpreter interpreter({}, [&](Page&& page) { pages.push_back(std::move(page)); });
        interpreter.feed(bytes.substr(0, cut));
        interpreter.feed(bytes.substr(cut));
        interpreter.finish();
        ASSERT_EQ(pages.size(), 1u) << cut;
        EXPECT_EQ(pages[0].images, whole.images) << "cut at " << cut;
        EXPECT_EQ(zAt(pages[0]), zAt(whole)) << "cut at " << cut;
    }
}

}  // namespace
}  // namespace vm::escp
