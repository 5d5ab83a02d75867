#pragma once

#include "ui/window/ScreenPick.h"

#include <QWidget>

class QWebEngineProfile;
class QWebEngineView;

// The borderless black window that shows the gallery's slideshow full
// screen on one screen. Esc closes it wherever the keyboard focus is inside
// it, the page included. It is never taken for the main window.
class SlideWindow : public QWidget {
    Q_OBJECT
public:
    // The slideshow's user agent.
    static QString agent();

    // With a profile the window shows the page in a web view on it (and
    // shares its storage); without one it stays black (tests).
    explicit SlideWindow(QWebEngineProfile* profile);
    ~SlideWindow() override;

    // Fills `screen`, in front of other windows, and takes the keyboard.
    void place(const ScreenInfo& screen);
    // Loads `url`; nothing without a web view.
    void load(const QUrl& url);
    QWebEngineView* web() const { return m_web; }

signals:
    void closing();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWebEngineView* m_web = nullptr;
};
