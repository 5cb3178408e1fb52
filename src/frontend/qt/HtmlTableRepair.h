#pragma once

#include <QString>
#include <QStringView>

namespace vm::frontend::qt {

/// The HTML with its tables structured as a web browser's parser structures them, for
/// Qt's HTML reader, which does not: it nests a table that starts while another has no
/// open cell inside that one (the report generators' title tables are never closed, so
/// their groups came out side by side instead of one below the other), and it leaves a
/// cell without a row as it stands. Only table, tr, td and th tags are looked at (names
/// in any case): a table started outside an open cell closes the open table first, a
/// cell directly in a table gets a "<tr>", a cell or row closes the open cell or row of
/// its table, an end tag closes what is open up to its element, an end tag or a cell or
/// row tag that has no table to belong to is dropped, and whatever is open at the end is
/// closed. Everything else, the kept tags' attributes too, is copied as it stands;
/// comments and the text of script, style, title and textarea elements are not looked in.
///
/// Tables nest at most maxTableDepth deep: Qt lays a cell's content out about twice for
/// each table around it, so deeper nesting takes minutes and, some thousands deep,
/// overflows the stack. A table deeper down is flattened into the cell that holds it as
/// text: its table, row and cell tags are dropped, each row or cell start leaving a blank.
inline constexpr int maxTableDepth = 8;
QString repairHtmlTables(QStringView html);

}  // namespace vm::frontend::qt
