#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "reports/ColumnFormat.h"
#include "reports/Recordset.h"

namespace vm::reports {

/// A group level of a report: the field that forms it (the last column naming one in
/// `GTot1` for the inner level, in `GTot2` for the outer) and its ordinal in the data
/// (-1 while unknown or missing: reading it then raises the recordset's "item not found").
struct GroupField {
    std::u16string field;
    int ordinal = -1;

    bool isSet() const { return !field.empty(); }
};

/// What a detail line needs of a column besides its format: the field's ordinal (-1 when
/// the data lacks it) and whether its value is totalled into each group level.
struct ColumnPlan {
    int ordinal;
    bool innerTotal;
    bool outerTotal;
};

/// The walk that the text, HTML and grouped HTML reports share: the group levels the
/// column formats name, each record's group keys, the group breaks, the repeated-key
/// marks and the end of the data. A generator says through Hooks how it writes each.
///
/// Group keys are the field's text in upper case (keys compare without regard to case),
/// one blank for Null; the inner key is followed by the outer key. A group begins with
/// the first record and whenever its key changes, and it ends before the record that
/// begins the next one: every group that had a record gets its totals, also one whose
/// key is an empty text.
class GroupedRun {
public:
    /// How a generator writes what the walk meets, in the order the report is written.
    class Hooks {
    public:
        /// The groups that end before the current record: the inner one, the outer one or
        /// both (an outer group never ends without its inner group, when there is one).
        virtual void groupsEnd(bool innerEnds, bool outerEnds) = 0;
        /// The groups that begin with the current record: the outer one (then the inner
        /// one, when set) or the inner one alone.
        virtual void groupsBegin(bool outerBegins) = 0;
        /// The current record's line; `duplicate` when its repeated-key field (the first
        /// format's `DupPrintField`) holds the same text as the record before.
        virtual void detail(bool duplicate) = 0;
        /// After the last record; `anyRecord` false for an empty recordset.
        virtual void end(bool anyRecord) = 0;

    protected:
        ~Hooks() = default;
    };

    GroupedRun(std::span<ColumnFormat> columns, const ColumnFormat& firstFormat, Recordset& rs);

    const GroupField& inner() const { return m_inner; }
    const GroupField& outer() const { return m_outer; }

    /// Looks the group fields up in the data; the first one (inner before outer) that the
    /// data lacks, if any.
    std::optional<std::u16string> missingGroupField();

    /// One plan per column, in column order; valid from the start of run().
    const std::vector<ColumnPlan>& plans() const { return m_plans; }

    /// Walks the recordset from its current record to its end, moving on after each
    /// detail, and calls the hooks in the order the report is written.
    void run(Hooks& hooks);

private:
    struct Keys {
        std::u16string inner;
        std::u16string outer;
    };

    void planColumns();
    Keys currentKeys() const;
    void breakGroups(const Keys& keys, Hooks& hooks);

    std::span<ColumnFormat> m_columns;
    Recordset& m_rs;
    std::u16string m_dupField;
    int m_dupOrdinal = -1;
    GroupField m_inner;
    GroupField m_outer;
    std::vector<ColumnPlan> m_plans;
    std::optional<Keys> m_previous;  // none before the first record
};

}  // namespace vm::reports
