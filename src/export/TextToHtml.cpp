#include "export/TextToHtml.h"

#include <string_view>
#include <system_error>

#include "export/OutputBuffer.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/Files.h"
#include "print/LineReader.h"

namespace vm::exporters {

namespace {

// Large enough that writing costs few system calls and the disk gets long runs, small
// enough to stay mostly in cache.
constexpr size_t BlockBytes = size_t { 1 } << 20;
constexpr std::string_view LineEnd = "<br>\r\n";

void appendRepeated(OutputBuffer& out, std::string_view text, size_t times)
{
    for (size_t i = 0; i < times; ++i)
        out.append(text);
}

}  // namespace

void convertToHtml(const std::filesystem::path& printFile, const std::filesystem::path& htmlFile, HtmlScheme scheme,
    const HtmlColours& colours, const util::DOSEFONTcHR& codes)
{
    const HtmlLineConverter converter(scheme, colours, codes);
    try {
        print::LineReader reader(printFile);
        platform::fs::AtomicFile file(htmlFile);
        OutputBuffer out(BlockBytes, &file);
        out.append(converter.head());
        // The form feeds that end a line wait, with the line ends after them, for a line
        // with something on it: the printer ejects no sheet for empty lines, and the last
        // form feed ends a page that ends anyway (its break would add an empty one).
        size_t heldBreaks = 0;
        size_t heldLineEnds = 0;
        while (const auto line = reader.next()) {
            if (heldBreaks > 0 && line->empty()) {
                ++heldLineEnds;
                continue;
            }
            appendRepeated(out, PageBreak, heldBreaks);
            appendRepeated(out, LineEnd, heldLineEnds);
            const size_t kept = line->find_last_not_of('\f') + 1;  // 0 when none is kept
            converter.append(line->substr(0, kept), out);
            heldBreaks = line->size() - kept;
            heldLineEnds = heldBreaks > 0 ? 1 : 0;
            if (heldBreaks == 0)
                out.append(LineEnd);
        }
        if (heldBreaks > 0)
            appendRepeated(out, PageBreak, heldBreaks - 1);
        out.append(HtmlLineConverter::tail());
        out.flush();
        file.commit();
    } catch (const std::system_error& failure) {
        // Only the line reader's reads throw these: the print file could not be read.
        platform::fs::raiseFor(failure.code(), printFile);
    }
}

}  // namespace vm::exporters
