#pragma once

#include <QDialog>

class UpgradeSheet;

// The upgrade sheet in front of the main window. Escape and the window's
// close button leave it open; Return presses the key button, the only way
// to end it.
class UpgradeDialog : public QDialog {
    Q_OBJECT
public:
    UpgradeDialog(UpgradeSheet* sheet, QWidget* parent);

    void reject() override {}

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    UpgradeSheet* m_sheet;
};
