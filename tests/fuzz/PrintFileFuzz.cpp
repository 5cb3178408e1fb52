// A print file sent as a raw job, as PrintFile sends it: read line by line and written
// to the printer with the ESC/P set-up around it. The job goes to a printer in memory.
//
// Input: a flag byte (bit 0 draft, 1 condensed, 2 12 cpi, 3 one line less, 4 tear,
// 5-6 the edition, 7 a heading), the paper height as a signed 16-bit number (little
// end first), the number of copies (0 to 3 are used), then the stored tear amounts
// ("Ttt") up to the first LF, then the file.

#include <string>
#include <vector>

#include "automation/AutomationError.h"
#include "automation/Text.h"
#include "fuzz/FuzzSupport.h"
#include "platform/spool/RawPrinter.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/HeadlessUi.h"
#include "print/LineReader.h"
#include "print/PrintFile.h"

namespace {

using namespace vm;

using platform::spool::SpoolStatus;

class MemoryPrinter final : public platform::spool::RawPrinter {
public:
    SpoolStatus open(std::u16string_view) override { return SpoolStatus::done(); }
    SpoolStatus startDoc(std::u16string_view) override { return SpoolStatus::done(); }
    SpoolStatus startPage() override { return SpoolStatus::done(); }
    SpoolStatus write(std::string_view bytes) override
    {
        m_job += bytes;
        return SpoolStatus::done();
    }
    SpoolStatus endPage() override { return SpoolStatus::done(); }
    SpoolStatus endDoc() override { return SpoolStatus::done(); }
    void close() override { }

    const std::string& job() const { return m_job; }

private:
    std::string m_job;
};

// Holds only the tear amounts.
class TearSettings final : public platform::store::SettingsStore {
public:
    explicit TearSettings(std::u16string Ttt)
        : m_Ttt(std::move(Ttt))
    { }
    std::u16string read(std::u16string_view, std::u16string_view key, std::u16string_view defaultValue) override
    {
        return automation::equalsIgnoreCase(key, u"Ttt") ? m_Ttt : std::u16string(defaultValue);
    }
    void write(std::u16string_view, std::u16string_view, std::u16string_view) override { }

private:
    std::u16string m_Ttt;
};

settings::Edition editionOf(uint8_t flags)
{
    switch ((flags >> 5) & 3) {
    case 1: return settings::Edition::Intermediate;
    case 2: return settings::Edition::First;
    default: return settings::Edition::Current;
    }
}

// The line reader must give the lines the platform's input gives, twice over a rewind.
void checkLineReader(const std::filesystem::path& file, std::string_view bytes)
{
    const auto expected = fuzz::printFileLines(bytes);
    print::LineReader reader(file);
    for (int pass = 0; pass < 2; ++pass) {
        size_t count = 0;
        while (const auto line = reader.next()) {
            if (count >= expected.size() || *line != expected[count])
                fuzz::fail("the line reader cuts the file otherwise");
            ++count;
        }
        if (count != expected.size())
            fuzz::fail("the line reader stops early");
        reader.rewind();
    }
}

// Apart from the first edition, which changes the first line's end, the file goes out
// `copies` times as its lines, each ended by CR LF unless it ends with a form feed.
std::string expectedText(std::string_view bytes, uint8_t copies)
{
    std::string text;
    for (uint8_t copy = 0; copy < copies; ++copy) {
        for (const auto line : fuzz::printFileLines(bytes)) {
            text += line;
            if (line.empty() || line.back() != '\f')
                text += "\r\n";
        }
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    const uint8_t flags = data[0];
    const auto paperHeight = static_cast<int16_t>(data[1] | (data[2] << 8));
    const uint8_t copies = data[3] & 3;
    const auto [Ttt, bytes] = fuzz::splitAtLineFeed(fuzz::bytesOf(data + 4, size - 4));

    const auto file = fuzz::writeScratchFile("job.prn", bytes);
    checkLineReader(file, bytes);

    MemoryPrinter printer;
    TearSettings settings(automation::fromUtf8(Ttt));
    const settings::Edition edition = editionOf(flags);
    const print::PrintContext context { edition, &settings, nullptr, &printer };
    int16_t counter = 0;
    uint8_t tear = (flags >> 4) & 1, tearIn = 0, tearOut = 0;
    bool printed = false;
    try {
        printed = print::PrintFile(automation::fromUtf8(file.string()), u"Dot", (flags & 128) ? u"SALES" : u"", counter,
            0, paperHeight, flags & 1, (flags >> 1) & 1, (flags >> 2) & 1, copies, (flags >> 3) & 1, tear, tearIn,
            tearOut, context);
    } catch (const automation::AutomationError& error) {
        // A negative stored tear amount is refused before anything is sent.
        if (error.number() != 6 || tear != 1 || !printer.job().empty())
            throw;
    }
    platform::ui::headlessUi().takeShown();

    const bool heightFits = paperHeight >= 0 && paperHeight <= 255;
    if (printed != (heightFits && printer.job().size() > 0))
        fuzz::fail("a job was refused or half sent");
    if (printed && edition != settings::Edition::First
        && printer.job().find(expectedText(bytes, copies)) == std::string::npos)
        fuzz::fail("the job does not hold the file's lines");
    return 0;
}
