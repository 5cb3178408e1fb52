#include "escp/DataKind.h"

#include <unistd.h>

#include "platform/fs/Files.h"

namespace vm::escp {

namespace {

struct Magic {
    std::string_view start;
    const char* what;
};

// The starts of files people drop by mistake where print files go.
constexpr Magic Magics[] = {
    { "\x89PNG\r\n\x1a\n", "a PNG picture" },
    { "\xff\xd8\xff", "a JPEG picture" },
    { "GIF87a", "a GIF picture" },
    { "GIF89a", "a GIF picture" },
    { std::string_view("II*\0", 4), "a TIFF picture" },
    { std::string_view("MM\0*", 4), "a TIFF picture" },
    { "RIFF", "a RIFF file (a WebP picture or a sound)" },
    { "PK\x03\x04", "a ZIP archive (or an office document)" },
    { "\x1f\x8b", "a gzip archive" },
    { "BZh", "a bzip2 archive" },
    { std::string_view("\xfd"
                       "7zXZ\0",
          6),
        "an xz archive" },
    { "7z\xbc\xaf\x27\x1c", "a 7-Zip archive" },
    { "Rar!\x1a\x07", "a RAR archive" },
    { "\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1", "an office document (Word, Excel)" },
    { "{\\rtf", "an RTF document" },
    { "\x7f"
      "ELF",
        "a program" },
    { "%!PS", "a PostScript document" },
};

// Bytes below 32 that print files use: the printer's control codes.
bool controlCode(unsigned char byte)
{
    switch (byte) {
    case 0x07:
    case 0x08:
    case 0x09:
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x0E:
    case 0x0F:
    case 0x11:
    case 0x12:
    case 0x13:
    case 0x14:
    case 0x18:
    case 0x1B: return true;
    default: return false;
    }
}

}  // namespace

Sniffed sniff(std::string_view head)
{
    head = head.substr(0, SniffBytes);
    if (head.empty())
        return { DataKind::Empty, {} };
    if (head.starts_with("%PDF-"))
        return { DataKind::Pdf, "a PDF document" };
    for (const Magic& magic : Magics) {
        if (head.starts_with(magic.start))
            return { DataKind::Other, magic.what };
    }
    // ESC/P data may carry graphics, all binary, but always after an ESC that starts them.
    if (head.find('\x1b') != std::string_view::npos)
        return {};
    size_t binary = 0;
    for (const char c : head) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 && !controlCode(byte))
            ++binary;
    }
    // Text in any code page has next to none; a tenth is far beyond any print file's.
    if (binary * 10 > head.size())
        return { DataKind::Other, "binary data" };
    return {};
}

Sniffed sniffFile(const std::filesystem::path& path)
{
    const int fd = platform::fs::openForReading(path);
    std::string head(SniffBytes, '\0');
    size_t got = 0;
    while (got < head.size()) {
        const ssize_t n = ::read(fd, head.data() + got, head.size() - got);
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    head.resize(got);
    return sniff(head);
}

std::string notPrinterData(const std::filesystem::path& path, const Sniffed& sniffed)
{
    return path.string() + " is " + sniffed.what + ", not printer data: it is not printed";
}

}  // namespace vm::escp
