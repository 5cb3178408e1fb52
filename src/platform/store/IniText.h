#pragma once

#include <string>
#include <string_view>

// The INI format of the settings file, worked on text already decoded from the code
// page (one UTF-16 unit per byte). Lines end with CR LF; a line that is exactly
// "[" + name + "]" starts a section; a key line is name + "=" + value. Section and key
// names match without regard to letter case; values are kept exactly.
namespace vm::platform::store {

/// The value of `Variable` in section `KEY` of the file text `text`, or `DefultVal`.
/// A line ends at CR or CR LF (a lone LF belongs to the line); characters with codes of
/// 13 or less at the start of the text are skipped, as the writer drops them. The first matching line
/// in file order wins; any line containing "[" ends the current section, even when the
/// "[" stands inside a value. Linear in the length of `text`.
std::u16string findIniValue(
    std::u16string_view text, std::u16string_view KEY, std::u16string_view Variable, std::u16string_view DefultVal);

/// The new contents of a file whose text was `text` after setting `PutVariable` in
/// section `PutKey` to `PutValue`, ending with CR LF.
/// - A missing section is appended after one blank line, as "[" + PutKey + "]" with the
///   key line under it.
/// - Sections and keys are found on the lines `findIniValue` reads, whatever their
///   line ends, so the value written is the value read back.
/// - A missing key becomes the first line of the section's first occurrence.
/// - A present key has its value replaced on its own line and takes the letter case of
///   `PutVariable`.
/// Runs of blank lines shrink to one; leading and trailing characters with codes of 13
/// or less disappear. Any length of text works.
std::u16string withIniValue(std::u16string_view text, std::u16string_view PutKey, std::u16string_view PutVariable,
    std::u16string_view PutValue);

}  // namespace vm::platform::store
