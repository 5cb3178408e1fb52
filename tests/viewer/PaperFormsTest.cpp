#include <gtest/gtest.h>

#include <string>

#include "escp/Interpreter.h"
#include "viewer/PageModel.h"
#include "viewer/PaperForms.h"

namespace vm::viewer {
namespace {

// 200 pages whose settings change as they go: the pitch every few pages, the UK set
// (which prints "#" as a pound sign) from page 100 on.
std::string ledger()
{
    std::string bytes;
    for (int page = 0; page < 200; ++page) {
        if (page % 10 == 3)
            bytes += "\x1BM";
        if (page % 10 == 7)
            bytes += "\x1BP";
        if (page == 100)
            bytes += "\x1BR\x03";
        bytes += "Page " + std::to_string(page) + " #\r\n\f";
    }
    return bytes;
}

// What the paper view showed before states were kept: every earlier page read anew.
escp::Page readFromTheStart(const PageModel& pages, int32_t index)
{
    escp::Page first;
    bool shown = false;
    escp::Interpreter engine({}, [&](escp::Page&& form) {
        if (shown && first.width == 0)
            first = std::move(form);
    });
    for (int32_t page = 0; page < index; ++page) {
        engine.feed(pages.pageBytes(page));
        engine.feed("\f");
    }
    shown = true;
    engine.feed(pages.pageBytes(index));
    engine.finish();
    return first;
}

TEST(PaperForms, AnyPageInAnyOrderIsTheFormReadFromTheStart)
{
    const PageModel pages = PageModel::fromBytes(ledger());
    PaperForms forms(pages);
    for (int32_t index : { 150, 5, 64, 63, 199, 128, 0, 127, 150, 101 }) {
        SCOPED_TRACE(index);
        const escp::Page expected = readFromTheStart(pages, index);
        const escp::Page form = forms.firstForm(index);
        ASSERT_FALSE(expected.runs.empty());
        EXPECT_EQ(form.runs, expected.runs);
        EXPECT_EQ(form.width, expected.width);
        EXPECT_EQ(form.height, expected.height);
    }
    EXPECT_EQ(forms.firstForm(150).runs.front().text, u"Page 150 \u00A3") << "the UK set of page 100 holds";
    EXPECT_EQ(forms.firstForm(99).runs.front().text, u"Page 99 #");
}

TEST(PaperForms, ClearedFormsReadTheNewPages)
{
    PageModel pages = PageModel::fromBytes(ledger());
    PaperForms forms(pages);
    EXPECT_EQ(forms.firstForm(130).runs.front().text, u"Page 130 \u00A3");
    pages = PageModel::fromBytes(std::string(130, '\f') + "New");
    forms.clear();
    EXPECT_EQ(forms.firstForm(130).runs.front().text, u"New");
}

// The text copied from the paper view: lines top to bottom, each run at its column,
// whatever order the engine printed the runs in (a line printed twice, bold by
// overprinting, or backwards after a carriage return).
TEST(PaperForms, FormTextIsTheLinesAsPrinted)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::u16string text;
    };
    const Case cases[] = {
        { "lines", "Bill 12\r\nTotal  40.00\r\n", u"Bill 12\nTotal  40.00\n" },
        { "a column after a carriage return", "Total\r\t\t40.00\r\n", u"Total           40.00\n" },
        { "bold amounts",
            "Total \x1b"
            "E40.00\x1b"
            "F\r\n",
            u"Total 40.00\n" },
        { "a blank form", "", u"" },
    };
    for (const auto& c : cases) {
        escp::Page form;
        escp::Interpreter engine({}, [&](escp::Page&& printed) {
            if (form.width == 0)
                form = std::move(printed);
        });
        engine.feed(c.bytes);
        engine.finish();
        EXPECT_EQ(formText(form), c.text) << c.name;
    }
}

}  // namespace
}  // namespace vm::viewer
