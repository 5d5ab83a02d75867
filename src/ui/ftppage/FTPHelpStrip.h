#pragma once

#include "cameras/FTPPageActions.h"
#include "cameras/FTPPageSnapshot.h"

#include <QWidget>

class FTPPhoneBody;
class IconLabel;
class PopPanel;
class OvButton;
class QAbstractButton;
class QHBoxLayout;
class TextLabel;

// The strip under the waiting stage for a camera that does not connect: the
// phone-check QR (a click opens the full check in a popover), "ยังต่อไม่ติด?"
// with the self-test line, and the self-test and manual buttons.
class FTPHelpStrip : public QWidget {
    Q_OBJECT
public:
    explicit FTPHelpStrip(const FTPPageActions& actions, QWidget* parent = nullptr);
    void show(const FTPPageSnapshot& s, double padH);

    QAbstractButton* qrButton() const { return m_qr; }
    OvButton* selfTest() const { return m_test; }
    OvButton* manualButton() const { return m_manual; }
    QString line() const;
    TextLabel* lineLabel() const { return m_line; }
    bool lineMarkShown() const;
    PopPanel* popover() const { return m_popover; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QHBoxLayout* m_row;
    QAbstractButton* m_qr;
    IconLabel* m_lineMark;
    TextLabel* m_line;
    OvButton* m_test;
    OvButton* m_manual;
    FTPPhoneBody* m_phone;
    PopPanel* m_popover;
    double m_scale = 1;
};
