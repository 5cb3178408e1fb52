#include "frontend/qt/HtmlTableRepair.h"

#include <vector>

namespace vm::frontend::qt {

namespace {

enum class Element { Table, Row, DataCell, HeaderCell };

QStringView closingTag(Element element)
{
    switch (element) {
    case Element::Table: return u"</table>";
    case Element::Row: return u"</tr>";
    case Element::DataCell: return u"</td>";
    case Element::HeaderCell: return u"</th>";
    }
    return {};
}

bool isCell(Element element)
{
    return element == Element::DataCell || element == Element::HeaderCell;
}

bool isSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool endsName(QChar c)
{
    return isSpace(c) || c == u'/' || c == u'>';
}

// Just past the '>' that ends the tag whose attributes start at `at`, or -1 when the text
// ends first. A quote starts a value only right after "=", as in a browser: the reports
// write "style='...;   id='AutoNumber1'  ...", where counting every quote would run on.
qsizetype tagEnd(QStringView html, qsizetype at)
{
    const qsizetype size = html.size();
    while (at < size) {
        if (html[at] == u'>')
            return at + 1;
        if (isSpace(html[at]) || html[at] == u'/') {
            ++at;
            continue;
        }
        ++at;  // the name's first character may be "="
        while (at < size && !endsName(html[at]) && html[at] != u'=')
            ++at;
        while (at < size && isSpace(html[at]))
            ++at;
        if (at == size || html[at] != u'=')
            continue;
        ++at;
        while (at < size && isSpace(html[at]))
            ++at;
        if (at < size && (html[at] == u'\'' || html[at] == u'"')) {
            at = html.indexOf(html[at], at + 1);
            if (at < 0)
                return -1;
            ++at;
        } else {
            while (at < size && !isSpace(html[at]) && html[at] != u'>')
                ++at;
        }
    }
    return -1;
}

// Where the text of a raw-text element (script, style ...) named `name` ends: at its end
// tag; -1 when it has none.
qsizetype rawTextEnd(QStringView html, qsizetype at, QStringView name)
{
    QString closing = QStringLiteral("</");
    closing += name;
    while ((at = html.indexOf(closing, at, Qt::CaseInsensitive)) >= 0) {
        const qsizetype after = at + closing.size();
        if (after == html.size() || endsName(html[after]))
            return at;
        at = after;
    }
    return -1;
}

class Repair {
public:
    explicit Repair(QStringView html)
        : m_html(html)
    { }

    QString run();

private:
    void startTag(QStringView name, qsizetype at, qsizetype end);
    void endTag(QStringView name, qsizetype at, qsizetype end);
    void startTable();
    void flattenedStartTag(QStringView name, qsizetype at, qsizetype end);
    void startRow();
    void startCell(Element cell);
    // The input up to `at` copied, then `text` put in.
    void insert(qsizetype at, QStringView text);
    void drop(qsizetype at, qsizetype end);
    void closeFrom(size_t depth);
    // The open element of the innermost table matching `element`, from the bottom of the
    // stack; -1 when there is none.
    qsizetype openInCurrentTable(Element element) const;

    QStringView m_html;
    QString m_out;
    qsizetype m_copied = 0;  // the input before this is in m_out
    std::vector<Element> m_open;
    int m_tableDepth = 0;  // tables in m_open
    int m_flattened = 0;  // tables open beyond maxTableDepth, whose tags are dropped
};

bool isRawText(QStringView name)
{
    return name.compare(u"script", Qt::CaseInsensitive) == 0 || name.compare(u"style", Qt::CaseInsensitive) == 0
        || name.compare(u"title", Qt::CaseInsensitive) == 0 || name.compare(u"textarea", Qt::CaseInsensitive) == 0;
}

QString Repair::run()
{
    m_out.reserve(m_html.size() + 64);
    // Where a comment, tag or raw text runs to the end of the input: the open elements are
    // closed before it, not taken into it.
    qsizetype unended = m_html.size();
    qsizetype at = 0;
    while ((at = m_html.indexOf(u'<', at)) >= 0) {
        const QStringView rest = m_html.mid(at);
        const bool closing = rest.size() > 2 && rest[1] == u'/' && isAsciiLetter(rest[2]);
        if (rest.startsWith(u"<!--")) {
            const qsizetype end = m_html.indexOf(u"-->", at + 2);  // "<!-->" is a whole comment
            if (end < 0) {
                unended = at;
                break;
            }
            at = end + 3;
        } else if (rest.size() > 1 && (rest[1] == u'!' || rest[1] == u'?' || (rest[1] == u'/' && !closing))) {
            const qsizetype end = m_html.indexOf(u'>', at);  // a declaration or a bogus comment
            if (end < 0) {
                unended = at;
                break;
            }
            at = end + 1;
        } else if (closing || (rest.size() > 1 && isAsciiLetter(rest[1]))) {
            const qsizetype nameStart = at + (closing ? 2 : 1);
            qsizetype nameEnd = nameStart;
            while (nameEnd < m_html.size() && !endsName(m_html[nameEnd]))
                ++nameEnd;
            const QStringView name = m_html.mid(nameStart, nameEnd - nameStart);
            const qsizetype end = tagEnd(m_html, nameEnd);
            if (end < 0) {
                unended = at;
                break;
            }
            if (closing) {
                endTag(name, at, end);
                at = end;
            } else {
                startTag(name, at, end);
                at = isRawText(name) ? rawTextEnd(m_html, end, name) : end;
                if (at < 0) {
                    unended = end;
                    break;
                }
            }
        } else {
            ++at;  // a "<" of the text
        }
    }
    insert(unended, {});
    closeFrom(0);
    m_out += m_html.mid(unended);
    return m_out;
}

void Repair::startTag(QStringView name, qsizetype at, qsizetype end)
{
    // A table in an open cell nests in it; elsewhere it closes the open table instead.
    const bool nestingTable
        = m_tableDepth == maxTableDepth && isCell(m_open.back()) && name.compare(u"table", Qt::CaseInsensitive) == 0;
    if (m_flattened > 0 || nestingTable)
        return flattenedStartTag(name, at, end);
    if (name.compare(u"table", Qt::CaseInsensitive) == 0) {
        insert(at, {});
        startTable();
    } else if (name.compare(u"tr", Qt::CaseInsensitive) == 0) {
        if (m_open.empty())
            return drop(at, end);
        insert(at, {});
        startRow();
    } else if (name.compare(u"td", Qt::CaseInsensitive) == 0 || name.compare(u"th", Qt::CaseInsensitive) == 0) {
        if (m_open.empty())
            return drop(at, end);
        insert(at, {});
        startCell(name.compare(u"td", Qt::CaseInsensitive) == 0 ? Element::DataCell : Element::HeaderCell);
    }
}

void Repair::startTable()
{
    // Without an open cell there is no place for a table inside the open one.
    if (!m_open.empty() && !isCell(m_open.back()))
        closeFrom(static_cast<size_t>(openInCurrentTable(Element::Table)));
    m_open.push_back(Element::Table);
    ++m_tableDepth;
}

void Repair::flattenedStartTag(QStringView name, qsizetype at, qsizetype end)
{
    if (name.compare(u"table", Qt::CaseInsensitive) == 0) {
        ++m_flattened;
        drop(at, end);
    } else if (name.compare(u"tr", Qt::CaseInsensitive) == 0 || name.compare(u"td", Qt::CaseInsensitive) == 0
        || name.compare(u"th", Qt::CaseInsensitive) == 0) {
        // A blank keeps the texts of neighbouring cells apart; line breaks would make
        // every flattened row a line that each table around it lays out again.
        drop(at, end);
        m_out += u' ';
    }
}

void Repair::startRow()
{
    closeFrom(static_cast<size_t>(openInCurrentTable(Element::Table)) + 1);
    m_open.push_back(Element::Row);
}

void Repair::startCell(Element cell)
{
    if (isCell(m_open.back()))
        closeFrom(m_open.size() - 1);
    if (m_open.back() == Element::Table) {
        m_out += u"<tr>";
        m_open.push_back(Element::Row);
    }
    m_open.push_back(cell);
}

void Repair::endTag(QStringView name, qsizetype at, qsizetype end)
{
    Element element;
    if (name.compare(u"table", Qt::CaseInsensitive) == 0)
        element = Element::Table;
    else if (name.compare(u"tr", Qt::CaseInsensitive) == 0)
        element = Element::Row;
    else if (name.compare(u"td", Qt::CaseInsensitive) == 0)
        element = Element::DataCell;
    else if (name.compare(u"th", Qt::CaseInsensitive) == 0)
        element = Element::HeaderCell;
    else
        return;
    if (m_flattened > 0) {
        // The end tags of a flattened table's cells and rows, and its own, go with it.
        if (element == Element::Table)
            --m_flattened;
        return drop(at, end);
    }
    const qsizetype open = openInCurrentTable(element);
    if (open < 0)
        return drop(at, end);
    insert(at, {});
    closeFrom(static_cast<size_t>(open) + 1);
    if (element == Element::Table)
        --m_tableDepth;
    m_open.pop_back();  // closed by this tag itself
}

void Repair::insert(qsizetype at, QStringView text)
{
    m_out += m_html.mid(m_copied, at - m_copied);
    m_out += text;
    m_copied = at;
}

void Repair::drop(qsizetype at, qsizetype end)
{
    insert(at, {});
    m_copied = end;
}

void Repair::closeFrom(size_t depth)
{
    while (m_open.size() > depth) {
        m_out += closingTag(m_open.back());
        if (m_open.back() == Element::Table)
            --m_tableDepth;
        m_open.pop_back();
    }
}

qsizetype Repair::openInCurrentTable(Element element) const
{
    for (auto open = m_open.size(); open-- > 0;) {
        if (m_open[open] == element)
            return static_cast<qsizetype>(open);
        if (m_open[open] == Element::Table)
            return -1;
    }
    return -1;
}

}  // namespace

QString repairHtmlTables(QStringView html)
{
    return Repair(html).run();
}

}  // namespace vm::frontend::qt
