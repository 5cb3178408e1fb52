/*
 * Draws the bar code an ESC ( B command asks for. inputFor checks the data as the printer would
 * and turns it into libzint's symbology, option and data. printBarCode then has libzint lay the
 * symbol out as vector rectangles measured in modules. The rectangles are sorted left to right,
 * scaled by the module width and moved right by the space adjustment. They are gathered into a
 * BarCode with its bounding box, and POSTNET bars are redrawn at fixed heights. libzint's text
 * strings become TextRuns, and readData gives the characters a reader reads.
 */
#include "escp/BarCodes.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include <zint.h>

namespace vm::escp {

namespace {

// Bar lengths below this are raised to it by the clamp in printBarCode, so a bar length of 0 still
// draws 1/4-inch bars.
constexpr double MinimumBarLength = UnitsPerInch / 4.0;  // 45/180 inch
// Longer bar lengths are cut down to this by the same clamp.
constexpr double MaximumBarLength = 22.0 * UnitsPerInch;
// POSTNET is printed as the post office reads it, whatever the command says.
constexpr double PostnetLong = 0.125 * UnitsPerInch;
constexpr double PostnetShort = 0.050 * UnitsPerInch;
// Each bar and the space after it take 1/22 inch together.
constexpr double PostnetModule = UnitsPerInch / 44.0;  // bars 22 to the inch, as wide as their spaces
// The human-readable characters are set at most this wide for their height: EAN's digits
// seven modules apart, one under each digit's bars.
constexpr double WidthPerSize = 0.7;

bool digits(std::string_view data)
{
    // An empty string is not counted as digits.
    return !data.empty() && std::all_of(data.begin(), data.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The seven digits of UPC-E (number system and six) for the eleven of UPC-A, by the
// zero-suppression rules; empty when the number has no short form.
std::string suppressZeros(std::string_view upcA)
{
    // Expects eleven digits; only number systems 0 and 1 have a short form.
    if (upcA[0] != '0' && upcA[0] != '1')
        return {};
    const std::string_view maker = upcA.substr(1, 5);
    const std::string_view product = upcA.substr(6, 5);
    std::string six;
    // "01200000345": maker "12000", product "00345". The product starts with "00", so the result
    // is "12"+"345"+"0", giving "0123450".
    if (maker.substr(2) == "000" || maker.substr(2) == "100" || maker.substr(2) == "200") {
        if (product.substr(0, 2) != "00")
            return {};
        six = std::string(maker.substr(0, 2)) + std::string(product.substr(2)) + maker[2];
    } else if (maker.substr(3) == "00") {
        if (product.substr(0, 3) != "000")
            return {};
        six = std::string(maker.substr(0, 3)) + std::string(product.substr(3)) + "3";
    } else if (maker[4] == '0') {
        if (product.substr(0, 4) != "0000")
            return {};
        six = std::string(maker.substr(0, 4)) + product[4] + "4";
    } else {
        // maker "12345" needs a product of 00005 to 00009; "00007" gives "123457".
        if (product.substr(0, 4) != "0000" || product[4] < '5')
            return {};
        six = std::string(maker) + product[4];
    }
    // The char and the string concatenate into one string of seven characters.
    return upcA[0] + six;
}

// The characters of the printer's Code 128 data: a code set letter first, then characters
// of the set in use, the codes that change it and the function codes (which carry no
// character, and are left out); empty when the data breaks the rules.
std::string code128Characters(std::string_view data)
{
    // The first byte must name the starting set, so "B" followed by "AB" gives "AB".
    if (data.size() < 2 || data[0] < 'A' || data[0] > 'C')
        return {};
    char set = data[0];
    std::string characters;
    for (size_t i = 1; i < data.size(); ++i) {
        const auto byte = static_cast<uint8_t>(data[i]);
        // After a shift, one character of the other of sets A and B.
        const auto character = [&](char in, uint8_t b) {
            if (in == 'A' && b <= 0x5F)
                characters += static_cast<char>(b);
            else if (in == 'B' && b >= 0x20 && b <= 0x7F)
                characters += static_cast<char>(b);
            else
                return false;
            return true;
        };
        if (set == 'C') {
            // Set C's three codes switch set or are skipped. Anything else must be a digit pair,
            // so "C1234" gives "1234".
            if (byte == 0x3B || byte == 0x3A) {
                set = byte == 0x3B ? 'A' : 'B';
            } else if (byte == 0x3C) {
                continue;  // FNC1
            } else if (i + 1 < data.size() && digits(data.substr(i, 2))) {
                characters.append(data.substr(i, 2));
                ++i;
            } else {
                return {};
            }
            continue;
        }
        const bool inA = set == 'A';
        // The codes that switch set and shift differ between sets A and B, so they are picked by
        // the set in use.
        const uint8_t toOther = inA ? 0x64 : 0x1E, toC = inA ? 0x63 : 0x1C, shift = inA ? 0x62 : 0x1B;
        const bool function = inA ? (byte >= 0x60 && byte <= 0x66 && byte != 0x62 && byte != 0x63 && byte != 0x64)
                                  : (byte == 0x1F || byte == 0x1A || byte == 0x19 || byte == 0x1D);
        if (byte == toOther) {
            set = inA ? 'B' : 'A';
        } else if (byte == toC) {
            set = 'C';
        } else if (byte == shift) {
            // The shift consumes the next byte in the other set. If the data ends after the shift,
            // the whole data is refused.
            if (++i >= data.size() || !character(inA ? 'B' : 'A', static_cast<uint8_t>(data[i])))
                return {};
        } else if (!function && !character(set, byte)) {
            return {};
        }
    }
    return characters.empty() ? std::string {} : characters;
}

struct Input {
    int symbology = 0;
    int option = 0;  // zint's option_2
    std::string data;
};

// What libzint is to encode for the command; nothing when the printer would refuse it.
std::optional<Input> inputFor(const BarCodeCommand& command)
{
    // With bit 0 set, the data omits the check digit and libzint computes it. Without it, the data
    // carries the digit, and the _CHK symbologies take the last digit as given.
    const bool addCheck = (command.flags & 1) != 0;
    const std::string_view data = command.data;
    const size_t n = data.size();
    switch (static_cast<Symbology>(command.symbology)) {
    case Symbology::Ean13:
        if (!digits(data) || n != (addCheck ? 12u : 13u))
            return {};
        return Input { addCheck ? BARCODE_EANX : BARCODE_EANX_CHK, 0, std::string(data) };
    case Symbology::Ean8:
        if (!digits(data) || n != (addCheck ? 7u : 8u))
            return {};
        return Input { addCheck ? BARCODE_EANX : BARCODE_EANX_CHK, 0, std::string(data) };
    case Symbology::UpcA:
        if (!digits(data) || n != (addCheck ? 11u : 12u))
            return {};
        return Input { addCheck ? BARCODE_UPCA : BARCODE_UPCA_CHK, 0, std::string(data) };
    case Symbology::UpcE: {
        if (!digits(data))
            return {};
        // Eleven or twelve digits are the UPC-A form and are shortened; seven or eight are already
        // the UPC-E form.
        const size_t full = addCheck ? 11 : 12, shortForm = addCheck ? 7 : 8;
        std::string seven;
        // Only the first eleven digits are shortened, so a check digit the data gives is left out.
        if (n == full)
            seven = suppressZeros(data.substr(0, 11));
        else if (n == shortForm)
            seven = std::string(data.substr(0, 7));
        if (seven.empty())
            return {};
        // "012000003455" with bit 0 clear becomes "0123450" plus the given "5".
        return Input { addCheck ? BARCODE_UPCE : BARCODE_UPCE_CHK, 0, addCheck ? seven : seven + data.back() };
    }
    case Symbology::Interleaved2Of5:
        if (!digits(data) || n < 2)
            return {};
        // An option_2 of 1 asks libzint to add the check digit.
        return Input { BARCODE_C25INTER, addCheck ? 1 : 0, std::string(data) };
    case Symbology::Code39: {
        const bool valid = std::all_of(data.begin(), data.end(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')
                || std::string_view(" $%+-./").find(c) != std::string_view::npos;
        });
        if (!valid || n == 0)
            return {};
        return Input { BARCODE_CODE39, addCheck ? 1 : 0, std::string(data) };
    }
    case Symbology::Code128: {
        std::string characters = code128Characters(data);
        if (characters.empty())
            return {};
        return Input { BARCODE_CODE128, 0, std::move(characters) };
    }
    case Symbology::Postnet: {
        if (!digits(data))
            return {};
        // With bit 0 set, the 5, 9 or 11 digits go to libzint as they are.
        if (addCheck)
            return (n == 5 || n == 9 || n == 11) ? std::optional(Input { BARCODE_POSTNET, 0, std::string(data) })
                                                 : std::nullopt;
        if (n != 6 && n != 10 && n != 12)
            return {};
        int sum = 0;
        for (const char c : data)
            sum += c - '0';
        // "123455" sums to 20 and passes as "12345", leaving libzint to add the check again.
        // "123454" sums to 19 and is refused.
        if (sum % 10 != 0)
            return {};  // the check digit given is wrong
        return Input { BARCODE_POSTNET, 0, std::string(data.substr(0, n - 1)) };
    }
    }
    // Reached by a symbology number that no case above matches.
    return {};
}

struct SymbolDeleter {
    // Lets unique_ptr free the libzint symbol on every return.
    void operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }
};

// The characters a reader reads from the symbol, check digits included.
std::string readData(const zint_symbol& symbol, const Input& input)
{
    std::string text(reinterpret_cast<const char*>(symbol.text));
    if (input.symbology == BARCODE_POSTNET) {
        int sum = 0;
        for (const char c : input.data)
            sum += c - '0';
        // Recomputes the check digit: "12345" sums to 15, and (10-5)%10 gives "123455". A sum of
        // 20 gives 0, not 10.
        return input.data + static_cast<char>('0' + (10 - sum % 10) % 10);
    }
    if (input.symbology == BARCODE_CODE39)
        text.erase(std::remove(text.begin(), text.end(), '*'), text.end());
    if (input.symbology == BARCODE_CODE128)
        return input.data;
    return text;
}

}  // namespace

std::optional<PrintedBarCode> printBarCode(const BarCodeCommand& command, const BarCodeUnits& units, double x, double y)
{
    // Refuses a module width outside 2 to 5 dots or a space adjustment outside -3 to 3.
    if (command.moduleDots < 2 || command.moduleDots > 5 || command.spaceAdjustment < -3 || command.spaceAdjustment > 3)
        return {};
    const auto input = inputFor(command);
    if (!input)
        return {};
    const bool postnet = input->symbology == BARCODE_POSTNET;
    // The module width in units; POSTNET always uses its fixed module whatever m says.
    const double module = postnet ? PostnetModule : command.moduleDots * units.moduleDot;
    const double barLength = std::clamp(command.barLength * units.lengthStep, MinimumBarLength, MaximumBarLength);

    const std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    if (!symbol)
        return {};
    symbol->symbology = input->symbology;
    symbol->option_2 = input->option;
    symbol->input_mode = DATA_MODE;
    symbol->scale = 0.5f;  // vector coordinates in modules
    // Given in modules, so that after scaling by module the normal bars come out barLength long.
    symbol->height = static_cast<float>(barLength / module);
    // The text is drawn unless bit 1 of the flags is set, and never for POSTNET.
    symbol->show_hrt = (command.flags & 2) == 0 && !postnet;
    // A failure in either call gives nothing; symbol is freed by its deleter.
    if (ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(input->data.data()),
            static_cast<int>(input->data.size()))
            >= ZINT_ERROR
        || ZBarcode_Buffer_Vector(symbol.get(), 0) >= ZINT_ERROR)
        return {};

    std::vector<const zint_vector_rect*> rectangles;
    for (const zint_vector_rect* rect = symbol->vector->rectangles; rect; rect = rect->next)
        rectangles.push_back(rect);
    // Sorted by left edge, keeping libzint's order for bars with the same x.
    std::stable_sort(rectangles.begin(), rectangles.end(),
        [](const zint_vector_rect* a, const zint_vector_rect* b) { return a->x < b->x; });
    // Each space is widened by the adjustment: a bar moves by it once for every space to
    // its left.
    const double space = postnet ? 0 : command.spaceAdjustment * units.spaceStep;
    // The distinct left edges in increasing order, for counting the spaces to a bar's left.
    std::vector<float> starts;
    for (const zint_vector_rect* rect : rectangles)
        if (starts.empty() || rect->x > starts.back())
            starts.push_back(rect->x);
    const auto shift = [&](double at) {
        // lower_bound counts the starts left of at. With starts 0, 2 and 5 and a space of 2, the
        // bar at 5 moves by 2×2=4.
        return space * static_cast<double>(std::lower_bound(starts.begin(), starts.end(), at) - starts.begin());
    };
    // The total widening of the symbol: the space times one less than the number of bars.
    const double gaps = starts.empty() ? 0 : shift(starts.back());

    PrintedBarCode printed;
    BarCode& code = printed.code;
    code.symbology = static_cast<Symbology>(command.symbology);
    code.data = readData(*symbol, *input);
    double left = 0, top = 0, right = 0, bottom = 0;
    float tallest = 0;
    for (const zint_vector_rect* rect : rectangles)
        tallest = std::max(tallest, rect->height);
    for (const zint_vector_rect* rect : rectangles) {
        Bar bar { x + rect->x * module + shift(rect->x), y + rect->y * module, rect->width * module,
            rect->height * module };
        if (postnet) {
            // Bars as tall as the tallest are long, the rest short. The bottoms of all bars line
            // up at y + PostnetLong.
            bar.height = rect->height >= tallest ? PostnetLong : PostnetShort;
            bar.y = y + PostnetLong - bar.height;
        }
        if (code.bars.empty()) {
            // The first bar seeds the bounding box, and later bars widen it.
            left = bar.x, top = bar.y, right = bar.x + bar.width, bottom = bar.y + bar.height;
        } else {
            left = std::min(left, bar.x), top = std::min(top, bar.y);
            right = std::max(right, bar.x + bar.width), bottom = std::max(bottom, bar.y + bar.height);
        }
        code.bars.push_back(bar);
    }
    // A symbol with no bars prints nothing.
    if (code.bars.empty())
        return {};
    code.x = left;
    code.y = top;
    code.width = right - left;
    code.height = bottom - top;
    // Also covers libzint's full width, stretched by the gaps, so the print position moves past
    // the whole symbol.
    printed.right = std::max(right, x + symbol->vector->width * module + gaps);

    for (const zint_vector_string* string = symbol->vector->strings; string; string = string->next) {
        const std::string_view characters(
            reinterpret_cast<const char*>(string->text), static_cast<size_t>(string->length));
        if (characters.empty())
            continue;
        const double size = string->fsize * module;
        const double count = static_cast<double>(characters.size());
        // Characters are at most 0.7 of their size wide and are narrowed to fit the string's
        // width. Size 10 with 3 characters in a width of 15 gives min(7, 5)=5.
        double advance = size * WidthPerSize;
        if (string->width > 0)
            advance = std::min(advance, string->width * module / count);
        double start = string->x * module;
        // halign 0 centres the text on x and 2 ends it there; any other value starts it there.
        if (string->halign == 0)
            start -= advance * count / 2;
        else if (string->halign == 2)
            start -= advance * count;
        TextRun run;
        // Shifted like the bars under it, so the text follows the widened spaces.
        run.x = static_cast<int32_t>(std::lround(x + start + shift(string->x)));
        run.height = std::max(1, static_cast<int>(std::lround(size)));
        // The runs' cells put the baseline at 0.84 of their height from the top.
        run.y = static_cast<int32_t>(std::lround(y + string->y * module - run.height * 0.84));
        run.advance = std::max(1, static_cast<int>(std::lround(advance)));
        run.text.assign(characters.begin(), characters.end());
        // The print position also goes past the end of the text.
        printed.right = std::max(printed.right, run.x + advance * count);
        printed.text.push_back(std::move(run));
    }
    return printed;
}

}  // namespace vm::escp
