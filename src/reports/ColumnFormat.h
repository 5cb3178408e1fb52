#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "reports/Recordset.h"
#include "settings/Edition.h"

// The column format list: one record per report column, filled from the host's format
// recordset and shared by every recordset report generator, which also keep their
// running totals in it.
namespace vm::reports {

/// One report column. One-character fields hold exactly one character (a blank when
/// the value was empty); an empty record holds blanks there, empty texts and zeros.
struct ColumnFormat {
    std::u16string fNM;  // data field shown
    std::u16string fHeder;  // heading
    int16_t Sz = 0;  // width in characters
    char16_t Dtyp = u' ';  // "T" text, "D" date, "N" number, "X" hidden
    char16_t Ali = u' ';  // "L" left, else right
    char16_t Lt = u' ';  // "Y": totalled into RunningTotal and the final line
    char16_t AllPageTot = u' ';  // "Y": running total at every page foot
    std::u16string GTot1;  // inner group field ("Count+" removed)
    std::u16string GTot2;  // outer group field ("Count+" removed)
    std::u16string Frmt;  // Format pattern; empty: general
    uint8_t Spc = 0;  // blanks after the column
    char16_t BoldGroup1 = u' ';  // "Y": inner group heading bold
    char16_t BoldGroup2 = u' ';  // "Y": outer group heading bold
    double Group1Total = 0;  // kept by the generators
    double Group2Total = 0;
    std::u16string FontTag;  // "<font face='...'>"
    std::u16string DupPrintYN;  // "Y": blank while the duplicate key repeats
    std::u16string DupPrintField;
    bool Group1Count = false;  // GTot1 held "Count+": count records instead of summing
    bool Group2Count = false;
    double RunningTotal = 0;  // kept by the generators, never reset by them
    double FontSize = 0;  // points; grouped HTML report
    std::u16string CellClass;
    std::u16string GroupHeader;
    std::u16string G_H_FontNm;
    double G_H_FontSize = 0;
    std::u16string GroupClass;

    friend bool operator==(const ColumnFormat&, const ColumnFormat&) = default;
};

/// The list a Class1 object owns. Before the first load there is no list, and every
/// access raises 9 (subscript out of range). A load of n format records holds n + 1
/// records: the last one stays empty.
class ColumnFormatList {
public:
    bool isLoaded() const { return !m_records.empty(); }
    /// The number of format records, n. Raises 9 before the first load.
    int formatCount() const;
    /// The format records 0 .. n - 1 (without the extra empty one). Raises 9 before the
    /// first load.
    std::span<ColumnFormat> columns();
    std::span<const ColumnFormat> columns() const;
    /// Record `index`, 0 .. n (the extra empty record included). Raises 9 outside.
    ColumnFormat& at(int index);
    const ColumnFormat& at(int index) const;

    /// Replaces the list by `formatRecords` + 1 empty records (totals at zero).
    void reset(int formatRecords);

private:
    std::vector<ColumnFormat> m_records;
};

/// Loads the list from the format recordset `Rst`, one record per format record. The
/// current edition also reads fontsize, GroupHeader, G_H_FontNm and G_H_fontsize; the
/// intermediate one does not (the first edition has no such member). A run-time error
/// ends the load with a message box (" <number>" CR LF description, default title)
/// instead of reaching the caller: records read before it stay filled, the record
/// being read and the rest stay empty.
void Set_Repot_Format(ColumnFormatList& list, Recordset& Rst, settings::Edition edition);

}  // namespace vm::reports
