/*
 * Runs one read-only SQL query over a SQLite file and presents the result as a Recordset. The
 * recordset prepares the statement once and steps it as the caller moves. It copies each row into
 * m_current, because column values last only until the next step. MoveFirst rewinds by resetting
 * the statement. RecordCount counts with a second statement, so the current position is kept.
 */
#include "reports/SqliteRecordset.h"

#include <sqlite3.h>

#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "automation/AutomationError.h"
#include "automation/Text.h"
#include "platform/fs/Files.h"
#include "platform/fs/Paths.h"
#include "reports/DateText.h"

namespace vm::reports {

using automation::Variant;

namespace {

// 5 rather than a provider error number: hosts see "invalid argument" with SQLite's
// own explanation.
[[noreturn]] void raiseSqlite(std::string_view message)
{
    throw automation::AutomationError(automation::err::InvalidProcedureCall, automation::fromUtf8(message));
}

[[noreturn]] void raiseSqlite(sqlite3* db)
{
    raiseSqlite(sqlite3_errmsg(db));
}

struct DatabaseCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

Statement prepare(sqlite3* db, const std::string& sql)
{
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    // The length includes the terminating zero, as SQLite allows for zero-terminated text. tail is
    // left just past the first statement.
    if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size() + 1), &raw, &tail) != SQLITE_OK)
        raiseSqlite(db);
    Statement statement(raw);
    // Text holding only blanks or comments prepares with no error but a null statement, which is
    // refused here.
    if (!statement)
        raiseSqlite("no SQL statement");
    // What follows may be blanks, semicolons and comments, but no second statement.
    sqlite3_stmt* rest = nullptr;
    // Preparing the tail gives a statement only if more SQL follows, and the unique_ptr finalizes
    // it at once. "SELECT 1; -- end" passes; "SELECT 1; SELECT 2" is refused.
    const int restPrepared = sqlite3_prepare_v2(db, tail, -1, &rest, nullptr);
    const Statement second(rest);
    if (restPrepared != SQLITE_OK || second)
        raiseSqlite("more than one SQL statement");
    return statement;
}

// One step; true when it produced a row.
bool step(sqlite3* db, sqlite3_stmt* statement)
{
    switch (sqlite3_step(statement)) {
    case SQLITE_ROW: return true;
    case SQLITE_DONE: return false;
    default: raiseSqlite(db);
    }
}

bool declaresDate(const char* declaredType)
{
    // The match ignores case and takes a substring, so DATE and DATETIME both count. A column
    // without a declared type, such as an expression, never does.
    return declaredType
        && automation::upperCase(automation::fromUtf8(declaredType)).find(u"DATE") != std::u16string::npos;
}

class SqliteRecordset : public Recordset {
public:
    SqliteRecordset(Database db, std::string sql)
        : m_db(std::move(db))
        , m_sql(std::move(sql))
    {
        m_statement = prepare(m_db.get(), m_sql);
        const int columns = sqlite3_column_count(m_statement.get());
        for (int i = 0; i < columns; ++i) {
            m_names.push_back(automation::fromUtf8(sqlite3_column_name(m_statement.get(), i)));
            m_dateColumns.push_back(declaresDate(sqlite3_column_decltype(m_statement.get(), i)));
        }
        // One step here leaves a fresh recordset on its first record, or at EOF when the query
        // gives no rows.
        advance();
    }

    void MoveFirst() override
    {
        sqlite3_reset(m_statement.get());
        m_done = false;
        m_rowsRead = 0;
        advance();
    }

    void MoveNext() override
    {
        if (m_eof)
            raiseNoCurrentRecord();
        if (m_done)
            passEnd();  // MoveLast already stepped to the end: leave the last record
        else
            advance();
    }

    // Steps to the end of the query; the last row read stays current.
    void MoveLast() override
    {
        // From EOF, MoveLast rewinds first. On an empty result the rewind sets m_done, the loop is
        // skipped, EOF stays true and the count becomes 0.
        if (m_eof)
            MoveFirst();
        // m_rowsRead counts from the start of the query, so it ends as the total. After 2 of 5
        // rows are read, the loop steps 3 more and m_rowsRead reaches 5.
        while (!m_done) {
            if (step(m_db.get(), m_statement.get()))
                readRow();
            else
                m_done = true;
        }
        m_count = m_rowsRead;
    }

    int32_t RecordCount() override
    {
        // The count is cached once known, from this second statement or from MoveLast. The second
        // statement runs the query to its end without moving m_statement.
        if (m_count < 0) {
            const Statement counter = prepare(m_db.get(), m_sql);
            int32_t count = 0;
            while (step(m_db.get(), counter.get()))
                ++count;
            m_count = count;
        }
        return m_count;
    }

    bool isEOF() const override { return m_eof; }
    int fieldCount() const override { return static_cast<int>(m_names.size()); }

private:
    std::u16string nameAt(int index) const override { return m_names[index]; }
    Variant valueAt(int index) const override { return m_current[index]; }

    void advance()
    {
        if (step(m_db.get(), m_statement.get())) {
            readRow();
            m_eof = false;
        } else {
            m_done = true;
            passEnd();
        }
    }

    void passEnd()
    {
        m_eof = true;
        m_current.clear();
    }

    // Copies the statement's row: its column values live only until the next step.
    void readRow()
    {
        ++m_rowsRead;
        m_current.clear();
        for (int i = 0; i < fieldCount(); ++i)
            m_current.push_back(columnValue(i));
    }

    Variant columnValue(int index) const
    {
        sqlite3_stmt* statement = m_statement.get();
        switch (sqlite3_column_type(statement, index)) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 number = sqlite3_column_int64(statement, index);
            // An integer that fits in 32 bits becomes a Long. A larger one, such as 3000000000,
            // becomes a Double, which holds integers exactly up to 2^53.
            if (number >= std::numeric_limits<int32_t>::min() && number <= std::numeric_limits<int32_t>::max())
                return Variant(static_cast<int32_t>(number));
            return Variant(static_cast<double>(number));
        }
        case SQLITE_FLOAT: return Variant(sqlite3_column_double(statement, index));
        case SQLITE_TEXT: {
            const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
            std::u16string text
                = automation::fromUtf8({ bytes, static_cast<size_t>(sqlite3_column_bytes(statement, index)) });
            if (m_dateColumns[index]) {
                if (auto date = parseIsoDate(text))
                    return *date;
            }
            return text;
        }
        case SQLITE_BLOB: {
            // Each byte becomes one array item. A zero-length blob gives an empty array without
            // reading the pointer.
            const auto* bytes = static_cast<const uint8_t*>(sqlite3_column_blob(statement, index));
            automation::SafeArray array;
            for (int i = 0; i < sqlite3_column_bytes(statement, index); ++i)
                array.items.emplace_back(bytes[i]);
            return array;
        }
        default: return Variant::null();
        }
    }

    Database m_db;
    std::string m_sql;
    Statement m_statement;
    std::vector<std::u16string> m_names;
    std::vector<bool> m_dateColumns;
    std::vector<Variant> m_current;  // the current record's values
    bool m_eof = true;
    bool m_done = false;  // the statement has stepped to its end
    int32_t m_rowsRead = 0;  // rows stepped since the query last started
    int32_t m_count = -1;  // not yet known
};

}  // namespace

std::shared_ptr<Recordset> openSqliteRecordset(std::u16string_view path, std::u16string_view sql)
{
    const auto file = platform::fs::mapPath(path);
    std::error_code error;
    // With an error_code, is_regular_file does not throw. A missing path, a directory or a path
    // that cannot be examined all end as FileNotFound.
    if (!std::filesystem::is_regular_file(file, error))
        platform::fs::raiseAbout(automation::err::FileNotFound, file);
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    // The handle is wrapped before the result is checked. sqlite3_open_v2 can return a handle on
    // failure; it supplies the error message and still has to be closed.
    Database db(raw);
    if (opened != SQLITE_OK)
        raiseSqlite(db.get());
    return std::make_shared<SqliteRecordset>(std::move(db), automation::toUtf8(sql));
}

}  // namespace vm::reports
