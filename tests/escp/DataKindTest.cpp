#include <gtest/gtest.h>
#include <string>

#include "escp/DataKind.h"

namespace vm::escp {
namespace {

using namespace std::string_literals;

TEST(DataKind, TellsPrinterDataFromFilesDroppedByMistake)
{
    const std::string logo = "\x1b@\x1b*\x27\x03\x00"s + std::string(9, '\0') + "\r\n";
    struct Case {
        const char* name;
        std::string head;
        DataKind kind;
        const char* what;
    };
    const Case cases[] = {
        { "a bill", "M/S SHARMA TRADERS\r\nInvoice 12\r\n\f", DataKind::PrinterData, "" },
        { "ESC/P with bold",
            "\x1b@\x1b"
            "EBold\x1b"
            "F\r\n",
            DataKind::PrinterData, "" },
        { "bit images are binary after an ESC", logo + std::string(3000, '\0'), DataKind::PrinterData, "" },
        { "code-page text", "\xda\xc4\xc4\xbf \x9c 12.50\r\n", DataKind::PrinterData, "" },
        { "a text starting like a program's name", "MZ Traders\r\n", DataKind::PrinterData, "" },
        { "nothing", "", DataKind::Empty, "" },
        { "a PDF", "%PDF-1.7\n%\xe2\xe3\n", DataKind::Pdf, "a PDF document" },
        { "a PNG", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"s, DataKind::Other, "a PNG picture" },
        { "a JPEG", "\xff\xd8\xff\xe0\0\x10JFIF"s, DataKind::Other, "a JPEG picture" },
        { "an office document", "PK\x03\x04\x14\0\x06\0"s, DataKind::Other, "a ZIP archive (or an office document)" },
        { "an old Excel file", "\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1"s, DataKind::Other,
            "an office document (Word, Excel)" },
        { "a gzip archive", "\x1f\x8b\x08\0"s, DataKind::Other, "a gzip archive" },
        { "NULs without an ESC", std::string(100, '\0') + "abc", DataKind::Other, "binary data" },
        { "a few stray bytes in text", "Total\x01 12\r\n" + std::string(100, 'x'), DataKind::PrinterData, "" },
    };
    for (const auto& c : cases) {
        const Sniffed sniffed = sniff(c.head);
        EXPECT_EQ(sniffed.kind, c.kind) << c.name;
        EXPECT_EQ(sniffed.what, c.what) << c.name;
    }
}

}  // namespace
}  // namespace vm::escp
