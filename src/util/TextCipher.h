#pragma once

#include <string>
#include <string_view>

// A simple password shift of text, reversible for text in the system's single-byte code
// page. Each character is taken by its code in that page (0 to 255; a character the page
// lacks counts as "?"), and each result code is turned back into its character.
namespace vm::util {

/// Character i (1-based) of `strText` shifted up by the code of character
/// (i mod length of `strPwd`) + 1 of the password, modulo 256. An empty password
/// returns the text unchanged. The result has the length of the text.
std::u16string EncryptText(std::u16string_view strText, std::u16string_view strPwd);

/// The inverse of EncryptText: the same pairing, shifted down modulo 256.
std::u16string DecryptText(std::u16string_view strText, std::u16string_view strPwd);

}  // namespace vm::util
