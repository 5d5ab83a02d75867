#pragma once

#include "cameras/FTPPageActions.h"

#include <QWidget>

class FTPLink;

// The camera settings to switch on besides the four values, and the note
// that the Mac's address may change with the Wi-Fi; a popover's content.
class FTPCameraExtras : public QWidget {
    Q_OBJECT
public:
    explicit FTPCameraExtras(const FTPPageActions& actions, QWidget* parent = nullptr);
    FTPLink* manualLink() const { return m_link; }

private:
    FTPLink* m_link;
};
