#pragma once

#include "automation/Dispatch.h"
#include "server/Class1.h"

namespace vm::server {

using Class1Table = automation::MemberTable<Class1>;

/// The member table of an edition, built once.
const Class1Table& class1Members(settings::Edition edition);

// The groups of members, each in a file of its own.
void addPropertyMembers(Class1Table& table, settings::Edition edition);
void addSettingsMembers(Class1Table& table, settings::Edition edition);
void addNumberMembers(Class1Table& table, settings::Edition edition);
void addTextMembers(Class1Table& table, settings::Edition edition);
void addFileMembers(Class1Table& table, settings::Edition edition);
void addViewerMembers(Class1Table& table, settings::Edition edition);
void addBrowserMembers(Class1Table& table, settings::Edition edition);
void addPrintMembers(Class1Table& table, settings::Edition edition);
void addReportMembers(Class1Table& table, settings::Edition edition);
void addExportMembers(Class1Table& table, settings::Edition edition);
void addTextReportMembers(Class1Table& table, settings::Edition edition);
void addHtmlReportMembers(Class1Table& table, settings::Edition edition);
void addWorkbookMembers(Class1Table& table, settings::Edition edition);
void addStickerMembers(Class1Table& table, settings::Edition edition);

}  // namespace vm::server
