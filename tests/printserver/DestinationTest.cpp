/*
 * Checks parsePrinterEntry, which reads a printer name with an optional destination after '=', and
 * parseDestination, which must read back what describe() writes. Each accepted case names a
 * destination kind and its target; each refused one must leave a non-empty problem text.
 */
#include <gtest/gtest.h>

#include "printserver/Destination.h"

using namespace vm::printserver;

TEST(PrinterEntry, ReadsNamesAndDestinations)
{
    struct Case {
        const char* text;
        const char* name;  // nullptr: refused
        DestinationKind kind;
        const char* target;
    };
    // A bare name or 'archive' means the archive, and 'cups:' takes a queue name. An ipp or ipps
    // address is kept whole, and 'raw:' wraps a socket, cups or usb target. Names with a space or
    // slash, empty targets, unknown schemes and a queue name with a space are refused.
    const Case cases[] = {
        { "bills", "bills", DestinationKind::Archive, "" },
        { "bills=archive", "bills", DestinationKind::Archive, "" },
        { "office=cups:Laser_1", "office", DestinationKind::CupsQueue, "Laser_1" },
        { "hp=ipp://10.0.0.5/ipp/print", "hp", DestinationKind::IppPrinter, "ipp://10.0.0.5/ipp/print" },
        { "hp=ipps://printer.local:631/ipp/print", "hp", DestinationKind::IppPrinter,
            "ipps://printer.local:631/ipp/print" },
        { "lq=raw:socket://10.0.0.9:9100", "lq", DestinationKind::Raw, "socket://10.0.0.9:9100" },
        { "lq=raw:cups:Epson_LQ", "lq", DestinationKind::Raw, "cups:Epson_LQ" },
        { "lq=raw:usb://EPSON/LQ-310", "lq", DestinationKind::Raw, "usb://EPSON/LQ-310" },
        { "", nullptr, {}, "" },
        { "=archive", nullptr, {}, "" },
        { "bad name=archive", nullptr, {}, "" },
        { "bills/2=archive", nullptr, {}, "" },
        { "bills=cups:", nullptr, {}, "" },
        { "bills=ipp://", nullptr, {}, "" },
        { "bills=raw:", nullptr, {}, "" },
        { "bills=raw:lpt1", nullptr, {}, "" },
        { "bills=lpd://host/q", nullptr, {}, "" },
        { "bills=cups:two words", nullptr, {}, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string problem;
        const auto entry = parsePrinterEntry(c.text, problem);
        if (!c.name) {
            EXPECT_FALSE(entry);
            EXPECT_FALSE(problem.empty());
            continue;
        }
        ASSERT_TRUE(entry) << problem;
        EXPECT_EQ(entry->name, c.name);
        EXPECT_EQ(entry->destination.kind, c.kind);
        EXPECT_EQ(entry->destination.target, c.target);
        // What describe() writes reads back as the same destination.
        const auto again = parseDestination(describe(entry->destination), problem);
        ASSERT_TRUE(again);
        EXPECT_EQ(*again, entry->destination);
    }
}

TEST(PrinterEntry, RefusesLongNames)
{
    std::string problem;
    // A name of 63 characters is the longest accepted and 64 is refused; an overly long queue name
    // makes the destination itself fail.
    EXPECT_TRUE(parsePrinterEntry(std::string(63, 'a'), problem));
    EXPECT_FALSE(parsePrinterEntry(std::string(64, 'a'), problem));
    EXPECT_FALSE(parseDestination("cups:" + std::string(2000, 'q'), problem));
}
