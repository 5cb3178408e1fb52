// Prints a file through PrintFile as a host's direct print does (draft, condensed, 12-inch
// pages, one copy, no tear): raw_print_tool FILE PRINTER. The printer may be "" for the
// default printer. Exit status 0 when the job was handed to the spooler; otherwise the
// messages PrintFile showed go to stderr.
#include <cstdio>

#include "automation/Text.h"
#include "platform/ui/HeadlessUi.h"
#include "print/PrintFile.h"
#include "settings/IniSettingsStore.h"
#include "settings/ModuleState.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: raw_print_tool FILE PRINTER\n");
        return 2;
    }
    using vm::automation::fromUtf8;
    vm::settings::IniSettingsStore settings([] { return vm::settings::moduleState().SettingsName; });
    int16_t counter = 0;
    uint8_t tear = 0, tearIn = 0, tearOut = 0;
    const vm::print::PrintContext context {vm::settings::Edition::Current, &settings};
    const bool printed = vm::print::PrintFile(fromUtf8(argv[1]), fromUtf8(argv[2]), u"", counter, 6,
                                              /*paperHeight=*/12, /*draft=*/true, /*condensed=*/1,
                                              /*semiCondensed=*/0, /*copies=*/1, /*minusOneLine=*/0, tear, tearIn,
                                              tearOut, context);
    for (const auto& shown : vm::platform::ui::headlessUi().takeShown())
        std::fprintf(stderr, "%s: %s\n", vm::automation::toUtf8(shown.title).c_str(),
                     vm::automation::toUtf8(shown.prompt).c_str());
    return printed ? 0 : 1;
}
