#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fs/MappedFile.h"

namespace vm::viewer {

/// The pages of a print file (`Pages`): the file's bytes, mapped (see MappedFile), cut
/// at form feeds into slices; a page becomes text only when it is asked for. With at
/// least one form feed the pages are the pieces between them (empty pieces included) and
/// the page count is the number of form feeds; without one the pages are the whole text
/// and an empty piece, and the count is 1. The last piece is never shown as a page but
/// can be read.
///
/// Page indices are 0-based, 0 .. pageCount() (the last element included); any other
/// index raises automation error 9 (Subscript out of range). Texts are UTF-16, one unit
/// per byte through the system code page.
class PageModel {
public:
    /// The pages of an empty file: one empty page.
    PageModel();

    static PageModel fromBytes(std::string bytes);
    /// Maps the file. A file starting with "{\rtf" is rich text: its plain text is what
    /// is cut. Missing file 53, missing folder 76,
    /// unreadable 70 or 75; a file or a page count beyond 2^31 − 1 raises 7.
    static PageModel load(const std::filesystem::path& path);
    /// The pages of text already in a view; units are kept exactly, and bytes() holds
    /// them through the code page (units it lacks as "?").
    static PageModel fromText(std::u16string_view text);

    /// The upper bound of `Pages`: the number of pages that can be shown.
    int32_t pageCount() const { return static_cast<int32_t>(m_pages.size()) - 1; }
    std::string_view pageBytes(int32_t index) const;
    std::u16string pageText(int32_t index) const;
    /// The text "show page i" puts into the view: the page and one form feed.
    std::u16string shownPageText(int32_t index) const;
    /// The whole text, form feeds included (the continuous view).
    std::u16string wholeText() const;
    std::string_view bytes() const { return m_file->bytes(); }
    /// The bytes as loaded; the file may have changed since (see MappedFile).
    const platform::fs::MappedFile& file() const { return *m_file; }
    const std::shared_ptr<const platform::fs::MappedFile>& sharedFile() const { return m_file; }
    /// The page holding byte `offset` of bytes() (the last element for the end).
    int32_t pageOfOffset(size_t offset) const;
    /// Where page `index` starts in bytes().
    size_t pageOffset(int32_t index) const { return slice(index).offset; }

private:
    struct Slice {
        size_t offset;
        size_t length;
    };

    explicit PageModel(std::shared_ptr<const platform::fs::MappedFile> file, std::u16string text = {});
    const Slice& slice(int32_t index) const;

    std::shared_ptr<const platform::fs::MappedFile> m_file;
    std::u16string m_text;  // only for fromText: the units, which the code page may not hold
    std::vector<Slice> m_pages;
};

}  // namespace vm::viewer
