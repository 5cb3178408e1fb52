#include "frontend/qt/WindowPlacementStore.h"

#include <algorithm>
#include <sstream>

#include "automation/Text.h"
#include "platform/store/UserSettingsStore.h"

namespace vm::frontend::qt {

namespace {

constexpr std::u16string_view Application = u"Vm003";
constexpr std::u16string_view Section = u"Window placement";
// Smaller than this a window is of no use; a restored window never shrinks below it.
constexpr int SmallestWidth = 320;
constexpr int SmallestHeight = 200;

}  // namespace

std::optional<QRect> storedPlacement(std::u16string_view formName)
{
    platform::store::UserSettingsStore store { std::u16string(Application) };
    std::istringstream value(automation::toUtf8(store.read(Section, formName, u"")));
    int left = 0, top = 0, width = 0, height = 0;
    if (!(value >> left >> top >> width >> height) || width <= 0 || height <= 0)
        return std::nullopt;
    return QRect(left, top, width, height);
}

void storePlacement(std::u16string_view formName, const QRect& normal)
{
    std::ostringstream value;
    value << normal.x() << ' ' << normal.y() << ' ' << normal.width() << ' ' << normal.height();
    platform::store::UserSettingsStore store { std::u16string(Application) };
    store.write(Section, formName, automation::fromUtf8(value.str()));
}

QRect placedOnScreen(QRect wanted, const QRect& screen)
{
    // Larger than the screen, restored it would look maximised: three quarters of it.
    if (wanted.width() > screen.width() || wanted.height() > screen.height()) {
        wanted.setSize(screen.size() * 3 / 4);
        wanted.moveCenter(screen.center());
    }
    const QSize smallest = QSize(SmallestWidth, SmallestHeight).boundedTo(screen.size());
    wanted.setSize(wanted.size().expandedTo(smallest));
    const QRect shown = wanted & screen;
    if (shown.width() * shown.height() * 2 < wanted.width() * wanted.height())
        wanted.moveCenter(screen.center());
    // Pulled in whole where it overlaps an edge.
    wanted.moveLeft(std::clamp(wanted.left(), screen.left(), screen.right() - wanted.width() + 1));
    wanted.moveTop(std::clamp(wanted.top(), screen.top(), screen.bottom() - wanted.height() + 1));
    return wanted;
}

}  // namespace vm::frontend::qt
