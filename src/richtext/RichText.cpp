#include "richtext/RichText.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "automation/AutomationError.h"
#include "automation/Text.h"
#include "platform/fs/CodePage.h"
#include "platform/fs/Files.h"
#include "richtext/Rtf.h"

namespace vm::richtext {

namespace {

using automation::AutomationError;

constexpr int32_t invalidPropertyValue = 380;
constexpr double maxFontSize = 1638;

[[noreturn]] void raiseInvalidProperty()
{
    throw AutomationError(invalidPropertyValue, u"Invalid property value");
}

// Positions are 32-bit, as the control's are.
void checkLength(size_t units)
{
    if (units > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        automation::raise(7);
}

void checkFontSize(double size)
{
    if (!(size > 0 && size <= maxFontSize))
        raiseInvalidProperty();
}

}  // namespace

void RichText::setText(std::u16string text)
{
    checkLength(text.size());
    m_text = TextUnits(std::move(text));
    m_formats.assign(length(), defaultFormat());
    m_lineStarts.clear();
    resetSelection();
    notifyText();
    notifySelection();
}

void RichText::showFile(std::shared_ptr<const platform::fs::MappedFile> file)
{
    checkLength(file->bytes().size());
    m_text = TextUnits(std::move(file), platform::fs::systemCodePage());
    m_formats.assign(length(), defaultFormat());
    m_lineStarts.clear();
    resetSelection();
    notifyText();
    notifySelection();
}

void RichText::setSelStart(int32_t start)
{
    m_selStart = std::clamp(start, 0, length());
    m_selLength = 0;
    m_typingFormat.reset();
    notifySelection();
}

void RichText::setSelLength(int32_t selLength)
{
    if (selLength < 0)
        raiseInvalidProperty();
    m_selLength = std::min(selLength, length() - m_selStart);
    m_typingFormat.reset();
    notifySelection();
}

std::u16string RichText::selText() const
{
    return m_text.substr(static_cast<size_t>(m_selStart), static_cast<size_t>(m_selLength));
}

void RichText::setSelText(std::u16string_view text)
{
    checkLength(m_text.size() - static_cast<size_t>(m_selLength) + text.size());
    const CharFormat format = m_selLength > 0 ? m_formats.at(m_selStart) : caretFormat();
    const auto inserted = static_cast<int32_t>(text.size());
    m_formats.replace(m_selStart, m_selLength, inserted, format);
    m_text.editable().replace(static_cast<size_t>(m_selStart), static_cast<size_t>(m_selLength), text);
    m_lineStarts.clear();
    m_selStart += inserted;
    m_selLength = 0;
    m_typingFormat.reset();
    notifyText();
    notifySelection();
}

void RichText::setSelColor(int32_t color)
{
    styleSelection([color](CharFormat& f) { f.color = color; });
}

void RichText::setSelBold(bool bold)
{
    styleSelection([bold](CharFormat& f) { f.bold = bold; });
}

void RichText::setSelUnderline(bool underline)
{
    styleSelection([underline](CharFormat& f) { f.underline = underline; });
}

void RichText::setSelFontSize(double size)
{
    checkFontSize(size);
    styleSelection([size](CharFormat& f) { f.size = size; });
}

std::optional<int32_t> RichText::selColor() const
{
    return selAttribute(&CharFormat::color);
}

std::optional<bool> RichText::selBold() const
{
    return selAttribute(&CharFormat::bold);
}

std::optional<bool> RichText::selUnderline() const
{
    return selAttribute(&CharFormat::underline);
}

std::optional<double> RichText::selFontSize() const
{
    return selAttribute(&CharFormat::size);
}

int32_t RichText::find(std::u16string_view what, int32_t start, int32_t end)
{
    const int32_t n = length();
    if (end < 0 || end > n)
        end = n;
    start = std::max(start, 0);
    if (what.empty() || what.size() > static_cast<size_t>(end - std::min(start, end)))
        return -1;
    const std::u16string wanted = automation::lowerCase(what);
    const auto size = static_cast<int32_t>(wanted.size());
    const char16_t first = wanted.front();
    for (int32_t i = start, last = end - size; i <= last; ++i) {
        if (automation::toLower(m_text[static_cast<size_t>(i)]) != first)
            continue;
        int32_t k = 1;
        while (k < size && automation::toLower(m_text[static_cast<size_t>(i + k)]) == wanted[static_cast<size_t>(k)])
            ++k;
        if (k == size) {
            m_selStart = i;
            m_selLength = size;
            m_typingFormat.reset();
            notifySelection();
            return i;
        }
    }
    return -1;
}

int32_t RichText::lineFromChar(int32_t pos) const
{
    const auto& starts = lineStarts();
    pos = std::clamp(pos, 0, length());
    return static_cast<int32_t>(std::upper_bound(starts.begin(), starts.end(), pos) - starts.begin()) - 1;
}

int32_t RichText::lineIndex(int32_t line) const
{
    const auto& starts = lineStarts();
    if (line < 0 || static_cast<size_t>(line) >= starts.size())
        return -1;
    return starts[static_cast<size_t>(line)];
}

std::vector<Run> RichText::runs() const
{
    return m_formats.runs(0, length());
}

std::vector<Run> RichText::runs(int32_t start, int32_t runLength) const
{
    start = std::clamp(start, 0, length());
    return m_formats.runs(start, std::clamp(runLength, 0, length() - start));
}

CharFormat RichText::formatAt(int32_t pos) const
{
    if (pos < 0 || pos >= length())
        return defaultFormat();
    return m_formats.at(pos);
}

CharFormat RichText::defaultFormat() const
{
    return CharFormat { foreColor(), false, false, m_fontSize };
}

void RichText::loadFile(const std::filesystem::path& path)
{
    const std::string bytes = platform::fs::readBytes(path);
    if (bytes.starts_with("{\\rtf")) {
        loadRtf(bytes);
        return;
    }
    checkLength(bytes.size());
    setText(platform::fs::systemCodePage().decode(bytes));
}

void RichText::saveFile(const std::filesystem::path& path, FileKind kind) const
{
    if (kind == FileKind::Text && m_text.ofFile()) {
        platform::fs::writeBytesAtomically(path, m_text.fileBytes());
        return;
    }
    const std::string bytes = kind == FileKind::Rtf ? toRtf() : platform::fs::systemCodePage().encode(m_text.str());
    platform::fs::writeBytesAtomically(path, bytes);
}

std::string RichText::toRtf() const
{
    return writeRtf(m_text.str(), runs());
}

void RichText::loadRtf(std::string_view rtf)
{
    // The reader gives at most one unit per byte.
    checkLength(rtf.size());
    StyledText styled = readRtf(rtf, defaultFormat());
    FormatStore formats;
    formats.assignRuns(static_cast<int32_t>(styled.text.size()), styled.runs);
    m_text = TextUnits(std::move(styled.text));
    m_formats = std::move(formats);
    m_lineStarts.clear();
    resetSelection();
    notifyText();
    notifySelection();
}

void RichText::setLocked(bool locked)
{
    m_locked = locked;
    notifyViewState();
}

void RichText::setEnabled(bool enabled)
{
    m_enabled = enabled;
    notifyViewState();
}

void RichText::setVisible(bool visible)
{
    m_visible = visible;
    notifyViewState();
}

void RichText::scrollToLine(int32_t line)
{
    m_topLine = std::max(0, line);
    if (m_client)
        m_client->scrolledToLine(m_topLine);
}

void RichText::setBackColor(int32_t color)
{
    m_backColor = color;
    notifyViewState();
}

void RichText::setFontSize(double size)
{
    checkFontSize(size);
    m_fontSize = size;
    m_formats.modify(0, length(), [size](CharFormat& f) { f.size = size; });
    if (m_typingFormat)
        m_typingFormat->size = size;
    if (length() > 0)
        notifyFormat(0, length());
    notifyViewState();
}

void RichText::setMousePointer(int pointer)
{
    m_mousePointer = pointer;
    notifyViewState();
}

CharFormat RichText::caretFormat() const
{
    if (m_typingFormat)
        return *m_typingFormat;
    if (m_text.empty())
        return defaultFormat();
    return m_formats.at(std::max(m_selStart - 1, 0));
}

void RichText::styleSelection(const std::function<void(CharFormat&)>& change)
{
    if (m_selLength == 0) {
        CharFormat format = caretFormat();
        change(format);
        m_typingFormat = format;
        return;
    }
    m_formats.modify(m_selStart, m_selLength, change);
    notifyFormat(m_selStart, m_selLength);
}

template <typename T> std::optional<T> RichText::selAttribute(T CharFormat::*member) const
{
    if (m_selLength == 0)
        return caretFormat().*member;
    return m_formats.common(m_selStart, m_selLength, member);
}

void RichText::resetSelection()
{
    m_selStart = 0;
    m_selLength = 0;
    m_typingFormat.reset();
}

RichText::ChangeBatch::ChangeBatch(RichText& text)
    : m_text(text)
{
    ++m_text.m_batchDepth;
}

RichText::ChangeBatch::~ChangeBatch()
{
    m_text.endBatch();
}

void RichText::endBatch()
{
    if (--m_batchDepth > 0)
        return;
    const Pending pending = std::exchange(m_pending, {});
    // A new text makes its formats' changes part of it.
    if (pending.text)
        notifyText();
    else if (pending.formatEnd > pending.formatStart)
        notifyFormat(pending.formatStart, pending.formatEnd - pending.formatStart);
    if (pending.selection)
        notifySelection();
    if (pending.viewState)
        notifyViewState();
}

void RichText::notifyText()
{
    if (m_batchDepth > 0)
        m_pending.text = true;
    else if (m_client)
        m_client->textChanged();
}

void RichText::notifySelection()
{
    if (m_batchDepth > 0)
        m_pending.selection = true;
    else if (m_client)
        m_client->selectionChanged();
}

void RichText::notifyViewState()
{
    if (m_batchDepth > 0)
        m_pending.viewState = true;
    else if (m_client)
        m_client->viewStateChanged();
}

void RichText::notifyFormat(int32_t start, int32_t length)
{
    if (m_batchDepth == 0) {
        if (m_client)
            m_client->formatChanged(start, length);
        return;
    }
    const bool first = m_pending.formatEnd == m_pending.formatStart;
    m_pending.formatStart = first ? start : std::min(m_pending.formatStart, start);
    m_pending.formatEnd = first ? start + length : std::max(m_pending.formatEnd, start + length);
}

const std::vector<int32_t>& RichText::lineStarts() const
{
    if (m_lineStarts.empty())
        m_lineStarts = m_text.lineStarts();
    return m_lineStarts;
}

}  // namespace vm::richtext
