#pragma once

#include "cameras/FTPPageActions.h"
#include "cameras/FTPPageSnapshot.h"

#include <QWidget>

class FTPLink;
class QVBoxLayout;
class TextLabel;

// Why the link is rated weak or fair: the drops and seconds per photo that
// led to it, the camera setting that helps most and the manual's page on
// slow sending. A popover's content.
class FTPWhyWeak : public QWidget {
    Q_OBJECT
public:
    explicit FTPWhyWeak(const FTPPageActions& actions, QWidget* parent = nullptr);
    void show(const FTPPageSnapshot& s, const QList<FTPCameraRow>& cams);
    QString title() const;
    QStringList lines() const;

private:
    TextLabel* m_title;
    QVBoxLayout* m_linesBox;
    QList<QWidget*> m_lines;
    TextLabel* m_note;
};
