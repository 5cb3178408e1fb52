#include "settings/ReportViewKeys.h"

namespace vm::settings {

std::u16string readReportView(platform::store::SettingsStore& store, const ReportViewKey& key)
{
    return store.read(ReportViewSection, key.readName, key.defaultValue);
}

void writeReportView(platform::store::SettingsStore& store, const ReportViewKey& key, std::u16string_view value)
{
    store.write(ReportViewSection, key.writeName, value);
}

}  // namespace vm::settings
