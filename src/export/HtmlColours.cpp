/*
 * Builds the HTML colours from the edition's stored report-view settings. The background keeps its
 * default white; the other three colours come from the store.
 */
#include "export/HtmlColours.h"

#include "automation/Conversions.h"
#include "settings/ReportViewKeys.h"
#include "settings/ViewerSettings.h"

namespace vm::exporters {

HtmlColours storedHtmlColours(settings::Edition edition)
{
    const auto store = settings::makeViewerSettingsStore(edition);
    const auto colour = [&](const settings::ReportViewKey& key) {
        // Passing the value through a Variant lets CLng convert the stored text; a value that is
        // not a number raises.
        return automation::CLng(automation::Variant(settings::readReportView(*store, key)));
    };
    HtmlColours colours;
    colours.doubleWidth = colour(settings::reportview::BBold);
    colours.bold = colour(settings::reportview::Bold);
    colours.condensed = colour(settings::reportview::cond);
    return colours;
}

}  // namespace vm::exporters
