/*
 * Holds a headless desktop for each thread, the switch to a desktop installed by a front end, and
 * the headless dialog logic. Each dialog call first records its request in m_shown and then takes
 * the oldest queued answer of the same kind, leaving answers of other kinds queued. Without an
 * answer, a message box returns its default button and the other dialogs are cancelled. takeShown
 * hands the record over and empties it.
 */
#include "platform/ui/HeadlessUi.h"

#include <algorithm>

namespace vm::platform::ui {

namespace {

// The default button of a message box: the first of its button set.
int defaultButton(int buttons)
{
    // Only the low three bits pick the button set, and icon bits such as Critical 16 are masked
    // off; for example 4 | 32 is YesNo, so the default is Yes.
    switch (buttons & 7) {
    case msgbox::OkOnly:
    case msgbox::OkCancel: return msgbox::Ok;
    case 2: return 3;  // Abort, Retry, Ignore
    case msgbox::YesNoCancel:
    case msgbox::YesNo: return msgbox::Yes;
    case 5: return 4;  // Retry, Cancel
    default: return msgbox::Ok;
    }
}

// Thread-local, so a desktop installed on one thread is not seen by ui() on another.
thread_local Ui* installed = nullptr;

}  // namespace

HeadlessUi& headlessUi()
{
    thread_local HeadlessUi desktop;
    return desktop;
}

Ui& ui()
{
    return installed ? *installed : headlessUi();
}

void setUi(Ui* replacement)
{
    installed = replacement;
}

std::optional<QueuedAnswer> HeadlessUi::nextAnswer(ShownItem::Kind kind)
{
    // The search is by kind, so a queued colour answer is not used up by a message box shown
    // before it.
    for (auto it = m_answers.begin(); it != m_answers.end(); ++it) {
        if (it->kind == kind) {
            QueuedAnswer answer = *it;
            m_answers.erase(it);
            return answer;
        }
    }
    return std::nullopt;
}

int HeadlessUi::messageBox(std::u16string_view prompt, int buttons, std::u16string_view title)
{
    m_shown.push_back({ ShownItem::Kind::MessageBox, std::u16string(prompt), buttons, std::u16string(title), {} });
    const auto answer = nextAnswer(ShownItem::Kind::MessageBox);
    if (!answer)
        return defaultButton(buttons);
    // A cancel answer returns msgbox::Cancel even when the button set has no Cancel button.
    return answer->cancel ? msgbox::Cancel : answer->number;
}

std::optional<std::u16string> HeadlessUi::openFile(const FileDialogRequest& request)
{
    // Only the path is kept, so an extended error looks the same as a cancel here.
    return fileDialog(FileDialogKind::Open, request).path;
}

std::optional<std::u16string> HeadlessUi::saveFile(const FileDialogRequest& request)
{
    return fileDialog(FileDialogKind::Save, request).path;
}

FileDialogOutcome HeadlessUi::fileDialog(FileDialogKind kind, const FileDialogRequest& request)
{
    const auto shownKind = kind == FileDialogKind::Open ? ShownItem::Kind::Open : ShownItem::Kind::Save;
    m_shown.push_back({ shownKind, {}, 0, request.title, request.filter, request.flags, request.initialFolder,
        request.fileName, request.defaultExtension, request.filterIndex, request.fileBufferSize, request.owner });
    const auto answer = nextAnswer(shownKind);
    // A cancel is an empty outcome: no path and extended error 0.
    if (!answer || answer->cancel)
        return {};
    // A queued error wins over any queued path.
    if (answer->extendedError != 0)
        return { std::nullopt, answer->extendedError };
    // The queued path can still fail with BufferTooSmall when it does not fit the request's
    // buffer.
    return chosenPath(answer->path, request);
}

std::optional<int32_t> HeadlessUi::chooseColor(int32_t)
{
    m_shown.push_back({ ShownItem::Kind::Color, {}, 0, {}, {} });
    const auto answer = nextAnswer(ShownItem::Kind::Color);
    if (!answer || answer->cancel)
        return std::nullopt;
    return answer->number;
}

std::optional<PrintChoice> HeadlessUi::choosePrint(const PrintDialogRequest& request)
{
    m_shown.push_back({ ShownItem::Kind::Print, request.printer, 0, {}, {} });
    const auto answer = nextAnswer(ShownItem::Kind::Print);
    if (!answer || answer->cancel)
        return std::nullopt;
    PrintChoice choice = answer->print;
    // An empty queued path keeps the printer from the request; copies are at least 1, so an answer
    // with number 0 prints one copy.
    choice.printer = answer->path.empty() ? request.printer : answer->path;
    choice.copies = std::max(1, answer->number);
    return choice;
}

bool HeadlessUi::startProgram(std::u16string_view program)
{
    m_shown.push_back({ ShownItem::Kind::Run, std::u16string(program), 0, {}, {} });
    // Always succeeds, because nothing is actually started.
    return true;
}

void HeadlessUi::doEvents()
{
    // Checked first because calling an empty std::function throws.
    if (m_pending)
        m_pending();
}

std::vector<ShownItem> HeadlessUi::takeShown()
{
    // Returns the record and leaves m_shown empty for the next round.
    return std::exchange(m_shown, {});
}

}  // namespace vm::platform::ui
