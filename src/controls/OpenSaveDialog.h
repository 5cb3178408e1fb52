#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ui/Ui.h"

namespace vm::controls {

/// `cOpenSaveDialog`, the component's own wrapper of the desktop's open and save file
/// dialogs (a private class: hosts cannot create it). The caller sets the properties,
/// calls ShowOpen or ShowSave and reads the chosen file back from FileName, FileTitle,
/// FilePath and FileExtension.
///
/// The object keeps the dialog record as the platform lays it out: buffers are strings
/// of NULs of their stated size in UTF-16 units, the file-name and extension offsets
/// (0-based, 0 = not reported) are set by the dialog. Failures of the dialog raise
/// automation::AutomationError with source "Common Dialog Open" or "Common Dialog Save"
/// (see OpenSaveDialogErrors.h); a cancel returns false unless CancelError is set.
class cOpenSaveDialog {
public:
    /// Prepare the record for the dialog's kind and show it on ui(); true when a file
    /// was chosen. `ownerHwnd` is recorded as the owner window.
    bool ShowOpen(int32_t ownerHwnd);
    bool ShowSave(int32_t ownerHwnd);
    /// Back to a new object: an all-zero record, user flags 0, CancelError false.
    void Clear();

    bool CancelError() const { return m_cancelError; }
    void setCancelError(bool value) { m_cancelError = value; }
    /// The chosen path; writing puts a text into the file buffer, growing it when it is
    /// shorter than the text.
    std::u16string FileName() const;
    void setFileName(std::u16string_view value);
    /// The file-title buffer up to its first NUL; written as FileName, default size 260.
    std::u16string FileTitle() const;
    void setFileTitle(std::u16string_view value);
    /// The initial folder, stored with "\" appended (an empty text stays empty).
    std::u16string InitDir() const { return m_record.initialDir; }
    void setInitDir(std::u16string_view value);
    /// The chosen file's folder without its closing separator; writing sets InitDir.
    std::u16string FilePath() const;
    void setFilePath(std::u16string_view value) { setInitDir(value); }
    /// The chosen file's extension without the dot; empty when the dialog reported none.
    std::u16string FileExtension() const;
    std::u16string DialogTitle() const { return m_record.title; }
    void setDialogTitle(std::u16string_view value) { m_record.title = value; }
    /// Description and pattern pairs, all separated by "|".
    std::u16string Filter() const;
    void setFilter(std::u16string_view value);
    /// The caller's flags, never the adjusted ones the dialog saw. A negative value is
    /// ignored; bit &H400 (an answer of the dialog, not a request) is cleared.
    int32_t Flags() const { return m_userFlags; }
    void setFlags(int32_t value);
    int32_t FlagsEx() const { return m_record.flagsEx; }
    void setFlagsEx(int32_t value) { m_record.flagsEx = value; }
    /// Size of the file buffer in UTF-16 units; 520 while it is 0. Writing 1 or more
    /// makes a new empty buffer of that size; 0 or less sets the size to 0.
    int32_t MaxFileSize() const { return m_record.maxFile == 0 ? DefaultFileSize : m_record.maxFile; }
    void setMaxFileSize(int32_t value);
    /// The same for the file-title buffer, 260 while it is 0.
    int32_t MaxFileTitleSize() const
    {
        return m_record.maxFileTitle == 0 ? DefaultFileTitleSize : m_record.maxFileTitle;
    }
    void setMaxFileTitleSize(int32_t value);
    /// 1-based index of the filter shown first; a negative value is stored as 0.
    int32_t FilterIndex() const { return m_record.filterIndex; }
    void setFilterIndex(int32_t value) { m_record.filterIndex = value < 0 ? 0 : value; }
    std::u16string DefaultExt() const { return m_record.defaultExt; }
    void setDefaultExt(std::u16string_view value) { m_record.defaultExt = value; }
    /// Stored only: a hook cannot be called on this desktop.
    int32_t CustomHookData() const { return m_record.custData; }
    void setCustomHookData(int32_t value) { m_record.custData = value; }
    int32_t CustomHookProc() const { return m_record.hookProc; }
    void setCustomHookProc(int32_t value) { m_record.hookProc = value; }
    /// Size of the custom-filter buffer; writing 1 or more makes a new empty buffer of
    /// that size, anything else removes it.
    int32_t CustomFilterSize() const { return m_record.maxCustomFilter; }
    void setCustomFilterSize(int32_t value);
    /// The buffer size the dialog asked for after its last failure for a too small file
    /// buffer, in UTF-16 units; 0 after each preparation, -1 when the buffer was too
    /// short to hold the number.
    int32_t MinimumBufferSizeRequired() const { return m_minimumBufferSize; }

private:
    static constexpr int32_t DefaultFileSize = 520;
    static constexpr int32_t DefaultFileTitleSize = 260;

    // The platform's file-dialog record.
    struct Record {
        int32_t structSize = 0;
        int32_t owner = 0;
        std::u16string filter;  // pairs separated by NUL, one NUL appended
        std::u16string customFilter;
        int32_t maxCustomFilter = 0;
        int32_t filterIndex = 0;
        std::u16string file;
        int32_t maxFile = 0;
        std::u16string fileTitle;
        int32_t maxFileTitle = 0;
        std::u16string initialDir;
        std::u16string title;
        int32_t flags = 0;
        uint16_t fileOffset = 0;
        uint16_t extensionOffset = 0;
        std::u16string defaultExt;
        int32_t custData = 0;
        int32_t hookProc = 0;
        int32_t flagsEx = 0;
    };

    bool show(platform::ui::FileDialogKind kind, int32_t ownerHwnd);
    void prepare(platform::ui::FileDialogKind kind, int32_t ownerHwnd);
    platform::ui::FileDialogRequest request() const;
    void takeChosenPath(const std::u16string& path);
    [[noreturn]] void raiseDialogError(platform::ui::FileDialogKind kind, int32_t extendedError);

    Record m_record;
    int32_t m_userFlags = 0;
    bool m_cancelError = false;
    int32_t m_minimumBufferSize = 0;
};

}  // namespace vm::controls
