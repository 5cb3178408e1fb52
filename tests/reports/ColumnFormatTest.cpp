/*
 * Tests Set_Repot_Format, which reads a format recordset into a ColumnFormatList, one ColumnFormat
 * per record, applying per-key rules for Null, letter case, number conversion and edition. Cases
 * build a record from baseRecord with changes, turn it into an in-memory recordset, load it, and
 * compare the result with baseFormat adjusted the same way. Errors are not thrown but shown
 * through the headless UI as a message box, so the fixture empties that UI first and each test
 * reads what was shown. ColumnFormatList keeps one spare empty slot after the loaded records.
 */
#include "reports/ColumnFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>

#include "automation/Text.h"
#include "platform/ui/HeadlessUi.h"
#include "reports/MemoryRecordset.h"
#include "util/ErrorMatchers.h"

namespace vm::reports {

// Lets gtest print a ColumnFormat field by field when an equality check fails; gtest finds it by
// argument lookup because it shares ColumnFormat's namespace. One-character fields print as UTF-8
// text, and Spc is widened so it prints as a number.
void PrintTo(const ColumnFormat& f, std::ostream* out)
{
    using automation::toUtf8;
    auto c = [](char16_t ch) { return toUtf8(std::u16string(1, ch)); };
    *out << "{fNM=" << toUtf8(f.fNM) << " fHeder=" << toUtf8(f.fHeder) << " Sz=" << f.Sz << " Dtyp=" << c(f.Dtyp)
         << " Ali=" << c(f.Ali) << " Lt=" << c(f.Lt) << " AllPageTot=" << c(f.AllPageTot)
         << " GTot1=" << toUtf8(f.GTot1) << " GTot2=" << toUtf8(f.GTot2) << " Frmt=" << toUtf8(f.Frmt)
         << " Spc=" << int { f.Spc } << " BoldGroup1=" << c(f.BoldGroup1) << " BoldGroup2=" << c(f.BoldGroup2)
         << " FontTag=" << toUtf8(f.FontTag) << " DupPrintYN=" << toUtf8(f.DupPrintYN)
         << " DupPrintField=" << toUtf8(f.DupPrintField) << " Group1Count=" << f.Group1Count
         << " Group2Count=" << f.Group2Count << " FontSize=" << f.FontSize << " CellClass=" << toUtf8(f.CellClass)
         << " GroupHeader=" << toUtf8(f.GroupHeader) << " G_H_FontNm=" << toUtf8(f.G_H_FontNm)
         << " G_H_FontSize=" << f.G_H_FontSize << " totals=" << f.Group1Total << "/" << f.Group2Total << "/"
         << f.RunningTotal << "}";
}

namespace {

using automation::Variant;
using settings::Edition;

using Record = std::vector<std::pair<std::u16string, Variant>>;

// A format record with every key that all editions read.
Record baseRecord()
{
    // Paired with baseFormat: loading this record alone must give exactly that format.
    return {
        { u"fNM", u"Amount" },
        { u"fHeder", u"Amount" },
        { u"Sz", int32_t { 10 } },
        { u"Dtyp", u"N" },
        { u"Ali", u"R" },
        { u"Lt", u"Y" },
        { u"AllPageTot", u"Y" },
        { u"GTot1", u"Dept" },
        { u"GTot2", u"" },
        { u"Frmt", u"0.00" },
        { u"Spc", int32_t { 2 } },
        { u"BoldGroup1", u"Y" },
        { u"BoldGroup2", u"N" },
        { u"FontNm", u"Verdana" },
    };
}

// Absent keys give the defaults seen here: DupPrintYN 'N', and an empty DupPrintField, CellClass,
// group headings and totals. FontNm becomes a font tag rather than staying a plain name.
ColumnFormat baseFormat()
{
    ColumnFormat f;
    f.fNM = u"Amount";
    f.fHeder = u"Amount";
    f.Sz = 10;
    f.Dtyp = u'N';
    f.Ali = u'R';
    f.Lt = u'Y';
    f.AllPageTot = u'Y';
    f.GTot1 = u"Dept";
    f.Frmt = u"0.00";
    f.Spc = 2;
    f.BoldGroup1 = u'Y';
    f.BoldGroup2 = u'N';
    f.FontTag = u"<font face='Verdana'>";
    f.DupPrintYN = u"N";
    return f;
}

// Sets a key (adding its column when new) or, with `remove`, drops the column.
Record changed(Record record, const Record& changes, const std::vector<std::u16string>& removed = {})
{
    // Names are matched exactly, so a key differing only in letter case is added as a new column.
    for (const auto& [name, value] : changes) {
        auto found = std::find_if(record.begin(), record.end(), [&](const auto& p) { return p.first == name; });
        if (found != record.end())
            found->second = value;
        else
            record.emplace_back(name, value);
    }
    // Removal runs after the changes, so a case can add a differently cased column and drop the
    // original.
    std::erase_if(
        record, [&](const auto& p) { return std::find(removed.begin(), removed.end(), p.first) != removed.end(); });
    return record;
}

// A format recordset: the columns of the first record, one row per record.
std::shared_ptr<Recordset> formatRecordset(const std::vector<Record>& records)
{
    // Needs at least one record, and every record must list the same columns in the same order,
    // since only the first record's names are used.
    std::vector<std::u16string> fields;
    for (const auto& [name, value] : records.front())
        fields.push_back(name);
    std::vector<std::vector<Variant>> rows;
    for (const auto& record : records) {
        std::vector<Variant> row;
        for (const auto& [name, value] : record)
            row.push_back(value);
        rows.push_back(row);
    }
    return makeMemoryRecordset(fields, rows);
}

std::vector<std::u16string> messagesShown()
{
    std::vector<std::u16string> prompts;
    for (const auto& item : platform::ui::headlessUi().takeShown())
        prompts.push_back(item.prompt);
    return prompts;
}

class SetRepotFormat : public ::testing::Test {
protected:
    // Drains messages left by earlier tests, so messagesShown and takeShown see only this test's
    // messages.
    void SetUp() override { platform::ui::headlessUi().takeShown(); }
};

TEST_F(SetRepotFormat, ReadsEachKeyWithItsNullRule)
{
    // Each case edits the base record, picks the edition and adjusts the expected format; fields a
    // case does not touch keep baseFormat's value.
    const struct {
        const char* what;
        Record changes;
        std::vector<std::u16string> removed;
        Edition edition;
        std::function<void(ColumnFormat&)> expect;
    } cases[] = {
        { "all editions' keys", {}, {}, Edition::Current, [](ColumnFormat&) {} },
        { "the same in the intermediate edition", {}, {}, Edition::Intermediate, [](ColumnFormat&) {} },
        { "Count+ counts the inner group", { { u"GTot1", u"count+Qty" } }, {}, Edition::Current,
            [](ColumnFormat& f) {
                // A 'Count+' marker in either letter case is removed from the group name and sets
                // the matching count flag.
                f.GTot1 = u"Qty";
                f.Group1Count = true;
            } },
        { "Count+ counts the outer group", { { u"GTot2", u"Region COUNT+" } }, {}, Edition::Current,
            [](ColumnFormat& f) {
                // The marker may sit anywhere in the name, and the text around it, here a trailing
                // space, is kept as it stands.
                f.GTot2 = u"Region ";
                f.Group2Count = true;
            } },
        { "every Count+ goes", { { u"GTot1", u"Count+Count+Qty" } }, {}, Edition::Current,
            [](ColumnFormat& f) {
                // Every occurrence is removed, not only the first.
                f.GTot1 = u"Qty";
                f.Group1Count = true;
            } },
        { "a removal does not join a new marker", { { u"GTot1", u"CounCount+t+Qty" } }, {}, Edition::Current,
            [](ColumnFormat& f) {
                // Removing the inner marker joins 'Coun' and 't+' into a new 'Count+', which stays
                // because the text is scanned once, not until no marker is left.
                f.GTot1 = u"Count+Qty";
                f.Group1Count = true;
            } },
        { "Count without + is no marker", { { u"GTot1", u"CountQty" } }, {}, Edition::Current,
            [](ColumnFormat& f) { f.GTot1 = u"CountQty"; } },
        { "group Null", { { u"GTot1", Variant::null() }, { u"GTot2", Variant::null() } }, {}, Edition::Current,
            [](ColumnFormat& f) { f.GTot1 = u""; } },
        { "Frmt Null", { { u"Frmt", Variant::null() } }, {}, Edition::Current, [](ColumnFormat& f) { f.Frmt = u""; } },
        { "AllPageTot Null", { { u"AllPageTot", Variant::null() } }, {}, Edition::Current,
            [](ColumnFormat& f) { f.AllPageTot = u'N'; } },
        { "AllPageTot empty", { { u"AllPageTot", u"" } }, {}, Edition::Current,
            [](ColumnFormat& f) { f.AllPageTot = u' '; } },
        { "one character cut",
            { { u"AllPageTot", u"Yes" }, { u"Dtyp", u"Text" }, { u"Ali", u"Left" }, { u"Lt", u"No" } }, {},
            Edition::Current,
            [](ColumnFormat& f) {
                // Each one-character field keeps only the first character of longer text.
                f.AllPageTot = u'Y';
                f.Dtyp = u'T';
                f.Ali = u'L';
                f.Lt = u'N';
            } },
        { "bold Null", { { u"BoldGroup1", Variant::null() }, { u"BoldGroup2", Variant::null() } }, {}, Edition::Current,
            [](ColumnFormat& f) {
                // Bold flags read as Null become a space. AllPageTot differs: it becomes 'N' on
                // Null and a space only when empty.
                f.BoldGroup1 = u' ';
                f.BoldGroup2 = u' ';
            } },
        { "FontNm Null", { { u"FontNm", Variant::null() } }, {}, Edition::Current,
            [](ColumnFormat& f) { f.FontTag = u"<font face='Arial Narrow'>"; } },
        { "numbers as text and text as numbers", { { u"Sz", u"12" }, { u"Spc", 0.0 }, { u"fHeder", int32_t { 2024 } } },
            {}, Edition::Current,
            [](ColumnFormat& f) {
                // Values convert across types: text '12' becomes a width, 0.0 a spacing, and a
                // number becomes header text.
                f.Sz = 12;
                f.Spc = 0;
                f.fHeder = u"2024";
            } },
        { "widths round half to even", { { u"Sz", 10.5 }, { u"Spc", 2.5 } }, {}, Edition::Current,
            [](ColumnFormat& f) {
                // Half values round to the even neighbour: 10.5 gives 10 and 2.5 gives 2.
                f.Sz = 10;
                f.Spc = 2;
            } },
        { "fontsize 0", { { u"fontsize", int32_t { 0 } } }, {}, Edition::Current,
            [](ColumnFormat& f) { f.CellClass = u"<Q>"; } },
        { "fontsize Null", { { u"FontSize", Variant::null() } }, {}, Edition::Current,
            [](ColumnFormat& f) { f.CellClass = u"<Q>"; } },
        { "fontsize set", { { u"FONTSIZE", 10.5 } }, {}, Edition::Current, [](ColumnFormat& f) { f.FontSize = 10.5; } },
        { "group heading keys",
            { { u"GroupHeader", u"Dept" }, { u"G_H_FontNm", u"Tahoma" }, { u"G_H_fontsize", int32_t { 14 } } }, {},
            Edition::Current,
            [](ColumnFormat& f) {
                // These keys are found whatever their letter case, as are fontsize and the
                // duplicate keys. A fontsize of 0 or Null sets CellClass to '<Q>' instead of
                // setting a size.
                f.GroupHeader = u"Dept";
                f.G_H_FontNm = u"Tahoma";
                f.G_H_FontSize = 14;
            } },
        { "group heading keys Null",
            { { u"groupheader", Variant::null() }, { u"g_h_fontnm", Variant::null() },
                { u"G_H_FONTSIZE", Variant::null() } },
            {}, Edition::Current,
            [](ColumnFormat& f) {
                // Null group heading text and font name become '0', while a Null heading size
                // leaves its default.
                f.GroupHeader = u"0";
                f.G_H_FontNm = u"0";
            } },
        { "intermediate edition skips the grouped report's keys",
            { { u"fontsize", int32_t { 0 } }, { u"GroupHeader", Variant::null() }, { u"G_H_FontNm", u"Tahoma" },
                { u"G_H_fontsize", u"not read" } },
            {}, Edition::Intermediate, [](ColumnFormat&) {} },
        { "duplicate keys", { { u"DupPrintYN", u"Y" }, { u"DupPrintField", u"BillNo" } }, {}, Edition::Intermediate,
            [](ColumnFormat& f) {
                // The duplicate keys are read in the intermediate edition too; Null for them gives
                // the defaults, 'N' and empty.
                f.DupPrintYN = u"Y";
                f.DupPrintField = u"BillNo";
            } },
        { "duplicate keys Null", { { u"dupprintyn", Variant::null() }, { u"DUPPRINTFIELD", Variant::null() } }, {},
            Edition::Current, [](ColumnFormat&) {} },
        { "mandatory keys in any letter case",
            { { u"FNM", u"Qty" }, { u"fheder", u"Quantity" }, { u"SZ", int32_t { 6 } }, { u"dtyp", u"T" } },
            { u"fNM", u"fHeder", u"Sz", u"Dtyp" }, Edition::Current,
            [](ColumnFormat& f) {
                // The four keys added under other letter cases replace the removed originals and
                // are still found, so lookup ignores case even for mandatory keys.
                f.fNM = u"Qty";
                f.fHeder = u"Quantity";
                f.Sz = 6;
                f.Dtyp = u'T';
            } },
    };
    // Every case loads one record, so the count is 1 and slot 1 is the spare empty format. Any
    // message shown fails the case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto rst = formatRecordset({ changed(baseRecord(), c.changes, c.removed) });
        ColumnFormatList list;
        Set_Repot_Format(list, *rst, c.edition);
        ColumnFormat expected = baseFormat();
        c.expect(expected);
        ASSERT_EQ(list.formatCount(), 1);
        EXPECT_EQ(list.at(0), expected);
        EXPECT_EQ(list.at(1), ColumnFormat {});
        EXPECT_EQ(messagesShown(), std::vector<std::u16string> {});
    }
}

TEST_F(SetRepotFormat, LoadsOneRecordPerFormatRecordAndAnEmptyOneAfter)
{
    // Differing fNM, Dtyp and DupPrintField values show that each record fills its own slot in
    // order; a Null DupPrintField reads as empty.
    auto rst = formatRecordset({
        changed(baseRecord(), { { u"fNM", u"Name" }, { u"Dtyp", u"T" }, { u"DupPrintField", u"Name" } }),
        changed(baseRecord(), { { u"fNM", u"Qty" }, { u"DupPrintField", u"ignored" } }),
        changed(baseRecord(), { { u"fNM", u"Day" }, { u"Dtyp", u"D" }, { u"DupPrintField", Variant::null() } }),
    });
    // Leaving the cursor on the last record checks that loading moves to the first record itself.
    rst->MoveLast();  // where the host left it
    ColumnFormatList list;
    Set_Repot_Format(list, *rst, Edition::Current);
    ASSERT_EQ(list.formatCount(), 3);
    ASSERT_EQ(list.columns().size(), 3u);
    const std::u16string names[] = { u"Name", u"Qty", u"Day" };
    const char16_t types[] = { u'T', u'N', u'D' };
    const std::u16string dupFields[] = { u"Name", u"ignored", u"" };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list.columns()[i].fNM, names[i]);
        EXPECT_EQ(list.columns()[i].Dtyp, types[i]);
        EXPECT_EQ(list.columns()[i].DupPrintField, dupFields[i]);
    }
    // Valid indices run from 0 to formatCount: the slot after the last format is empty, and
    // anything outside that range raises error 9.
    EXPECT_EQ(list.at(3), ColumnFormat {});
    EXPECT_AUTOMATION_ERROR(list.at(4), 9);
    EXPECT_AUTOMATION_ERROR(list.at(-1), 9);
}

TEST_F(SetRepotFormat, AnEmptyFormatRecordsetGivesOneEmptyRecord)
{
    // With no rows, the list counts as loaded with no formats but still has its spare empty slot.
    auto rst = makeMemoryRecordset({ u"fNM", u"fHeder" }, {});
    ColumnFormatList list;
    Set_Repot_Format(list, *rst, Edition::Current);
    EXPECT_TRUE(list.isLoaded());
    EXPECT_EQ(list.formatCount(), 0);
    EXPECT_TRUE(list.columns().empty());
    EXPECT_EQ(list.at(0), ColumnFormat {});
    EXPECT_EQ(messagesShown(), std::vector<std::u16string> {});
}

TEST_F(SetRepotFormat, ReloadingReplacesTheListAndZeroesItsTotals)
{
    ColumnFormatList list;
    auto first = formatRecordset({ baseRecord(), baseRecord() });
    Set_Repot_Format(list, *first, Edition::Current);
    // Totals changed on the first list must not survive a reload: the result is a fresh base
    // format with every total at zero and formatCount back to 1.
    list.at(0).RunningTotal = 125.5;
    list.at(0).Group1Total = 3;
    list.at(1).Group2Total = 4;
    auto second = formatRecordset({ baseRecord() });
    Set_Repot_Format(list, *second, Edition::Current);
    ASSERT_EQ(list.formatCount(), 1);
    EXPECT_EQ(list.at(0), baseFormat());
}

TEST(ColumnFormatList, HasNoListBeforeTheFirstLoad)
{
    const ColumnFormatList list;
    EXPECT_FALSE(list.isLoaded());
    // Until a load, every accessor raises error 9 rather than returning an empty list.
    EXPECT_AUTOMATION_ERROR(list.formatCount(), 9);
    EXPECT_AUTOMATION_ERROR(list.columns(), 9);
    EXPECT_AUTOMATION_ERROR(list.at(0), 9);
}

TEST_F(SetRepotFormat, ShowsAnErrorAndKeepsTheRecordsReadBeforeIt)
{
    // Error text as shown: a leading space, the number, CR LF, then the description.
    const std::u16string itemNotFound
        = u" 3265\r\nItem cannot be found in the collection corresponding to the requested name or ordinal.";
    // The faulty record sits between two good ones built from its own columns. An earlier
    // one-record load checks that a failed load still replaces the list.
    const struct {
        const char* what;
        Record faulty;  // the second of three records
        Edition edition;
        int recordsKept;
        std::u16string message;
    } cases[] = {
        { "missing mandatory column", changed(baseRecord(), {}, { u"Spc" }), Edition::Current, 0, itemNotFound },
        { "missing FontNm column", changed(baseRecord(), {}, { u"FontNm" }), Edition::Intermediate, 0, itemNotFound },
        { "fNM Null", changed(baseRecord(), { { u"fNM", Variant::null() } }), Edition::Current, 1,
            u" 94\r\nInvalid use of Null" },
        { "Dtyp Null", changed(baseRecord(), { { u"Dtyp", Variant::null() } }), Edition::Current, 1,
            u" 94\r\nInvalid use of Null" },
        { "Lt Null", changed(baseRecord(), { { u"Lt", Variant::null() } }), Edition::Current, 1,
            u" 94\r\nInvalid use of Null" },
        { "Sz Null", changed(baseRecord(), { { u"Sz", Variant::null() } }), Edition::Current, 1,
            u" 94\r\nInvalid use of Null" },
        { "Sz too wide", changed(baseRecord(), { { u"Sz", int32_t { 40000 } } }), Edition::Current, 1,
            u" 6\r\nOverflow" },
        { "Sz not a number", changed(baseRecord(), { { u"Sz", u"wide" } }), Edition::Current, 1,
            u" 13\r\nType mismatch" },
        { "Spc negative", changed(baseRecord(), { { u"Spc", int32_t { -1 } } }), Edition::Current, 1,
            u" 6\r\nOverflow" },
        { "fontsize not a number", changed(baseRecord(), { { u"fontsize", u"big" } }), Edition::Current, 1,
            u" 13\r\nType mismatch" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The faulty record's columns serve all three; only its values differ.
        Record good = c.faulty;
        for (auto& [name, value] : good) {
            for (const auto& [baseName, baseValue] : baseRecord()) {
                if (baseName == name)
                    value = baseValue;
            }
            if (name == u"fontsize")
                value = int32_t { 8 };
        }
        auto rst = formatRecordset({ good, c.faulty, good });
        ColumnFormatList list;
        auto earlier = formatRecordset({ baseRecord() });
        Set_Repot_Format(list, *earlier, Edition::Current);
        ASSERT_EQ(list.formatCount(), 1);

        Set_Repot_Format(list, *rst, c.edition);
        // The list is sized from the recordset's record count, so formatCount is 3 even when
        // reading stops early.
        ASSERT_EQ(list.formatCount(), 3);
        // Records read before the fault stay, while the faulty one, those after it and the spare
        // slot are empty. A missing column fails on the first record, so no record is kept in that
        // case.
        for (int i = 0; i < 4; ++i) {
            if (i < c.recordsKept)
                EXPECT_NE(list.at(i), ColumnFormat {}) << "record " << i;
            else
                EXPECT_EQ(list.at(i), ColumnFormat {}) << "record " << i;
        }
        const auto shown = platform::ui::headlessUi().takeShown();
        ASSERT_EQ(shown.size(), 1u);
        // Exactly one plain message box, with no extra buttons and the edition's project name as
        // its title.
        EXPECT_EQ(shown[0].kind, platform::ui::ShownItem::Kind::MessageBox);
        EXPECT_EQ(shown[0].prompt, c.message);
        EXPECT_EQ(shown[0].buttons, 0);
        EXPECT_EQ(shown[0].title, settings::projectName(c.edition));
    }
}

TEST_F(SetRepotFormat, TheIntermediateEditionIgnoresAFaultInAKeyItDoesNotRead)
{
    // These bad size values would fail the current edition, but the intermediate edition never
    // reads these keys.
    auto rst = formatRecordset({ changed(baseRecord(), { { u"fontsize", u"big" }, { u"G_H_fontsize", u"huge" } }) });
    ColumnFormatList list;
    Set_Repot_Format(list, *rst, Edition::Intermediate);
    EXPECT_EQ(messagesShown(), std::vector<std::u16string> {});
    EXPECT_EQ(list.at(0), baseFormat());
}

// A recordset that counts two records fewer than it yields.
class ShortCountRecordset : public Recordset {
public:
    explicit ShortCountRecordset(std::shared_ptr<Recordset> inner)
        : m_inner(std::move(inner))
    { }
    void MoveFirst() override { m_inner->MoveFirst(); }
    void MoveNext() override { m_inner->MoveNext(); }
    void MoveLast() override { m_inner->MoveLast(); }
    // Reports two fewer records than the wrapped recordset holds, so the list is sized too small
    // while MoveNext still reaches every record.
    int32_t RecordCount() override { return m_inner->RecordCount() - 2; }
    bool isEOF() const override { return m_inner->isEOF(); }
    int fieldCount() const override { return m_inner->fieldCount(); }

private:
    // Field names and values are forwarded from the wrapped recordset's public accessors.
    std::u16string nameAt(int index) const override { return m_inner->fieldName(index); }
    Variant valueAt(int index) const override { return m_inner->value(index); }

    std::shared_ptr<Recordset> m_inner;
};

TEST_F(SetRepotFormat, ARecordBeyondTheCountIsSubscriptOutOfRange)
{
    ShortCountRecordset rst(formatRecordset({ baseRecord(), baseRecord(), baseRecord() }));
    ColumnFormatList list;
    Set_Repot_Format(list, rst, Edition::Current);
    // Three records against a count of one: the first fills slot 0 and the second lands in the
    // spare slot. The third raises error 9, which is shown and ends the load.
    ASSERT_EQ(list.formatCount(), 1);
    EXPECT_EQ(list.at(0), baseFormat());
    EXPECT_EQ(list.at(1), baseFormat()) << "the extra record takes the second format record";
    EXPECT_EQ(messagesShown(), std::vector<std::u16string> { u" 9\r\nSubscript out of range" });
}

}  // namespace
}  // namespace vm::reports
