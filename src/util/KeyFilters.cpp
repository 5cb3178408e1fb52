#include "util/KeyFilters.h"

namespace vm::util {

namespace {

constexpr int16_t backSpace = 8;
constexpr int16_t enter = 13;
constexpr int16_t period = u'.';
// Not 0: the boxes treat 1 as a key to drop as well.
constexpr int16_t refused = 1;
constexpr int16_t decimalsFull = 0;

bool isDigitKey(int16_t key)
{
    return key >= u'0' && key <= u'9';
}

}  // namespace

int16_t OnlyNum(int16_t KEY)
{
    if (isDigitKey(KEY) || KEY == backSpace || KEY == enter)
        return KEY;
    return refused;
}

int16_t FilterDecimalKey(int16_t key, std::u16string_view boxText, uint8_t maxDecimals)
{
    if (key == backSpace || key == enter)
        return key;
    const size_t point = boxText.find(u'.');
    if (maxDecimals != 0 && point != std::u16string_view::npos) {
        const std::u16string_view decimals = boxText.substr(point + 1);
        // The decimals are the second piece of the text split at ".", so they end at a second ".".
        if (decimals.substr(0, decimals.find(u'.')).size() == maxDecimals)
            return decimalsFull;
    }
    if (key == period && point != std::u16string_view::npos)
        return refused;
    if (key == period || isDigitKey(key))
        return key;
    return refused;
}

}  // namespace vm::util
