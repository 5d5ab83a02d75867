#pragma once

#include "ui/window/ScreenPick.h"
#include "ui/window/SlideWindow.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QWebEngineProfile;
class SleepLock;

// What the slideshow takes from outside, so that a test can give it screens.
struct SlideshowEnv {
    // The screens now, in the system's order.
    std::function<QList<ScreenInfo>()> screens;
    // The screen of the main window; none without one.
    std::function<std::optional<QString>()> currentScreen = [] { return std::nullopt; };
    // Where the slideshow goes without a second screen; false when no browser opened.
    std::function<bool(const QUrl&)> openInBrowser;
    // Keeps the display and the computer awake while the slideshow shows.
    std::shared_ptr<SleepLock> awake;
    // The web storage the page runs on; none: the window stays black (tests).
    QWebEngineProfile* profile = nullptr;

    // Over the system's screens; `mainWindowScreen` names the main window's.
    static SlideshowEnv live(QWebEngineProfile& profile, std::function<bool(const QUrl&)> openInBrowser,
                             std::function<std::optional<QString>()> mainWindowScreen);
};

// Shows the gallery's slideshow full screen on a second screen (an external
// one first, never the main window's), keeping the display awake meanwhile;
// with one screen the slideshow opens in the browser, and where no browser
// opens, browserFailed tells the window to say so. The window closes with
// Esc, through close(), and by itself when its screen goes or no second
// screen is left. Main thread only.
class SlideshowController : public QObject {
    Q_OBJECT
public:
    static inline const QString awakeReason = QStringLiteral("Vorbel slideshow");

    explicit SlideshowController(SlideshowEnv env, QObject* parent = nullptr);
    ~SlideshowController() override;

    bool isOpen() const { return m_isOpen; }
    // The window while open.
    SlideWindow* window() const { return m_window; }

    void open(const QUrl& url);
    void close();
    // Looks at the screens again: closes the window when its screen is gone
    // or it is the only screen left. The system's screen changes call it.
    void screensChanged();

signals:
    void isOpenChanged(bool open);
    // One screen and no browser opened the slideshow at `url`.
    void browserFailed(const QUrl& url);

private:
    void show(const QUrl& url, const ScreenInfo& screen);
    void closed();

    SlideshowEnv m_env;
    QPointer<SlideWindow> m_window;
    QString m_screen; // the screen the window fills
    bool m_isOpen = false;
    QList<QMetaObject::Connection> m_screenWatch;
};
