#include "util/WindowPlacement.h"

#include "automation/Conversions.h"

namespace vm::util {

using namespace automation;

void cent_scr(Object& window, platform::ui::ScreenTwips screen)
{
    const double width = CDbl(window.get(u"Width"));
    const double height = CDbl(window.get(u"Height"));
    window.put(u"Left", (screen.width - width) / 2);
    window.put(u"Top", (screen.height - 800 - height) / 2);
}

}  // namespace vm::util
