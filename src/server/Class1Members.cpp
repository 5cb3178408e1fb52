#include "server/Class1Members.h"

namespace vm::server {

namespace {

Class1Table buildTable(settings::Edition edition)
{
    Class1Table table;
    addPropertyMembers(table, edition);
    addSettingsMembers(table, edition);
    addNumberMembers(table, edition);
    addTextMembers(table, edition);
    addFileMembers(table, edition);
    addViewerMembers(table, edition);
    addBrowserMembers(table, edition);
    addPrintMembers(table, edition);
    addReportMembers(table, edition);
    addExportMembers(table, edition);
    addTextReportMembers(table, edition);
    addHtmlReportMembers(table, edition);
    addWorkbookMembers(table, edition);
    addStickerMembers(table, edition);
    return table;
}

}  // namespace

const Class1Table& class1Members(settings::Edition edition)
{
    static const Class1Table current = buildTable(settings::Edition::Current);
    static const Class1Table intermediate = buildTable(settings::Edition::Intermediate);
    static const Class1Table first = buildTable(settings::Edition::First);
    switch (edition) {
    case settings::Edition::Current: return current;
    case settings::Edition::Intermediate: return intermediate;
    case settings::Edition::First: return first;
    }
    return current;
}

}  // namespace vm::server
