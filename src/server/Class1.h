#pragma once

#include <memory>

#include "automation/Dispatch.h"
#include "automation/Object.h"
#include "reports/ColumnFormat.h"
#include "settings/Edition.h"
#include "util/ControlCodes.h"

namespace vm::server {

/// The component's one creatable class, in one of the three editions. Hosts call it
/// late-bound through invoke(); the edition's member table decides what it offers.
class Class1 : public automation::Object {
public:
    /// Creates the object as the platform does: fills the control-code set, creates the
    /// settings folder "C:\Temp1" when missing (not in the first edition; a failure
    /// raises the file-system error) and sets `Verson`.
    explicit Class1(settings::Edition edition);

    std::u16string className() const override { return u"Class1"; }
    automation::Variant invoke(
        std::u16string_view member, automation::InvokeKind kind, std::vector<automation::Variant>& args) override;

    settings::Edition edition() const { return m_edition; }
    const util::DOSEFONTcHR& controlCodes() const { return m_codes; }

    /// `scr1`: the file-system object, created on first use; a host may replace it.
    const std::shared_ptr<automation::Object>& scr1();
    void setScr1(std::shared_ptr<automation::Object> fso) { m_scr1 = std::move(fso); }
    /// The file-system object the helpers work through: `scr1` in the current edition,
    /// a fresh object at each call in the older ones.
    std::shared_ptr<automation::Object> fileSystem();

    /// The column format list that Set_Repot_Format loads and the generators read.
    reports::ColumnFormatList& columnFormats() { return m_columnFormats; }

    uint8_t Pagelenth = 0;
    std::u16string PrinterName;
    uint8_t opendReport = 0;
    int16_t Verson = 0;

private:
    settings::Edition m_edition;
    util::DOSEFONTcHR m_codes;
    std::shared_ptr<automation::Object> m_scr1;
    reports::ColumnFormatList m_columnFormats;
};

}  // namespace vm::server
