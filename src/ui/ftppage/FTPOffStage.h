#pragma once

#include "cameras/FTPPageActions.h"

#include <QWidget>

class FTPButton;
class FTPLink;
class QVBoxLayout;

// The stage card while the receiver is off: a picture of the missing link
// between camera and Mac, the title and lead, the big button that opens the
// receiver and the link to the camera set-up manual.
class FTPOffStage : public QWidget {
    Q_OBJECT
public:
    explicit FTPOffStage(const FTPPageActions& actions, QWidget* parent = nullptr);
    void show(bool narrow);
    FTPButton* openButton() const { return m_open; }
    FTPLink* setupLink() const { return m_setup; }

private:
    QVBoxLayout* m_column;
    FTPButton* m_open;
    FTPLink* m_setup;
    bool m_narrow = false;
    double m_scale = 1;
};
