// A comma-separated file opened as a recordset for a report: split into records, typed,
// and read field by field. The split must survive writing the records out again with
// every field quoted, and the recordset must hold what the split gave.
//
// Input: the file's bytes.

#include <optional>
#include <string>
#include <vector>

#include "automation/AutomationError.h"
#include "automation/Text.h"
#include "fuzz/FuzzSupport.h"
#include "platform/fs/CodePage.h"
#include "reports/CsvRecordset.h"
#include "reports/CsvText.h"

namespace {

using namespace vm;
using reports::CsvRecord;

std::u16string quotedCsv(const std::vector<CsvRecord>& records)
{
    std::u16string text;
    for (const auto& record : records) {
        for (size_t i = 0; i < record.fields.size(); ++i) {
            if (i > 0)
                text += u',';
            text += u'"';
            for (const char16_t c : record.fields[i].text) {
                if (c == u'"')
                    text += u'"';
                text += c;
            }
            text += u'"';
        }
        text += u"\r\n";
    }
    return text;
}

bool sameTexts(const std::vector<CsvRecord>& a, const std::vector<CsvRecord>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t r = 0; r < a.size(); ++r) {
        if (a[r].fields.size() != b[r].fields.size())
            return false;
        for (size_t f = 0; f < a[r].fields.size(); ++f) {
            if (a[r].fields[f].text != b[r].fields[f].text)
                return false;
        }
    }
    return true;
}

// Every record of the split, or nothing when the split refuses the text (5).
std::optional<std::vector<CsvRecord>> split(std::u16string_view text)
{
    try {
        return reports::parseCsv(text);
    } catch (const automation::AutomationError& error) {
        if (error.number() != 5)
            throw;
        return std::nullopt;
    }
}

void readWholeRecordset(reports::Recordset& recordset, const std::vector<CsvRecord>& records)
{
    const size_t fields = records.empty() ? 0 : records.front().fields.size();
    if (static_cast<size_t>(recordset.fieldCount()) != fields)
        fuzz::fail("the recordset has another number of fields than the first record");
    if (records.size() > 1 && static_cast<size_t>(recordset.RecordCount()) != records.size() - 1)
        fuzz::fail("the recordset has another number of records than the file");
    for (int f = 0; f < recordset.fieldCount(); ++f)
        recordset.fieldName(f);
    for (recordset.MoveFirst(); !recordset.isEOF(); recordset.MoveNext()) {
        for (int f = 0; f < recordset.fieldCount(); ++f)
            recordset.value(f);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes = fuzz::bytesOf(data, size);
    // The recordset skips a byte-order mark; read as the code page, it would make a
    // blank first line a record. Either decoding keeps the commas, quotes and line ends.
    std::string_view text = bytes;
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    const auto records = split(platform::fs::systemCodePage().decode(text));
    if (records) {
        const auto again = split(quotedCsv(*records));
        if (!again || !sameTexts(*again, *records))
            fuzz::fail("the records written out quoted split otherwise");
    }

    const auto file = fuzz::writeScratchFile("data.csv", bytes);
    try {
        const auto recordset = reports::openCsvRecordset(automation::fromUtf8(file.string()));
        if (!records)
            fuzz::fail("the recordset opened a file the split refuses");
        readWholeRecordset(*recordset, *records);
    } catch (const automation::AutomationError& error) {
        // Refused: a file that does not split, or a record with another number of fields.
        if (error.number() != 5)
            throw;
        bool uneven = false;
        for (const auto& record : records.value_or(std::vector<CsvRecord> {}))
            uneven = uneven || record.fields.size() != records->front().fields.size();
        if (records && !uneven)
            fuzz::fail("the recordset refused a file that splits evenly");
    }
    return 0;
}
