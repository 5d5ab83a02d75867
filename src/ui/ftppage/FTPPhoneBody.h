#pragma once

#include "cameras/FTPPageActions.h"
#include "cameras/FTPPageSnapshot.h"

#include <QWidget>

class FTPCopyButton;
class FTPQR;
class OvButton;
class IconLabel;
class TextLabel;

// The phone check: the QR code of the check page, its address with a copy
// button, when a phone last opened it (or why it cannot be opened), and the
// self-test button with the last result. Full: a titled column with a large
// code (popovers); compact: a small code beside the details (the fold).
class FTPPhoneBody : public QWidget {
    Q_OBJECT
public:
    FTPPhoneBody(const FTPPageActions& actions, bool compact, QWidget* parent = nullptr);
    void show(const FTPPageSnapshot& s);

    // The self-test button, also used by the help strip.
    static OvButton* testButton(const FTPPageActions& actions);
    static void showTestButton(OvButton* button, const FTPPageSnapshot& s);

    OvButton* selfTest() const { return m_test; }
    QWidget* linkRow() const { return m_link; }
    TextLabel* addressLabel() const { return m_address; }
    QString checkText() const;
    bool checkMarkShown() const;
    QString resultText() const;

private:
    FTPQR* m_qr;
    QWidget* m_link;
    TextLabel* m_address;
    FTPCopyButton* m_copy;
    TextLabel* m_check;
    IconLabel* m_checkMark;
    OvButton* m_test;
    TextLabel* m_result;
};
