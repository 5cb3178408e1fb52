#include "controls/OpenSaveDialog.h"

#include <algorithm>

#include "automation/AutomationError.h"
#include "controls/OpenSaveDialogErrors.h"

namespace vm::controls {

namespace {

using platform::ui::FileDialogKind;
namespace filedialog = platform::ui::filedialog;

constexpr char16_t Nul = u'\0';

// The record with its extended tail (FlagsEx); the size without it, 76, is for systems
// older than NT 5, which this one never is.
constexpr int32_t FullRecordSize = 88;

std::u16string upToNul(std::u16string_view text, size_t from = 0)
{
    return std::u16string(text.substr(0, text.find(Nul, from)));
}

// Writes `text` and its NUL over the start of `buffer`, dropping what it cannot hold.
void overwriteStart(std::u16string& buffer, std::u16string_view text)
{
    std::u16string written(text);
    written += Nul;
    std::copy_n(written.begin(), std::min(written.size(), buffer.size()), buffer.begin());
}

// FileName and FileTitle writing: a buffer too small for the text (or none) is remade.
void writeBuffer(std::u16string& buffer, int32_t& size, std::u16string_view text, int32_t defaultSize)
{
    const auto length = static_cast<int32_t>(text.size());
    if (length > size || size == 0) {
        size = size == 0 ? defaultSize : length;
        buffer.assign(static_cast<size_t>(size), Nul);
    }
    if (text.empty())
        buffer[0] = Nul;
    else if (size == length)
        buffer = text;
    else
        overwriteStart(buffer, text);
}

void makeBuffer(std::u16string& buffer, int32_t& size, int32_t value)
{
    if (value >= 1) {
        size = value;
        buffer.assign(static_cast<size_t>(value), Nul);
    } else {
        size = 0;
    }
}

bool isSeparator(char16_t c)
{
    return c == u'/' || c == u'\\';
}

}  // namespace

bool cOpenSaveDialog::ShowOpen(int32_t ownerHwnd)
{
    return show(FileDialogKind::Open, ownerHwnd);
}

bool cOpenSaveDialog::ShowSave(int32_t ownerHwnd)
{
    return show(FileDialogKind::Save, ownerHwnd);
}

void cOpenSaveDialog::Clear()
{
    m_record = {};
    m_userFlags = 0;
    m_minimumBufferSize = 0;
    m_cancelError = false;
}

std::u16string cOpenSaveDialog::FileName() const
{
    return upToNul(m_record.file, m_record.fileOffset);
}

void cOpenSaveDialog::setFileName(std::u16string_view value)
{
    writeBuffer(m_record.file, m_record.maxFile, value, DefaultFileSize);
}

std::u16string cOpenSaveDialog::FileTitle() const
{
    return upToNul(m_record.fileTitle);
}

void cOpenSaveDialog::setFileTitle(std::u16string_view value)
{
    writeBuffer(m_record.fileTitle, m_record.maxFileTitle, value, DefaultFileTitleSize);
}

void cOpenSaveDialog::setInitDir(std::u16string_view value)
{
    m_record.initialDir = value;
    if (!value.empty() && value.back() != u'\\')
        m_record.initialDir += u'\\';
}

std::u16string cOpenSaveDialog::FilePath() const
{
    if (m_record.fileOffset == 0)
        return {};
    return m_record.file.substr(0, m_record.fileOffset - 1u);
}

std::u16string cOpenSaveDialog::FileExtension() const
{
    if (m_record.extensionOffset == 0 || m_record.extensionOffset >= m_record.file.size())
        return {};
    return upToNul(std::u16string_view(m_record.file).substr(m_record.extensionOffset));
}

std::u16string cOpenSaveDialog::Filter() const
{
    // The platform's strings end in a NUL of their own, so a stored filter always ends
    // in a pair: the one appended when it was written and that terminator.
    const std::u16string terminated = m_record.filter + Nul;
    std::u16string text = m_record.filter.substr(0, terminated.find(std::u16string(2, Nul)));
    std::replace(text.begin(), text.end(), Nul, u'|');
    return text;
}

void cOpenSaveDialog::setFilter(std::u16string_view value)
{
    m_record.filter = value;
    if (value.empty())
        return;
    std::replace(m_record.filter.begin(), m_record.filter.end(), u'|', Nul);
    m_record.filter += Nul;
}

void cOpenSaveDialog::setFlags(int32_t value)
{
    if (value >= 0)
        m_userFlags = value & ~filedialog::ExtensionDifferent;
}

void cOpenSaveDialog::setMaxFileSize(int32_t value)
{
    makeBuffer(m_record.file, m_record.maxFile, value);
}

void cOpenSaveDialog::setMaxFileTitleSize(int32_t value)
{
    makeBuffer(m_record.fileTitle, m_record.maxFileTitle, value);
}

void cOpenSaveDialog::setCustomFilterSize(int32_t value)
{
    makeBuffer(m_record.customFilter, m_record.maxCustomFilter, value);
    if (value < 1)
        m_record.customFilter.clear();
}

bool cOpenSaveDialog::show(FileDialogKind kind, int32_t ownerHwnd)
{
    prepare(kind, ownerHwnd);
    const auto outcome = platform::ui::ui().fileDialog(kind, request());
    if (outcome.path) {
        takeChosenPath(*outcome.path);
        if (outcome.filterIndex > 0)
            m_record.filterIndex = outcome.filterIndex;
        return true;
    }
    if (outcome.extendedError == filedialog::BufferTooSmall) {
        // The platform's dialog answers with the size it needs, a 16-bit number in the
        // first two bytes of the single-byte buffer: low byte first, one per character.
        const char16_t needed[] = { static_cast<char16_t>(outcome.requiredBufferSize & 0xFF),
            static_cast<char16_t>((outcome.requiredBufferSize >> 8) & 0xFF) };
        std::copy_n(needed, std::min<size_t>(2, m_record.file.size()), m_record.file.begin());
    }
    if (outcome.extendedError == 0 && !m_cancelError)
        return false;
    raiseDialogError(kind, outcome.extendedError);
}

void cOpenSaveDialog::prepare(FileDialogKind kind, int32_t ownerHwnd)
{
    if (m_record.structSize == 0)
        m_record.structSize = FullRecordSize;
    m_minimumBufferSize = 0;
    m_record.owner = ownerHwnd;
    if (m_record.maxFile == 0)
        makeBuffer(m_record.file, m_record.maxFile, DefaultFileSize);
    if (m_record.maxFileTitle == 0)
        makeBuffer(m_record.fileTitle, m_record.maxFileTitle, DefaultFileTitleSize);
    if (kind == FileDialogKind::Open) {
        m_record.flags = m_userFlags & ~filedialog::OverwritePrompt;
        if (m_userFlags & filedialog::FileMustExist)
            m_record.flags |= filedialog::PathMustExist;
    } else {
        m_record.flags = m_userFlags & ~filedialog::FileMustExist;
    }
}

platform::ui::FileDialogRequest cOpenSaveDialog::request() const
{
    platform::ui::FileDialogRequest request;
    request.filter = Filter();
    request.title = m_record.title;
    request.initialFolder = m_record.initialDir;
    request.fileName = upToNul(m_record.file);
    request.filterIndex = m_record.filterIndex;
    request.flags = m_record.flags;
    request.defaultExtension = m_record.defaultExt;
    request.fileBufferSize = m_record.maxFile;
    request.owner = m_record.owner;
    return request;
}

void cOpenSaveDialog::takeChosenPath(const std::u16string& path)
{
    overwriteStart(m_record.file, path);
    const auto nameStart = std::find_if(path.rbegin(), path.rend(), isSeparator).base() - path.begin();
    m_record.fileOffset = static_cast<uint16_t>(nameStart);
    // As the platform reports it: no extension points at the path's NUL, a name ending
    // in "." reports none.
    const std::u16string_view name = std::u16string_view(path).substr(static_cast<size_t>(nameStart));
    const size_t dot = name.rfind(u'.');
    if (dot == std::u16string_view::npos)
        m_record.extensionOffset = static_cast<uint16_t>(path.size());
    else if (dot + 1 == name.size())
        m_record.extensionOffset = 0;
    else
        m_record.extensionOffset = static_cast<uint16_t>(nameStart + static_cast<std::ptrdiff_t>(dot) + 1);
    overwriteStart(m_record.fileTitle, name);
}

void cOpenSaveDialog::raiseDialogError(FileDialogKind kind, int32_t extendedError)
{
    if (extendedError == filedialog::BufferTooSmall) {
        m_minimumBufferSize
            = m_record.file.size() > 4 ? (m_record.file[0] & 0xFF) | ((m_record.file[1] & 0xFF) << 8) : -1;
    }
    auto error = openSaveDialogError(extendedError);
    throw automation::AutomationError(error.number, std::move(error.description),
        kind == FileDialogKind::Open ? u"Common Dialog Open" : u"Common Dialog Save");
}

}  // namespace vm::controls
