#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "richtext/CharFormat.h"
#include "richtext/FormatStore.h"
#include "richtext/RichTextClient.h"
#include "richtext/TextUnits.h"

namespace vm::richtext {

/// The kinds of file SaveFile writes.
enum class FileKind { Rtf, Text };

/// The rich-text control the viewer relies on (the view Rt1 and the hidden boxes RT3 and
/// RTBox): text, per-character formats, selection, search, line messages, files.
///
/// Text is UTF-16, one unit per byte of the print file (CR LF counts as two). Every
/// position and length is in those units and 0-based. Programmatic changes are allowed
/// while locked(); Locked only keeps the user from typing, as on the original platform.
class RichText {
public:
    static constexpr int32_t defaultBackColor = 16777215;
    static constexpr double defaultFontSize = 11.25;

    /// The view that listens to changes; null for none. Not owned.
    void setClient(RichTextClient* client) { m_client = client; }

    /// While a batch is open the client hears nothing; when the outermost one closes it
    /// hears once of each kind of change made meanwhile (the formats as one range from
    /// the first to the last unit changed). For many small changes in a row, such as
    /// marking every match of a search, which the client need not follow one by one.
    class ChangeBatch {
    public:
        explicit ChangeBatch(RichText& text);
        ~ChangeBatch();
        ChangeBatch(const ChangeBatch&) = delete;
        ChangeBatch& operator=(const ChangeBatch&) = delete;

    private:
        RichText& m_text;
    };

    /// The whole text. A text shown from a file (showFile) is decoded whole by this:
    /// length(), unitAt() and units() read only what they are asked for.
    const std::u16string& text() const { return m_text.str(); }
    int32_t length() const { return static_cast<int32_t>(m_text.size()); }
    /// Unit `pos` (0 .. length() − 1).
    char16_t unitAt(int32_t pos) const { return m_text[static_cast<size_t>(pos)]; }
    /// Units start .. start + count − 1, cut to the text.
    std::u16string units(int32_t start, int32_t count) const
    {
        const size_t from = std::min(static_cast<size_t>(std::max(start, 0)), m_text.size());
        return m_text.substr(from, static_cast<size_t>(std::max(count, 0)));
    }
    /// Replaces the text and removes all styling: every character gets defaultFormat();
    /// the selection becomes 0, 0. More than 2^31 − 1 units raise automation error 7.
    void setText(std::u16string text);
    /// What setText of the file's bytes decoded through the system code page does, with
    /// the bytes left in the file (mapped): a view of a file of any size costs its line
    /// starts, until it is edited or its whole text is asked for.
    void showFile(std::shared_ptr<const platform::fs::MappedFile> file);

    int32_t selStart() const { return m_selStart; }
    /// Clamped to 0 .. length; sets SelLength to 0.
    void setSelStart(int32_t start);
    int32_t selLength() const { return m_selLength; }
    /// Clamped to length − SelStart; a negative length raises 380 "Invalid property value".
    void setSelLength(int32_t length);

    std::u16string selText() const;
    /// Replaces the selection (typing, paste); the new characters take the format of the
    /// first selected character, or the typing format at the caret when nothing is
    /// selected. The caret ends after them with nothing selected.
    void setSelText(std::u16string_view text);

    /// Sel* setters style the selection; with nothing selected they change only the
    /// typing format at the caret. Colours are red + 256 × green + 65536 × blue, sizes
    /// in points.
    void setSelColor(int32_t color);
    void setSelBold(bool bold);
    void setSelUnderline(bool underline);
    void setSelFontSize(double size);
    /// Sel* getters: the attribute shared by the selection, nullopt when it is mixed;
    /// with nothing selected, the typing format at the caret.
    std::optional<int32_t> selColor() const;
    std::optional<bool> selBold() const;
    std::optional<bool> selUnderline() const;
    std::optional<double> selFontSize() const;

    /// Find: searches `what` in start .. end − 1 without regard to letter case (per unit,
    /// automation::toLower); the match must lie wholly inside. `end` −1 or beyond the
    /// text means the end of the text; a negative `start` means 0. Selects the match and
    /// returns its position; −1 when there is none or `what` is empty (selection kept).
    int32_t find(std::u16string_view what, int32_t start, int32_t end);

    /// EM_EXLINEFROMCHAR: the 0-based line holding character `pos` (clamped to
    /// 0 .. length). Lines end at CR LF, a lone CR or a lone LF; a form feed is an
    /// ordinary character. After a final line end there is one more, empty, line.
    int32_t lineFromChar(int32_t pos) const;
    /// EM_LINEINDEX: position of the first character of `line`; −1 for a negative line
    /// or one beyond the last.
    int32_t lineIndex(int32_t line) const;

    /// The whole text as runs in order; neighbouring characters with equal formats form
    /// one run; empty text gives none.
    std::vector<Run> runs() const;
    /// The runs of start .. start + length − 1 (clamped to the text), for painting a part.
    std::vector<Run> runs(int32_t start, int32_t length) const;
    /// Format of character `pos`; defaultFormat() outside the text.
    CharFormat formatAt(int32_t pos) const;
    /// The format setText gives: ForeColor, not bold, not underlined, Font.Size.
    CharFormat defaultFormat() const;

    /// LoadFile: a file starting with "{\rtf" is read as rich text (loadRtf); any other
    /// as plain text, one unit per byte through the system code page. The selection
    /// becomes 0, 0. Missing file 53, missing folder 76, unreadable 70 or 75.
    void loadFile(const std::filesystem::path& path);
    /// SaveFile: rich text (toRtf) or plain text through the system code page (units the
    /// code page lacks become "?"), replacing the file atomically. Errors as in Files.h.
    void saveFile(const std::filesystem::path& path, FileKind kind) const;
    /// The text and formats as RTF; sizes in whole half points, rounded half up.
    std::string toRtf() const;
    /// Replaces text and formats with what RTF `rtf` holds; never fails on malformed
    /// input (see Rtf.h for what is read). The selection becomes 0, 0.
    void loadRtf(std::string_view rtf);

    bool locked() const { return m_locked; }
    void setLocked(bool locked);
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool visible() const { return m_visible; }
    void setVisible(bool visible);
    int32_t backColor() const { return m_backColor; }
    void setBackColor(int32_t color);
    int32_t foreColor() const { return 0; }
    /// Font.Size in points: the size of the next setText, and every character now.
    double fontSize() const { return m_fontSize; }
    void setFontSize(double size);
    std::u16string_view fontName() const { return u"Courier New"; }
    int mousePointer() const { return m_mousePointer; }
    void setMousePointer(int pointer);
    /// Scrolls the views so that `line` is the first line they show (as far as the text
    /// reaches); topLine() is the line last asked for.
    void scrollToLine(int32_t line);
    int32_t topLine() const { return m_topLine; }

private:
    // The format new characters take at the caret when nothing is selected.
    CharFormat caretFormat() const;
    void styleSelection(const std::function<void(CharFormat&)>& change);
    template <typename T> std::optional<T> selAttribute(T CharFormat::*member) const;
    void resetSelection();
    void notifyText();
    void notifySelection();
    void notifyViewState();
    void notifyFormat(int32_t start, int32_t length);
    void endBatch();
    const std::vector<int32_t>& lineStarts() const;

    TextUnits m_text;
    FormatStore m_formats;
    std::optional<CharFormat> m_typingFormat;
    int32_t m_selStart = 0;
    int32_t m_selLength = 0;
    mutable std::vector<int32_t> m_lineStarts;  // empty = not yet computed for this text
    RichTextClient* m_client = nullptr;
    // What changed while a batch is open, told when it closes.
    struct Pending {
        bool text = false;
        bool selection = false;
        bool viewState = false;
        int32_t formatStart = 0;
        int32_t formatEnd = 0;  // formatStart when no format changed
    };
    int m_batchDepth = 0;
    Pending m_pending;
    bool m_locked = true;
    bool m_enabled = true;
    bool m_visible = true;
    int32_t m_backColor = defaultBackColor;
    double m_fontSize = defaultFontSize;
    int m_mousePointer = 0;
    int32_t m_topLine = 0;
};

}  // namespace vm::richtext
