#include "util/TextCipher.h"

#include "platform/fs/CodePage.h"

namespace vm::util {

namespace {

enum class Direction { Up, Down };

std::u16string shift(std::u16string_view text, std::u16string_view password, Direction direction)
{
    if (password.empty())
        return std::u16string(text);
    const platform::fs::CodePage& codePage = platform::fs::systemCodePage();
    std::u16string shifted(text.size(), u'\0');
    for (size_t i = 0; i < text.size(); ++i) {
        // Position i + 1 pairs with password character ((i + 1) mod length) + 1, 0-based
        // index (i + 1) mod length: the first character uses the password's second one.
        const int key = static_cast<unsigned char>(codePage.toByte(password[(i + 1) % password.size()]));
        const int code = static_cast<unsigned char>(codePage.toByte(text[i]));
        const int result = direction == Direction::Up ? code + key : code - key + 256;
        shifted[i] = codePage.toUnit(static_cast<unsigned char>(result % 256));
    }
    return shifted;
}

}  // namespace

std::u16string EncryptText(std::u16string_view strText, std::u16string_view strPwd)
{
    return shift(strText, strPwd, Direction::Up);
}

std::u16string DecryptText(std::u16string_view strText, std::u16string_view strPwd)
{
    return shift(strText, strPwd, Direction::Down);
}

}  // namespace vm::util
