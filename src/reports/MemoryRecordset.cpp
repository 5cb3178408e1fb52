/*
 * Builds a recordset over rows held in memory. The factory checks each row's width once, so reads
 * can index any row and field directly. The base class checks ordinals and EOF before calling
 * nameAt or valueAt.
 */
#include "reports/MemoryRecordset.h"

#include <string>

#include "automation/AutomationError.h"
#include "automation/Text.h"

namespace vm::reports {

using automation::Variant;

namespace {

class MemoryRecordset : public Recordset {
public:
    MemoryRecordset(std::vector<std::u16string> fields, std::vector<std::vector<Variant>> rows)
        : m_fields(std::move(fields))
        , m_rows(std::move(rows))
    { }

    void MoveFirst() override { m_position = 0; }
    // MoveNext at EOF raises 3021, so the position never grows past the row count.
    void MoveNext() override
    {
        if (isEOF())
            raiseNoCurrentRecord();
        ++m_position;
    }
    // On an empty table this sets 0, which equals the row count, so EOF stays true as the
    // interface asks.
    void MoveLast() override { m_position = m_rows.empty() ? 0 : m_rows.size() - 1; }
    int32_t RecordCount() override { return static_cast<int32_t>(m_rows.size()); }
    bool isEOF() const override { return m_position >= m_rows.size(); }
    int fieldCount() const override { return static_cast<int>(m_fields.size()); }

private:
    std::u16string nameAt(int index) const override { return m_fields[index]; }
    Variant valueAt(int index) const override { return m_rows[m_position][index]; }

    std::vector<std::u16string> m_fields;
    std::vector<std::vector<Variant>> m_rows;
    size_t m_position = 0;
};

}  // namespace

std::shared_ptr<Recordset> makeMemoryRecordset(
    std::vector<std::u16string> fields, std::vector<std::vector<Variant>> rows)
{
    // Rows in the message count from 1. A second row with 2 values for 3 fields gives "Row 2 has 2
    // values for 3 fields".
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].size() != fields.size()) {
            throw automation::AutomationError(automation::err::InvalidProcedureCall,
                u"Row " + automation::ascii(std::to_string(i + 1)) + u" has "
                    + automation::ascii(std::to_string(rows[i].size())) + u" values for "
                    + automation::ascii(std::to_string(fields.size())) + u" fields");
        }
    }
    return std::make_shared<MemoryRecordset>(std::move(fields), std::move(rows));
}

}  // namespace vm::reports
