#include "platform/spool/PdfJob.h"

#include "platform/spool/TrackedJob.h"

namespace vm::platform::spool {

SpoolStatus submitPdf(
    const DriverTarget& target, std::u16string_view documentName, std::string_view pdf, int copies, bool twoSided)
{
    return submitDocument(target, documentName, pdf, DocumentKind::Pdf, copies, twoSided);
}

}  // namespace vm::platform::spool
