/*
 * Hosts the upgrade sheet in a modal dialog and routes Return to its key button.
 */
#include "ui/onboarding/UpgradeDialog.h"

#include "ui/kit/OvButton.h"
#include "ui/onboarding/UpgradeSheet.h"

#include <QKeyEvent>
#include <QVBoxLayout>

UpgradeDialog::UpgradeDialog(UpgradeSheet* sheet, QWidget* parent)
    : QDialog(parent, Qt::Sheet | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_sheet(sheet)
{
    setModal(true);
    setWindowTitle(QStringLiteral("VORBEL VI VADI"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The dialog takes the layout's size hint, so it resizes with the sheet.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(sheet);
}

void UpgradeDialog::keyPressEvent(QKeyEvent* event)
{
    // Covers the keypad's Enter too, and returns before QDialog can press a default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        m_sheet->keyButton()->click();
        return;
    }
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}
