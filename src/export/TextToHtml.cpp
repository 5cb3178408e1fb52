#include "export/TextToHtml.h"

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
        while (const auto line = reader.next()) {
            converter.append(*line, out);
            out.append("<br>\r\n");
        }
        out.append(HtmlLineConverter::tail());
        out.flush();
        file.commit();
    } catch (const std::system_error& failure) {
        // Only the line reader's reads throw these: the print file could not be read.
        platform::fs::raiseFor(failure.code(), printFile);
    }
}

}  // namespace vm::exporters
