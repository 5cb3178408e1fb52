/*
 * Builds and runs the modal page-setup dialog. The header, footer and four margin fields start
 * from the stored page-setup values, and the orientation buttons start from `landscape`. On OK the
 * edited texts go back to the store under the same keys, `landscape` is set and the function
 * returns true. The paper size and source choices are shown but never read back.
 */
#include "frontend/qt/BrowserPageSetupDialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/store/PageSetupValues.h"

namespace vm::frontend::qt {

namespace {

QString toQString(const std::u16string& text)
{
    // Hands the UTF-16 code units straight to Qt with an explicit length, so no terminator is
    // needed.
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

std::u16string toU16(const QString& text)
{
    // QString holds UTF-16, so its buffer is reinterpreted as char16_t; the length comes from
    // size(), not from a terminator.
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
}

}  // namespace

bool runBrowserPageSetupDialog(QWidget* parent, bool& landscape)
{
    using namespace platform::store::pagesetup;
    // The dialog lives on the stack and owns every widget made below through their parents, so the
    // raw pointers stay valid after exec() until the function returns.
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Page Setup"));
    auto* layout = new QVBoxLayout(&dialog);

    auto* paper = new QGroupBox(QStringLiteral("Paper"), &dialog);
    auto* paperForm = new QFormLayout(paper);
    auto* size = new QComboBox(paper);
    size->addItems({ QStringLiteral("A4"), QStringLiteral("Letter") });
    auto* source = new QComboBox(paper);
    source->addItem(QStringLiteral("Automatically Select"));
    paperForm->addRow(QStringLiteral("Size:"), size);
    paperForm->addRow(QStringLiteral("Source:"), source);
    layout->addWidget(paper);

    auto* texts = new QGroupBox(QStringLiteral("Headers and Footers"), &dialog);
    auto* textsForm = new QFormLayout(texts);
    auto* header = new QLineEdit(toQString(platform::store::readPageSetupValue(Header)), texts);
    auto* footer = new QLineEdit(toQString(platform::store::readPageSetupValue(Footer)), texts);
    textsForm->addRow(QStringLiteral("Header:"), header);
    textsForm->addRow(QStringLiteral("Footer:"), footer);
    layout->addWidget(texts);

    auto* orientation = new QGroupBox(QStringLiteral("Orientation"), &dialog);
    auto* orientationLayout = new QVBoxLayout(orientation);
    auto* portrait = new QRadioButton(QStringLiteral("P&ortrait"), orientation);
    auto* landscapeOption = new QRadioButton(QStringLiteral("L&andscape"), orientation);
    // Grouping keeps the two radio buttons exclusive, so exactly one stays checked.
    auto* group = new QButtonGroup(orientation);
    group->addButton(portrait);
    group->addButton(landscapeOption);
    (landscape ? landscapeOption : portrait)->setChecked(true);
    orientationLayout->addWidget(portrait);
    orientationLayout->addWidget(landscapeOption);
    layout->addWidget(orientation);

    auto* margins = new QGroupBox(QStringLiteral("Margins (inches)"), &dialog);
    auto* marginsForm = new QFormLayout(margins);
    const std::pair<const char*, std::u16string_view> marginNames[]
        = { { "Left:", MarginLeft }, { "Right:", MarginRight }, { "Top:", MarginTop }, { "Bottom:", MarginBottom } };
    // Each edit is kept with its store key so the loop after exec() can write every margin back
    // under its own name.
    std::vector<std::pair<QLineEdit*, std::u16string_view>> marginEdits;
    for (const auto& [label, name] : marginNames) {
        auto* edit = new QLineEdit(toQString(platform::store::readPageSetupValue(name)), margins);
        marginsForm->addRow(QString::fromLatin1(label), edit);
        marginEdits.emplace_back(edit, name);
    }
    layout->addWidget(margins);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);

    // Chains Tab from the paper size through the text fields to the orientation buttons.
    QWidget::setTabOrder(size, source);
    QWidget::setTabOrder(source, header);
    QWidget::setTabOrder(header, footer);
    QWidget::setTabOrder(footer, portrait);
    size->setFocus();

    // Cancel, Escape or closing the window all return false here, before anything is written, so
    // `landscape` and the store stay untouched.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    platform::store::writePageSetupValue(Header, toU16(header->text()));
    platform::store::writePageSetupValue(Footer, toU16(footer->text()));
    // The margins are stored as the typed text; no check here that it is a number.
    for (const auto& [edit, name] : marginEdits)
        platform::store::writePageSetupValue(name, toU16(edit->text()));
    landscape = landscapeOption->isChecked();
    return true;
}

}  // namespace vm::frontend::qt
