#include "export/TextToHtml.h"

#include <optional>
#include <string>
#include <system_error>

#include "export/StagedFile.h"
#include "platform/fs/Files.h"
#include "print/LineReader.h"

namespace vm::exporters {

namespace {

// Large enough that writing costs few system calls, small enough to stay in cache.
constexpr size_t FlushBytes = size_t {1} << 20;

}  // namespace

void convertToHtml(const std::filesystem::path& printFile, const std::filesystem::path& htmlFile, HtmlScheme scheme,
                   const HtmlColours& colours, const util::DOSEFONTcHR& codes)
{
    const HtmlLineConverter converter(scheme, colours, codes);
    try {
        print::LineReader reader(printFile);
        StagedFile out(htmlFile);
        std::string buffer = converter.head();
        buffer.reserve(FlushBytes + FlushBytes / 4);
        while (const auto line = reader.next()) {
            converter.append(*line, buffer);
            buffer += "<br>\r\n";
            if (buffer.size() >= FlushBytes) {
                out.write(buffer);
                buffer.clear();
            }
        }
        buffer += HtmlLineConverter::tail();
        out.write(buffer);
        out.commit();
    } catch (const std::system_error& failure) {
        // Only the line reader throws these: the print file could not be read.
        platform::fs::raiseFor(failure.code(), printFile);
    }
}

}  // namespace vm::exporters
