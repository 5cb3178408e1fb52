#include "browser/BrowserTexts.h"
#include "browser/FrmBrowser.h"
#include "server/Class1Members.h"
#include "state/ModuleState.h"
#include "util/FileHelpers.h"

namespace vm::server {

using namespace automation;
using settings::Edition;

namespace {

// Opens the HTML preview window on the file; a window already open is only shown
// again and keeps its page. A page whose printing is forbidden loses its context menu
// first; a missing file then fails the call before anything is shown.
void previewReportWindows(Class1& self, CallArgs& a)
{
    const std::u16string path = a[0].string();
    state::moduleState().BrowserPath = path;
    if (self.edition() == Edition::First) {
        browser::FrmBrowser::present(self.edition(), u"", 1);
        return;
    }
    const uint8_t print = a[2].byte();
    if (print == 0)
        util::Appendtxt(*self.fileSystem(), path, browser::texts::NoContextMenu);
    browser::FrmBrowser::present(self.edition(), a[1].string(), print);
}

}  // namespace

void addBrowserMembers(Class1Table& table, Edition edition)
{
    std::vector<Param> params { byRef(u"Path1", ParamType::String) };
    if (edition != Edition::First) {
        params.push_back(optional(byRef(u"PL1", ParamType::String)));
        params.push_back(optional(byRef(u"RPrint", ParamType::Byte), uint8_t { 1 }));
    }
    table.add(
        { u"PreviewReportWindows", MemberKind::Method, std::move(params), std::nullopt, [](Class1& self, CallArgs& a) {
             previewReportWindows(self, a);
             return Variant();
         } });
}

}  // namespace vm::server
