/*
 * Tests printer discovery. SpoolDirectoryCatalogue treats each subfolder of a spool folder as a
 * printer, sorted by name, with the port taken from a ".port" file or otherwise "spool:" plus the
 * name. The default comes from ".default" or is otherwise the first printer. backend() picks the
 * spool-folder backend when VM003_SPOOL_DIR is non-empty and CUPS otherwise, re-reading the
 * variable on each call.
 */
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "DeadCupsServer.h"
#include "automation/Text.h"
#include "platform/spool/CupsBackend.h"
#include "platform/spool/SpoolDirectoryBackend.h"
#include "support/TempRoot.h"

using namespace vm::platform::spool;

TEST(SpoolDirectoryCatalogue, PrintersAreSubFoldersInNameOrder)
{
    vm::test::TempRoot root;
    const auto spool = root.path() / "spool";
    for (auto name : { "Zeta", "Alpha", "Epson LQ" })
        std::filesystem::create_directories(spool / name);
    // A plain file is ignored, so only the three folders count.
    std::ofstream(spool / "not-a-printer.txt") << "x";
    std::ofstream(spool / "Epson LQ" / ".port") << "LPT1:\n";
    const SpoolDirectoryCatalogue catalogue(spool);
    const auto printers = catalogue.printers();
    ASSERT_EQ(printers.size(), 3u);
    EXPECT_EQ(printers[0].deviceName, u"Alpha");
    EXPECT_EQ(printers[0].port, u"spool:Alpha");
    EXPECT_EQ(printers[1].deviceName, u"Epson LQ");
    EXPECT_EQ(printers[1].port, u"LPT1:");
    // The default is re-read after ".default" is written, so the catalogue does not cache it when
    // constructed.
    EXPECT_EQ(catalogue.defaultPrinter()->deviceName, u"Alpha");
    std::ofstream(spool / ".default") << "Zeta";
    EXPECT_EQ(catalogue.defaultPrinter()->deviceName, u"Zeta");
}

TEST(SpoolDirectoryCatalogue, AMissingFolderHasNoPrinters)
{
    const SpoolDirectoryCatalogue catalogue("/nonexistent/spool");
    EXPECT_TRUE(catalogue.printers().empty());
    EXPECT_FALSE(catalogue.defaultPrinter());
}

TEST(Backend, FollowsTheEnvironment)
{
    vm::test::useDeadCupsServer();
    vm::test::TempRoot root;
    std::filesystem::create_directories(root.path() / "Dot");
    ::setenv("VM003_SPOOL_DIR", root.path().c_str(), 1);
    EXPECT_EQ(backend().catalogue().printers().size(), 1u);
    EXPECT_NE(dynamic_cast<const SpoolDirectoryBackend*>(&backend()), nullptr);
    ::setenv("VM003_SPOOL_DIR", "", 1);
    // An empty value selects CUPS, as does an unset one below, which with the dead server yields
    // no printers.
    EXPECT_NE(dynamic_cast<const CupsBackend*>(&backend()), nullptr) << "an empty folder name means CUPS";
    ::unsetenv("VM003_SPOOL_DIR");
    EXPECT_TRUE(backend().catalogue().printers().empty());
}
