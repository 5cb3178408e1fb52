#pragma once

#include <string>
#include <string_view>
#include <vector>

// Comma-separated text as RFC 4180 writes it.
namespace vm::reports {

struct CsvField {
    std::u16string text;
    bool quoted = false;  // written between double quotes
};

struct CsvRecord {
    int line = 0;  // 1-based line on which the record starts
    std::vector<CsvField> fields;
};

/// Splits `text` into records. Records end at CR LF or LF (or a CR that ends the text); a quoted field may hold
/// commas, line breaks and doubled quotes (""). Blank lines are skipped. A quote
/// that is not closed, or text after a closing quote, raises 5 naming the line.
std::vector<CsvRecord> parseCsv(std::u16string_view text);

}  // namespace vm::reports
