#include "platform/pdf/PdfDocument.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <zlib.h>

#include "platform/pdf/PdfError.h"

namespace vm::platform::pdf {

namespace {

constexpr size_t FlushBytes = 1 << 20;
// Fast Flate: four times the speed of the default level for a few per cent more bytes.
constexpr int CompressionLevel = 1;
constexpr int ObjectsPerStream = 200;

}  // namespace

struct PdfDocument::Deflate {
    Deflate();
    ~Deflate();
    z_stream stream {};
};

PdfDocument::PdfDocument(Sink sink)
    : m_sink(std::move(sink))
    , m_deflate(std::make_unique<Deflate>())
{
    // The comment's bytes above 127 tell transfer programs the file is binary.
    write("%PDF-1.5\n%\xE2\xE3\xCF\xD3\n");
}

int PdfDocument::reserve()
{
    m_places.emplace_back();
    return static_cast<int>(m_places.size());
}

void PdfDocument::object(int number, std::string_view body)
{
    Place& place = m_places.at(static_cast<size_t>(number - 1));
    place.index = m_packedCount++;
    m_packedNumbers.push_back(number);
    m_packedIndex += std::to_string(number) + ' ' + std::to_string(m_packed.size()) + ' ';
    m_packed.append(body);
    m_packed += '\n';
    if (m_packedCount == ObjectsPerStream)
        packObjects();
}

void PdfDocument::stream(int number, std::string_view dictionary, std::string_view data)
{
    const std::string_view packed = compressed(data);
    startObject(number, std::string(dictionary) + " /Filter /FlateDecode", packed.size());
    write(packed);
    write("\nendstream\nendobj\n");
}

void PdfDocument::finish(int catalog, int info)
{
    packObjects();
    const int self = reserve();
    // Each entry: its type (0 free, 1 at an offset, 2 in an object stream), the offset or
    // the object stream's number, and the generation or the index in the object stream.
    std::string table;
    const auto entry = [&table](int type, uint64_t where, int which) {
        table += static_cast<char>(type);
        for (int shift = 32; shift >= 0; shift -= 8)
            table += static_cast<char>((where >> shift) & 0xFF);
        table += static_cast<char>((which >> 8) & 0xFF);
        table += static_cast<char>(which & 0xFF);
    };
    entry(0, 0, 0xFFFF);
    m_places.back().offset = m_offset + m_buffer.size();
    for (const Place& place : m_places) {
        if (place.objectStream > 0)
            entry(2, static_cast<uint64_t>(place.objectStream), place.index);
        else if (place.offset != 0)
            entry(1, place.offset, 0);
        else
            throw PdfError("a PDF object was reserved and never written");
    }
    const uint64_t start = m_places.back().offset;
    const std::string_view packed = compressed(table);
    startObject(self,
        "/Type /XRef /Size " + std::to_string(m_places.size() + 1) + " /W [1 5 2] /Root " + std::to_string(catalog)
            + " 0 R /Info " + std::to_string(info) + " 0 R /Filter /FlateDecode",
        packed.size());
    write(packed);
    write("\nendstream\nendobj\nstartxref\n" + std::to_string(start) + "\n%%EOF\n");
    flush();
}

void PdfDocument::packObjects()
{
    if (m_packedCount == 0)
        return;
    const int number = reserve();
    for (const int packed : m_packedNumbers)
        m_places[static_cast<size_t>(packed - 1)].objectStream = number;
    m_packedNumbers.clear();
    const std::string_view packed = compressed(m_packedIndex + m_packed);
    startObject(number,
        "/Type /ObjStm /N " + std::to_string(m_packedCount) + " /First " + std::to_string(m_packedIndex.size())
            + " /Filter /FlateDecode",
        packed.size());
    write(packed);
    write("\nendstream\nendobj\n");
    m_packedIndex.clear();
    m_packed.clear();
    m_packedCount = 0;
}

void PdfDocument::startObject(int number, std::string_view dictionary, size_t length)
{
    m_places.at(static_cast<size_t>(number - 1)).offset = m_offset + m_buffer.size();
    write(std::to_string(number) + " 0 obj\n<< ");
    write(dictionary);
    write(" /Length " + std::to_string(length) + " >>\nstream\n");
}

std::string_view PdfDocument::compressed(std::string_view data)
{
    // One compressor for all streams: setting one up for each would map and fault in a
    // quarter of a megabyte of tables every time.
    z_stream& zlib = m_deflate->stream;
    if (deflateReset(&zlib) != Z_OK)
        throw PdfError("cannot compress a PDF stream");
    const size_t bound = deflateBound(&zlib, static_cast<uLong>(data.size()));
    if (m_compressed.size() < bound)  // only grown: a resize up fills the new part
        m_compressed.resize(bound);
    zlib.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zlib.avail_in = static_cast<uInt>(data.size());
    zlib.next_out = reinterpret_cast<Bytef*>(m_compressed.data());
    zlib.avail_out = static_cast<uInt>(bound);
    if (deflate(&zlib, Z_FINISH) != Z_STREAM_END)
        throw PdfError("cannot compress a PDF stream");
    return std::string_view(m_compressed.data(), zlib.total_out);
}

PdfDocument::Deflate::Deflate()
{
    if (deflateInit(&stream, CompressionLevel) != Z_OK)
        throw PdfError("cannot start compressing a PDF");
}

PdfDocument::Deflate::~Deflate()
{
    deflateEnd(&stream);
}

PdfDocument::~PdfDocument() = default;

void PdfDocument::write(std::string_view bytes)
{
    m_buffer.append(bytes);
    if (m_buffer.size() >= FlushBytes)
        flush();
}

void PdfDocument::flush()
{
    m_sink(m_buffer);
    m_offset += m_buffer.size();
    m_buffer.clear();
}

void appendLiteral(std::string& out, std::string_view text)
{
    out += '(';
    for (const char c : text) {
        switch (c) {
        case '(':
        case ')':
        case '\\': out += '\\', out += c; break;
        // A line end inside a string would be read back as a plain LF.
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        default: out += c;
        }
    }
    out += ')';
}

void appendNumber(std::string& out, double value)
{
    if (std::abs(value) < 0.0005) {
        out += '0';
        return;
    }
    char digits[32];
    auto [end, error] = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 3);
    std::string_view text(digits, static_cast<size_t>(end - digits));
    while (text.back() == '0')
        text.remove_suffix(1);
    if (text.back() == '.')
        text.remove_suffix(1);
    out += text;
}

}  // namespace vm::platform::pdf
