#include "viewer/PagePrinter.h"

namespace vm::viewer {

namespace {

PagePrinterFactory& factory()
{
    static PagePrinterFactory installed;
    return installed;
}

}  // namespace

void setPagePrinterFactory(PagePrinterFactory newFactory)
{
    factory() = std::move(newFactory);
}

std::unique_ptr<PagePrinter> openPagePrinter(std::u16string_view printerName, std::u16string_view documentName)
{
    if (!factory())
        return nullptr;
    return factory()(printerName, documentName);
}

}  // namespace vm::viewer
