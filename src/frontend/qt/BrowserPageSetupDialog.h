#pragma once

class QWidget;

namespace vm::frontend::qt {

/// The browser's page-setup dialog, modal: paper size and source, header, footer,
/// orientation and the four margins (inches), in that order of the Tab key, the focus
/// first on the paper size, OK the default button. Starts from the stored page-setup
/// values and `landscape`; on OK stores the header, footer and margins and sets
/// `landscape`. False when cancelled.
bool runBrowserPageSetupDialog(QWidget* parent, bool& landscape);

}  // namespace vm::frontend::qt
