#include "automation/AutomationError.h"
#include "platform/spool/Backend.h"
#include "print/PrintFile.h"
#include "server/Class1Members.h"
#include "settings/ViewerSettings.h"
#include "state/ModuleState.h"
#include "viewer/FrmReport.h"

namespace vm::server {

using namespace automation;
using settings::Edition;

namespace {

// Prints the file at once, without a window. PrintFile reports its own failures.
void printDirectly(Class1& self, CallArgs& a)
{
    auto& state = state::moduleState();
    uint8_t tear = a[11].byte() == 1 ? 1 : 0;
    a.set(11, tear);
    if (state.TargetPrinter.empty()) {
        if (const auto printer = platform::spool::backend().catalogue().defaultPrinter())
            state.TargetPrinter = printer->deviceName;
    }
    const auto store = settings::makeViewerSettingsStore(self.edition());
    int16_t counter = 0;
    uint8_t tearIn = 0;
    uint8_t tearOut = 0;
    print::PrintFile(a[0].string(), state.TargetPrinter, u"", counter, /*reserved=*/6, state.PaperHeight,
        /*draft=*/true, state.Cond17, state.Cond12, /*copies=*/1, /*minusOneLine=*/0, tear, tearIn, tearOut,
        print::PrintContext { self.edition(), store.get() });
}

// Opens a new report window on the file; the call returns once the window is shown.
// When the window fails to load, it is not shown and the error reaches the host.
void previewReport(Class1& self, CallArgs& a)
{
    auto& state = state::moduleState();
    state.PaperHeight = self.Pagelenth;
    state.TargetPrinter = self.PrinterName;
    state.Cond17 = a[9].byte();
    state.Cond12 = a[10].byte();
    if (a[8].byte() == 1) {
        printDirectly(self, a);
        return;
    }
    state.Features = { a[1].byte(), a[2].byte(), a[3].byte(), a[4].byte(), a[5].byte(), a[6].byte(), a[7].byte() };
    state.ReportPath = a[0].string();
    const bool wasOpen = state.WindowOpen;
    auto window = viewer::FrmReport::create(self.edition(), viewer::requestWithHostOptions(state.ReportPath));
    try {
        window->show();
    } catch (...) {
        state.WindowOpen = wasOpen;
        throw;
    }
}

}  // namespace

void addViewerMembers(Class1Table& table, Edition)
{
    table.add({ u"PreviewReport", MemberKind::Method,
        { byRef(u"Path1", ParamType::String), byRef(u"RCont", ParamType::Byte), byRef(u"REdit", ParamType::Byte),
            byRef(u"RSearch", ParamType::Byte), byRef(u"RImport", ParamType::Byte), byRef(u"RExport", ParamType::Byte),
            byRef(u"RColor", ParamType::Byte), byRef(u"RPrint", ParamType::Byte),
            optional(byRef(u"DirectPrint", ParamType::Byte)), optional(byRef(u"cc17", ParamType::Byte)),
            optional(byRef(u"cc12", ParamType::Byte)), optional(byRef(u"Tear", ParamType::Byte)) },
        std::nullopt, [](Class1& self, CallArgs& a) {
            previewReport(self, a);
            return Variant();
        } });
    table.add({ u"RtWindows1", MemberKind::Method, {}, ParamType::Boolean,
        [](Class1&, CallArgs&) { return Variant(state::moduleState().WindowOpen); } });
}

}  // namespace vm::server
