/*
 * Test helpers for the rich text tests. The PrintTo overloads let GoogleTest print CharFormat and
 * Run values when an expectation fails. show turns UTF-16 text into readable UTF-8 for failure
 * messages. RecordingClient logs each client notification as a string, in the order the calls
 * arrive.
 */
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "automation/Text.h"
#include "richtext/CharFormat.h"
#include "richtext/RichText.h"
#include "richtext/RichTextClient.h"

namespace vm::richtext {

// Inside a TEST body `Run` names the fixture's member function.
using Runs = std::vector<Run>;

inline void PrintTo(const CharFormat& f, std::ostream* os)
{
    *os << "{color " << f.color << (f.bold ? " bold" : "") << (f.underline ? " underline" : "") << " size " << f.size
        << "}";
}

inline void PrintTo(const Run& run, std::ostream* os)
{
    *os << "[" << run.start << "+" << run.length << " ";
    PrintTo(run.format, os);
    *os << "]";
}

}  // namespace vm::richtext

namespace vm::test {

// Readable UTF-8 for failure messages, control characters as \xNN.
inline std::string show(std::u16string_view text)
{
    std::string out;
    // Each UTF-16 unit is converted on its own, so a character outside the BMP reaches toUtf8 as
    // two separate one-unit views.
    for (const char16_t c : text) {
        if (c < 0x20) {
            static constexpr char digits[] = "0123456789ABCDEF";
            out += "\\x";
            // c is below 0x20, so c >> 4 is 0 or 1 and the escape always has two hex digits: a
            // tab, 9, prints as \x09.
            out += digits[c >> 4];
            out += digits[c & 15];
        } else {
            out += automation::toUtf8(std::u16string_view(&c, 1));
        }
    }
    return out;
}

// Records what a view is told, in order.
class RecordingClient : public richtext::RichTextClient {
public:
    explicit RecordingClient(const richtext::RichText* model = nullptr)
        : m_model(model)
    { }

    void textChanged() override { events.push_back("text"); }
    void selectionChanged() override { events.push_back("selection"); }
    void formatChanged(int32_t start, int32_t length) override
    {
        events.push_back("format " + std::to_string(start) + " " + std::to_string(length));
        // Visibility is sampled only when a model was given. For a default-constructed client
        // visibleDuringFormat stays empty; otherwise it gains one entry per format event.
        if (m_model)
            visibleDuringFormat.push_back(m_model->visible());
    }
    void viewStateChanged() override { events.push_back("view"); }

    std::vector<std::string> events;
    std::vector<bool> visibleDuringFormat;

private:
    const richtext::RichText* m_model;
};

}  // namespace vm::test
