#pragma once

#include <cstdint>

#include "settings/Edition.h"

namespace vm::exporters {

/// The four colours of an HTML page (red + 256 × green + 65536 × blue). The defaults
/// are the stored-colour defaults with a white page.
struct HtmlColours {
    int32_t background = 16777215;
    int32_t doubleWidth = 8388608;
    int32_t bold = 128;
    int32_t condensed = 8388736;
};

/// The colours of the class's conversion: a white page and the text colours stored
/// for the report viewer in section "ReportView" of the edition's settings (the
/// settings file, or the per-user store in the first edition), each key's default
/// when it is absent. A stored value that is not a number raises 13.
HtmlColours storedHtmlColours(settings::Edition edition);

}  // namespace vm::exporters
