#include "frontend/qt/RichTextBinding.h"

#include "automation/Conversions.h"
#include "frontend/qt/GuardedEvent.h"
#include "frontend/qt/InputMapping.h"
#include "frontend/qt/RichTextView.h"
#include "viewer/RichTextControl.h"

namespace vm::frontend::qt {

using automation::Variant;

QWidget* createRichTextWidget(forms::Form& form, forms::Control& control, QWidget* parent)
{
    auto* host = dynamic_cast<viewer::RichTextHost*>(&form);
    richtext::RichText* model = host ? host->richText(control.name()) : nullptr;
    if (!model)
        return nullptr;
    auto* view = new RichTextView(*model, parent);
    auto mouseArgs = [](const RichTextView::MouseInput& input) {
        return std::vector<Variant> { buttonOf(input.button), shiftOf(input.modifiers),
            static_cast<float>(input.twips.x()), static_cast<float>(input.twips.y()) };
    };
    RichTextView::Hooks hooks;
    hooks.mousePressed = [&form, &control, mouseArgs](const RichTextView::MouseInput& input) {
        guarded([&] {
            form.setFocus(control);
            auto args = mouseArgs(input);
            control.raise(u"MouseDown", args);
        });
    };
    hooks.mouseReleased = [&control, mouseArgs](const RichTextView::MouseInput& input) {
        guarded([&] {
            auto args = mouseArgs(input);
            control.raise(u"MouseUp", args);
        });
    };
    hooks.clicked = [&control] { guarded([&] { control.raise(u"Click"); }); };
    hooks.keyPressed = [&form, &control](const RichTextView::KeyInput& input) {
        guarded([&] { form.keyDown(control, keyCodeOf(input.key), shiftOf(input.modifiers)); });
        return false;
    };
    hooks.keyReleased = [&form, &control](const RichTextView::KeyInput& input) {
        guarded([&] { form.keyUp(control, keyCodeOf(input.key), shiftOf(input.modifiers)); });
    };
    hooks.characterTyped = [&control](char16_t character) {
        return guarded([&] {
            std::vector<Variant> args { static_cast<int16_t>(character) };
            control.raise(u"KeyPress", args);
            return static_cast<char16_t>(automation::CInt(args[0]));
        });
    };
    view->setHooks(std::move(hooks));
    return view;
}

}  // namespace vm::frontend::qt
