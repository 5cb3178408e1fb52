#include "server/Class1Members.h"
#include "sticker/Frm0010Sticker.h"

namespace vm::server {

using namespace automation;

void addStickerMembers(Class1Table& table, settings::Edition)
{
    // Shows the thread's one sticker window (loading it when needed) and returns at once.
    table.add({ u"StickerPrint", MemberKind::Method, {}, std::nullopt, [](Class1& self, CallArgs&) {
                   sticker::Frm0010Sticker::present(self.edition());
                   return Variant();
               } });
}

}  // namespace vm::server
