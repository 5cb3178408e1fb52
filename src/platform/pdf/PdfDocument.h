#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vm::platform::pdf {

/// A PDF file written front to back, for documents too long to keep: objects go out as
/// they are made (an object may refer to one reserved earlier and written later), the
/// cross-reference stream at the end. Objects other than streams are packed, a few
/// hundred at a time, into compressed object streams: a page costs a few bytes.
class PdfDocument {
public:
    using Sink = std::function<void(std::string_view)>;

    explicit PdfDocument(Sink sink);
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    /// A number for an object written later.
    int reserve();
    /// Writes object `number`, `body` being its value ("<< ... >>", "[ ... ]"), into the
    /// object stream being filled.
    void object(int number, std::string_view body);
    /// Writes object `number` as a stream compressed with Flate; `dictionary` holds the
    /// entries besides /Length and /Filter ("/Type /XObject ...", or nothing).
    void stream(int number, std::string_view dictionary, std::string_view data);
    /// Writes the cross-reference stream naming the catalogue and the document
    /// information, and hands out what is still buffered.
    void finish(int catalog, int info);

private:
    // Where an object is: at an offset of the file, or the index-th in an object stream.
    struct Place {
        uint64_t offset = 0;  // 0: not written yet
        int objectStream = 0;
        int index = 0;
    };

    void packObjects();
    void startObject(int number, std::string_view dictionary, size_t length);
    std::string_view compressed(std::string_view data);
    void write(std::string_view bytes);
    void flush();

    struct Deflate;
    Sink m_sink;
    std::unique_ptr<Deflate> m_deflate;
    std::string m_buffer;
    uint64_t m_offset = 0;  // of the buffer's first byte in the file
    std::vector<Place> m_places;  // of each object, by number - 1
    std::string m_compressed;
    std::string m_packedIndex;  // of the object stream being filled: "number offset ..."
    std::string m_packed;  // its objects
    int m_packedCount = 0;
    std::vector<int> m_packedNumbers;
};

/// Appends `text` as a PDF literal string, parentheses included.
void appendLiteral(std::string& out, std::string_view text);

/// Appends a number as a PDF writes it: at most three decimals, no trailing zeros.
void appendNumber(std::string& out, double value);

}  // namespace vm::platform::pdf
