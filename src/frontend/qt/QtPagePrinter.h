#pragma once

#include <memory>
#include <string>

#include <QPainter>

#include "frontend/qt/PrinterDevice.h"
#include "richtext/RichText.h"
#include "viewer/PagePrinter.h"

namespace vm::frontend::qt {

/// What printPage prints of `box`, as the rich-text control's SelPrint does: the
/// selection SelStart .. SelStart + SelLength − 1 with its formats, or the whole text
/// when nothing is selected. The copy has box's Font.Size and no selection.
richtext::RichText printedPart(const richtext::RichText& box);

/// A driver job on a PrinterDevice: each printPage is one page, painted with
/// RichTextPainter::paintPage from the top left of the page's printable area (scaled
/// down evenly when the page is larger than that area), in the fonts, sizes and colours
/// of the screen (hidden sequences stay 1-point white; control
/// characters are never drawn). A job destroyed before finish() is aborted and leaves
/// nothing in the spooler.
class QtPagePrinter final : public viewer::PagePrinter {
public:
    explicit QtPagePrinter(std::unique_ptr<PrinterDevice> device);
    ~QtPagePrinter() override;
    QtPagePrinter(const QtPagePrinter&) = delete;
    QtPagePrinter& operator=(const QtPagePrinter&) = delete;

    void printPage(const richtext::RichText& box) override;
    /// A job without pages sends nothing and succeeds.
    bool finish(std::u16string& reason) override;

private:
    std::unique_ptr<PrinterDevice> m_device;
    QPainter m_painter;
    std::u16string m_failure;  // the first failure; later pages are dropped
    bool m_finished = false;
};

/// Makes viewer::openPagePrinter open QtPagePrinter jobs on PrinterDevice printers.
void installQtPagePrinter();

}  // namespace vm::frontend::qt
