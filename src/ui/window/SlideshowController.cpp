/*
 * Decides where a slideshow runs and cleans up after it. open() asks ScreenPick for a screen and
 * goes on to show(), or falls back to the browser. show() makes or reuses the one window, takes
 * the awake lock and starts watching the screens. Esc, close() and a lost screen all end in the
 * window's closing signal, and closed() then undoes what show() set up.
 */
#include "ui/window/SlideshowController.h"

#include "platform/ScreenSaverLock.h"
#include "platform/SleepLock.h"
#include "ui/window/SlideWindow.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

SlideshowEnv SlideshowEnv::live(QWebEngineProfile& profile, std::function<bool(const QUrl&)> openInBrowser,
                                std::function<std::optional<QString>()> mainWindowScreen)
{
    SlideshowEnv env;
    env.screens = [] {
        QList<ScreenInfo> list;
        for (const QScreen* s : QGuiApplication::screens())
            list.append(ScreenPick::info(*s));
        return list;
    };
    env.currentScreen = std::move(mainWindowScreen);
    env.openInBrowser = std::move(openInBrowser);
    env.awake = std::make_shared<ScreenSaverLock>();
    env.profile = &profile;
    return env;
}

SlideshowController::SlideshowController(SlideshowEnv env, QObject* parent)
    : QObject(parent)
    , m_env(std::move(env))
{
}

SlideshowController::~SlideshowController()
{
    // Deleting the window sends no closing signal, so closed() does not run and the lock is
    // released here.
    delete m_window.data();
    if (m_env.awake)
        m_env.awake->release();
}

void SlideshowController::open(const QUrl& url)
{
    const QList<ScreenInfo> screens = m_env.screens();
    if (const std::optional<ScreenInfo> screen = ScreenPick::choose(screens, m_env.currentScreen()))
        show(url, *screen);
    else if (!m_env.openInBrowser(url))
        emit browserFailed(url);
}

void SlideshowController::show(const QUrl& url, const ScreenInfo& screen)
{
    if (!m_window) {
        m_window = new SlideWindow(m_env.profile);
        connect(m_window, &SlideWindow::closing, this, &SlideshowController::closed);
    }
    m_screen = screen.id;
    m_window->place(screen);
    m_window->load(url);
    // Another open() while the window is up only moves it and loads the new address; listeners are
    // told once.
    if (!m_isOpen) {
        m_isOpen = true;
        emit isOpenChanged(true);
    }
    if (m_env.awake && !m_env.awake->isHeld())
        m_env.awake->hold(awakeReason);
    if (m_screenWatch.isEmpty()) {
        // After the system has settled its screen list.
        for (auto signal : {&QGuiApplication::screenAdded, &QGuiApplication::screenRemoved}) {
            m_screenWatch.append(connect(qApp, signal, this, &SlideshowController::screensChanged,
                                         Qt::QueuedConnection));
        }
    }
}

void SlideshowController::close()
{
    if (m_window)
        m_window->close();
}

void SlideshowController::screensChanged()
{
    if (!m_window)
        return;
    const QList<ScreenInfo> screens = m_env.screens();
    const bool stillThere = std::any_of(screens.begin(), screens.end(),
                                        [this](const ScreenInfo& s) { return s.id == m_screen; });
    // Example: of two screens the other one goes. The slideshow's is still there, but a count of 1
    // closes it anyway.
    if (screens.size() < 2 || !stillThere)
        close();
}

void SlideshowController::closed()
{
    SlideWindow* window = m_window;
    if (!window)
        return;
    // Stops the page and its sound before the window goes.
    window->load(QUrl(QStringLiteral("about:blank")));
    // Cleared before the signal, so window() is already null for its listeners and a repeated
    // closing returns early above.
    m_window = nullptr;
    // This runs inside the window's closeEvent(), so a direct delete would destroy the object
    // during its own call.
    window->deleteLater();
    m_isOpen = false;
    emit isOpenChanged(false);
    if (m_env.awake)
        m_env.awake->release();
    // Emptying the list lets the next show() connect again.
    for (const QMetaObject::Connection& c : std::exchange(m_screenWatch, {}))
        disconnect(c);
}
