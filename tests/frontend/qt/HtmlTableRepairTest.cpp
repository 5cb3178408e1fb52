/*
 * Checks repairHtmlTables, which rewrites table markup into the structure a browser would build:
 * missing rows and cells are added, stray end tags are dropped, and whatever is still open is
 * closed. One table-driven test compares input and expected output for each rule its case name
 * states. The second test uses nested to build tables to a chosen depth, and checks that nesting
 * deeper than maxTableDepth is flattened into the innermost allowed cell.
 */
#include <gtest/gtest.h>

#include "frontend/qt/HtmlTableRepair.h"

namespace vm::frontend::qt {
namespace {

TEST(HtmlTableRepairTest, TablesAreStructuredAsABrowserStructuresThem)
{
    struct Case {
        const char* name;
        const char16_t* html;
        const char16_t* repaired;
    };
    // The text outside the table tags passes through unchanged. For example,
    // "<table><td>a<td>b</table>" gains a tr around both cells and an end tag for each cell.
    const Case cases[] = {
        { "an unclosed title table ends where the next table starts",
            u"<table a><td><p>T</p></td>\n <table b><tr><td>x</td></tr></table> <p>after</p>",
            u"<table a><tr><td><p>T</p></td>\n </tr></table><table b><tr><td>x</td></tr></table> <p>after</p>" },
        { "the reports' quotes: a quote counts only where a value starts",
            u"<table style='c;   id='A1'  bordercolor='#000000'  height='10'>\n<td>T</td>\n <table border='1'>",
            u"<table style='c;   id='A1'  bordercolor='#000000'  height='10'>\n<tr><td>T</td>\n "
            u"</tr></table><table border='1'></table>" },
        { "a table without an open cell closes the open one and its row",
            u"<table><tr><table><tr><td>x</td></tr></table>",
            u"<table><tr></tr></table><table><tr><td>x</td></tr></table>" },
        { "cells without a row get one", u"<table><td>a<td>b</table>",
            u"<table><tr><td>a</td><td>b</td></tr></table>" },
        { "a row closes the open cell and row", u"<table><tr><td>a<tr><th>b</table>",
            u"<table><tr><td>a</td></tr><tr><th>b</th></tr></table>" },
        { "a table inside a cell stays nested",
            u"<table><tr><td><table><tr><td>in</td></tr></table>out</td></tr></table>",
            u"<table><tr><td><table><tr><td>in</td></tr></table>out</td></tr></table>" },
        { "a cell's end tag does not reach out of the inner table",
            u"<table><tr><td><table><tr><td>in</td></tr></td></tr></table>out</table>",
            u"<table><tr><td><table><tr><td>in</td></tr></table>out</td></tr></table>" },
        { "end tags without anything to close are dropped",
            u"a</td>b</tr>c</table>d<table><tr><td>x</td></td></tr></tr></table></table>",
            u"abcd<table><tr><td>x</td></tr></table>" },
        { "a td end tag does not close a th", u"<table><tr><th>h</td></table>", u"<table><tr><th>h</th></tr></table>" },
        { "cells and rows outside any table are dropped", u"<td>a</td><tr>b", u"ab" },
        { "what is open at the end is closed", u"<table><tr><td>a", u"<table><tr><td>a</td></tr></table>" },
        { "a \">\" in a quoted value does not end the tag", u"<table title=\"a>b<table\"><td data-x='>'>v</table>",
            u"<table title=\"a>b<table\"><tr><td data-x='>'>v</td></tr></table>" },
        { "tag names in any case, the tags kept as written",
            u"<TABLE Border=1><TD>a</Td><tD>b</TABLE>\n<Table><Tr><Th>c",
            u"<TABLE Border=1><tr><TD>a</Td><tD>b</td></tr></TABLE>\n<Table><Tr><Th>c</th></tr></table>" },
        { "text and other tags outside tables are untouched",
            u"<html><body><p>a < b &amp;&nbsp c <5></p><br/>x</body></html>",
            u"<html><body><p>a < b &amp;&nbsp c <5></p><br/>x</body></html>" },
        { "comments are not looked in", u"<table><tr><td>a<!-- </td><table> --><!--><td>b</td></tr></table>",
            u"<table><tr><td>a<!-- </td><table> --><!--></td><td>b</td></tr></table>" },
        { "style and script text is not looked in",
            u"<STYLE TYPE='text/css'>td > p { }</STYLE><script>w('<table><td>')</scripts></script ><table><td>",
            u"<STYLE TYPE='text/css'>td > p { }</STYLE><script>w('<table><td>')</scripts></script ><table><tr><td>"
            u"</td></tr></table>" },
        { "declarations are not tags", u"<!DOCTYPE html><?xml?><table><td>a",
            u"<!DOCTYPE html><?xml?><table><tr><td>a</td></tr></table>" },
        { "what is open is closed before a tag the text ends in", u"<table><td>a<td class='x",
            u"<table><tr><td>a</td></tr></table><td class='x" },
        { "and before a comment the text ends in", u"<table><td>a<!-- b", u"<table><tr><td>a</td></tr></table><!-- b" },
    };
    // Each failure names its case, so a broken rule can be read off the message.
    for (const auto& c : cases)
        EXPECT_EQ(repairHtmlTables(QString::fromUtf16(c.html)), QString::fromUtf16(c.repaired)) << c.name;
}

QString nested(int depth, QStringView inner)
{
    // Each level adds one table, row and cell. For example, nested(2, u"x") gives
    // "<table><tr><td><table><tr><td>x</td></tr></table></td></tr></table>".
    return QStringLiteral("<table><tr><td>").repeated(depth) + inner.toString()
        + QStringLiteral("</td></tr></table>").repeated(depth);
}

// Qt's HTML layout took minutes on tables nested a thousand deep and overflowed the stack
// at ten thousand.
TEST(HtmlTableRepairTest, TablesNestedBeyondTheLimitAreFlattenedIntoTheirCell)
{
    // At exactly the limit the markup comes back unchanged. One level more, and the output is
    // still maxTableDepth deep, with the innermost content read as "  x".
    EXPECT_EQ(repairHtmlTables(nested(maxTableDepth, u"x")), nested(maxTableDepth, u"x"));
    EXPECT_EQ(repairHtmlTables(nested(maxTableDepth + 1, u"x")), nested(maxTableDepth, u"  x"));
    // A table beside the deepest one, outside a cell, replaces it and is not flattened.
    const QString beside
        = QStringLiteral("<table><tr><td>").repeated(maxTableDepth - 1) + QStringLiteral("<table><tr><table><tr><td>y");
    // The table opened beside the deepest one, outside a cell, keeps its own row and cell, so
    // "<table><tr><td>y</td>" appears exactly once.
    EXPECT_EQ(repairHtmlTables(beside).count(u"<table><tr><td>y</td>"), 1);
    // Depths far past the limit still come out with exactly maxTableDepth opening and closing
    // table tags, and the innermost text is kept.
    for (const int depth : { 1000, 10000 }) {
        const QString repaired = repairHtmlTables(nested(depth, u"deepest"));
        EXPECT_EQ(repaired.count(u"<table>"), maxTableDepth) << depth;
        EXPECT_EQ(repaired.count(u"</table>"), maxTableDepth) << depth;
        EXPECT_TRUE(repaired.contains(u"deepest")) << depth;
    }
}

}  // namespace
}  // namespace vm::frontend::qt
