// A print file turned into a web page, as the export and the HTML view do it. Each line
// must come out exactly as the converter's rules say: a chain of plain replacements,
// applied one after the other to the whole line. The one-pass converter is compared
// with that chain, and the written page of a file without form feeds with its lines
// converted one by one.
//
// Input: one option byte (bit 0: the page scheme, through expHTml_1; else the plain
// scheme, through convertToHtml), then the print file's bytes.

#include <array>
#include <string>
#include <vector>

#include "automation/Text.h"
#include "export/ExpHtml.h"
#include "export/HtmlLineConverter.h"
#include "export/TextToHtml.h"
#include "fuzz/FuzzSupport.h"
#include "platform/fs/CodePage.h"
#include "platform/fs/Files.h"
#include "util/HtmlText.h"

namespace {

using namespace vm;
using exporters::HtmlLineConverter;
using exporters::HtmlScheme;

std::string replaceAll(std::string text, std::string_view find, std::string_view replacement)
{
    std::string out;
    size_t from = 0;
    for (size_t at = text.find(find); at != std::string::npos; at = text.find(find, from)) {
        out.append(text, from, at - from);
        out += replacement;
        from = at + find.size();
    }
    out.append(text, from);
    return out;
}

// The replacements in the converter's order. A code's replacement is what the converter
// makes of a line holding only that code; a code it leaves alone replaces itself.
class ReferenceConverter {
public:
    ReferenceConverter(const HtmlLineConverter& converter, const util::DOSEFONTcHR& codes)
        : m_codePage(platform::fs::systemCodePage())
    {
        const auto& codePage = m_codePage;
        for (const std::u16string& code : { codes.BBon, codes.BBoff, codes.Bon, codes.Boff, codes.Con, codes.Coff,
                 codes.UnLOn, codes.UnLoff, codes.C80, std::u16string(u"\f") }) {
            const std::string bytes = codePage.encode(code);
            std::string replacement;
            converter.append(bytes, replacement);
            m_steps.push_back({ bytes, replacement });
        }
    }

    std::string convert(std::string_view line) const
    {
        std::string text = replaceAll(std::string(line), "&", "&amp;");
        text = replaceAll(text, "<", "&lt;");
        text = replaceAll(text, ">", "&gt;");
        text = replaceAll(text, " ", "&nbsp;");
        for (const auto& [find, replacement] : m_steps)
            text = replaceAll(text, find, replacement);
        std::string page;
        for (const char byte : text)
            page += util::htmlUtf8(std::u16string(1, m_codePage.toUnit(static_cast<unsigned char>(byte))));
        return page;
    }

private:
    const platform::fs::CodePage& m_codePage;
    std::vector<std::pair<std::string, std::string>> m_steps;
};

struct Scheme {
    HtmlScheme scheme;
    exporters::HtmlColours colours;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static const util::DOSEFONTcHR codes;
    static const std::array<Scheme, 2> schemes { Scheme { HtmlScheme::Plain, {} },
        Scheme { HtmlScheme::Page, { 15790320, 255, 32768, 16711680 } } };
    const Scheme& chosen = schemes[data[0] & 1];
    const std::string_view bytes = fuzz::bytesOf(data + 1, size - 1);

    const HtmlLineConverter converter(chosen.scheme, chosen.colours, codes);
    const ReferenceConverter reference(converter, codes);
    std::string expected = converter.head();
    for (const auto line : fuzz::printFileLines(bytes)) {
        std::string converted;
        converter.append(line, converted);
        const std::string wanted = reference.convert(line);
        if (converted != wanted)
            fuzz::fail("a line converts otherwise than its replacements give", wanted);
        expected += converted + "<br>\r\n";
    }
    expected += HtmlLineConverter::tail();

    // Form feeds become page breaks held back over empty lines, and the last one is left
    // out (the export's own tests cover that); without them the page is its lines.
    if (bytes.find('\f') != std::string_view::npos)
        return 0;
    const auto printFile = fuzz::writeScratchFile("report.prn", bytes);
    const auto htmlFile = fuzz::scratchFolder() / "report.html";
    if (chosen.scheme == HtmlScheme::Page)
        exporters::expHTml_1(automation::fromUtf8(printFile.string()), automation::fromUtf8(htmlFile.string()), 1,
            chosen.colours, codes, settings::Edition::Current);
    else
        exporters::convertToHtml(printFile, htmlFile, chosen.scheme, chosen.colours, codes);
    if (platform::fs::readBytes(htmlFile) != expected)
        fuzz::fail("the written page differs from its lines converted one by one");
    return 0;
}
