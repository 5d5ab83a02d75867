/*
 * Puts the slideshow in a frameless black window over one screen. The constructor builds the web
 * page and its view when it gets a profile, place() then moves the window to a screen and gives it
 * the keyboard, and load() sends the page to an address. An event filter on the whole application
 * turns Esc into close(), and closeEvent() announces the closing so that the owner can clean up.
 */
#include "ui/window/SlideWindow.h"

#include "ui/kit/WebHolder.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <QWebEngineFullScreenRequest>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>
#include <QWindow>

namespace {

// The profile's agent is the studio pages'; the slideshow's requests carry its own.
class AgentInterceptor : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        info.setHttpHeader(QByteArrayLiteral("User-Agent"), SlideWindow::agent().toLatin1());
    }
};

} // namespace

QString SlideWindow::agent()
{
    return WebHolder::agentName + QStringLiteral("/1.0 Safari");
}

SlideWindow::SlideWindow(QWebEngineProfile* profile)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setWindowTitle(QStringLiteral("สไลด์โชว์"));
    // Closing only hides the window; the owner hears closing() and decides when it is deleted.
    setAttribute(Qt::WA_DeleteOnClose, false);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);

    if (profile) {
        auto* page = new QWebEnginePage(profile, this);
        page->setUrlRequestInterceptor(new AgentInterceptor(page));
        page->setBackgroundColor(Qt::black);
        page->settings()->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, true);
        connect(page, &QWebEnginePage::fullScreenRequested, this,
                [](QWebEngineFullScreenRequest request) { request.accept(); });
        m_web = new QWebEngineView(this);
        m_web->setPage(page);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_web);
    }
    // The page takes most keys; Esc is seen before it.
    qApp->installEventFilter(this);
}

SlideWindow::~SlideWindow()
{
    // The view goes before its page, and both before the profile.
    delete m_web;
}

void SlideWindow::place(const ScreenInfo& screen)
{
    for (QScreen* s : QGuiApplication::screens()) {
        if (s->name() == screen.id) {
            winId(); // makes the native window, whose screen is set below
            windowHandle()->setScreen(s);
        }
    }
    // Where no screen name equals screen.id the loop changes nothing, and this geometry alone
    // decides the place.
    setGeometry(screen.geometry);
    showFullScreen();
    raise();
    activateWindow();
    if (m_web)
        m_web->setFocus();
    else
        setFocus();
}

void SlideWindow::load(const QUrl& url)
{
    if (m_web)
        m_web->load(url);
}

void SlideWindow::closeEvent(QCloseEvent* event)
{
    // Emitted while the window is still alive: a directly connected slot may use it but must not
    // delete it on the spot.
    emit closing();
    event->accept();
}

bool SlideWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sees the events of every object in the application, so the window() test leaves
    // Esc in other windows alone. A QWindow that gets the key first is no QWidget and passes
    // through; returning true for the widget keeps the key from the page.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == this && isVisible()) {
            close();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
