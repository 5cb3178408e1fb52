#include "browser/HeaderFooter.h"

#include "automation/Text.h"

namespace vm::browser {

HeaderFooterText expandHeaderFooter(std::u16string_view code, const PageContext& context)
{
    HeaderFooterText text;
    std::u16string* part = &text.left;
    for (size_t i = 0; i < code.size(); ++i) {
        if (code[i] != u'&') {
            *part += code[i];
            continue;
        }
        if (++i == code.size())
            break;
        switch (code[i]) {
        case u'&': *part += u'&'; break;
        case u'w': *part += context.windowTitle; break;
        case u'u': *part += context.url; break;
        case u'd': *part += context.shortDate; break;
        case u'D': *part += context.longDate; break;
        case u't': *part += context.time; break;
        case u'T': *part += context.time24; break;
        case u'p': *part += automation::ascii(std::to_string(context.page)); break;
        case u'P': *part += automation::ascii(std::to_string(context.pageCount)); break;
        case u'b': part = part == &text.left ? &text.centre : &text.right; break;
        default: break;
        }
    }
    return text;
}

}  // namespace vm::browser
