/*
 * With libcups pointed at a port that refuses connections, the catalogue lists no printers and has
 * no default. A raw printer that cannot be found fails to open and gives a reason naming it. Every
 * later startDoc, write and endDoc then fails, and the job id stays 0.
 */
#include <gtest/gtest.h>

#include "DeadCupsServer.h"
#include "platform/spool/CupsCatalogue.h"
#include "platform/spool/CupsRawPrinter.h"

using namespace vm::platform::spool;

TEST(CupsCatalogue, NoReachableServerMeansNoPrinters)
{
    vm::test::useDeadCupsServer();
    const CupsCatalogue catalogue;
    EXPECT_TRUE(catalogue.printers().empty());
    EXPECT_FALSE(catalogue.defaultPrinter());
}

TEST(CupsRawPrinter, APrinterThatCannotBeFoundDoesNotOpenAndTakesNoJob)
{
    vm::test::useDeadCupsServer();
    CupsRawPrinter printer;
    const auto opened = printer.open(u"Dot");
    EXPECT_FALSE(opened);
    EXPECT_EQ(opened.reason(), "no printer named Dot");
    EXPECT_FALSE(printer.startDoc(u"report.prn"));
    EXPECT_FALSE(printer.write("A\r\n"));
    EXPECT_FALSE(printer.endDoc());
    EXPECT_EQ(printer.jobId(), 0);
}
