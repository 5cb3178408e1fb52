#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fs/CodePage.h"
#include "platform/fs/MappedFile.h"

namespace vm::richtext {

/// The units of a rich text: UTF-16 held here, or the bytes of a file read through a
/// single-byte code page, one unit per byte, which stay in the file and are read only
/// where they are asked for. A view of a very large file so costs no copy of it until it
/// is edited or asked for whole.
class TextUnits {
public:
    TextUnits() = default;
    explicit TextUnits(std::u16string text)
        : m_text(std::move(text))
    { }
    /// The bytes of `file` through `codePage`, which must outlive the units.
    TextUnits(std::shared_ptr<const platform::fs::MappedFile> file, const platform::fs::CodePage& codePage);

    size_t size() const { return m_file ? m_file->bytes().size() : m_text.size(); }
    bool empty() const { return size() == 0; }
    char16_t operator[](size_t pos) const
    {
        return m_file ? m_codePage->toUnit(static_cast<unsigned char>(m_file->bytes()[pos])) : m_text[pos];
    }
    /// Units pos .. pos + count − 1, cut to the text.
    std::u16string substr(size_t pos, size_t count) const;
    /// The file's bytes while the units are those of a file; empty otherwise.
    std::string_view fileBytes() const { return m_file ? m_file->bytes() : std::string_view(); }
    bool ofFile() const { return m_file != nullptr; }

    /// The whole text: the units of a file are decoded now and held from then on.
    const std::u16string& str() const;
    /// The held text, to change; the units of a file are decoded first.
    std::u16string& editable();

    /// Where each line starts: 0, and the position after each CR LF, lone CR or lone LF.
    std::vector<int32_t> lineStarts() const;

private:
    mutable std::u16string m_text;
    mutable std::shared_ptr<const platform::fs::MappedFile> m_file;  // none when the text is held
    const platform::fs::CodePage* m_codePage = nullptr;
};

}  // namespace vm::richtext
