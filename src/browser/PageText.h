#pragma once

#include <string>
#include <string_view>

namespace vm::browser {

/// The text of an HTML page file as a browser reads it: UTF-8 when the page says so (a
/// byte-order mark, or "charset=utf-8" in its first 1024 bytes, as the component's own
/// pages declare it), else the system code page.
std::u16string decodePage(std::string_view bytes);

}  // namespace vm::browser
