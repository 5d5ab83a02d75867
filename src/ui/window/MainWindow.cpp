/*
 * Joins the sidebar to a stack holding one page per tab, plus an optional gate screen in front of
 * some of them. The choice of what is on screen is made in showTab(); replacing a page, setting
 * the gate and regate() all lead back to it. A sidebar click only calls onPick, so the page
 * changes when the owner answers with showTab().
 */
#include "ui/window/MainWindow.h"

#include "ui/kit/UIScale.h"
#include "ui/window/Placeholder.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QShortcut>
#include <QStackedWidget>

#include <cmath>

MainWindow::MainWindow(const QString& version, QWidget* parent)
    : QMainWindow(parent)
    , m_sidebar(new Sidebar(version))
    , m_stack(new QStackedWidget)
{
    setWindowTitle(QStringLiteral("VORBEL VI VADI"));
    setObjectName(QStringLiteral("main"));
    auto* central = new QWidget;
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_sidebar);
    row->addWidget(m_stack, 1);
    setCentralWidget(central);

    // Every visible tab starts with a placeholder, which a later setPage() for that tab replaces.
    for (const Tab tab : Tabs::visible())
        setPage(tab, new Placeholder(Tabs::icon(tab), Tabs::title(tab)));
    // The lambda looks up the window's onPick on each click, so the owner may assign it after
    // construction.
    m_sidebar->onPick = [this](Tab tab) { onPick(tab); };
    showTab(m_tab);
    addMenus();

    UIScale::shared().watch(this, [this](double s) { setMinimumSize(minimumWidthFor(s), 640); });
    resize(minimumWidthFor(UIScale::shared().factor()) + 100, 720);
}

int MainWindow::minimumWidthFor(double factor)
{
    // Factor 1.25 gives 1225; factor 1.5 would give 1470 and is held at 1300.
    return static_cast<int>(std::min(980 * factor, 1300.0));
}

void MainWindow::setPage(Tab tab, QWidget* page)
{
    if (QWidget* old = m_pages.value(tab)) {
        // removeWidget() does not delete the page, so it is disposed of here, later from the event
        // loop in case one of its handlers is still running.
        m_stack->removeWidget(old);
        old->deleteLater();
    }
    m_pages.insert(tab, page);
    m_stack->addWidget(page);
    if (tab == m_tab)
        showTab(tab);
}

void MainWindow::showTab(Tab tab)
{
    m_tab = tab;
    m_sidebar->select(tab);
    // The rule is asked on each call and its answer is not stored, so a changed answer shows only
    // after regate() or another showTab(). `m_holds` must be callable once a gate is set.
    if (m_gate && m_holds(tab))
        m_stack->setCurrentWidget(m_gate);
    else if (QWidget* page = m_pages.value(tab))
        m_stack->setCurrentWidget(page);
}

void MainWindow::setGate(QWidget* screen, std::function<bool(Tab)> holds)
{
    m_gate = screen;
    m_holds = std::move(holds);
    m_stack->addWidget(screen);
    showTab(m_tab);
}

QWidget* MainWindow::currentPage() const
{
    return m_stack->currentWidget();
}

void MainWindow::showEvent(QShowEvent* event)
{
    // Qt also sends show events when a minimized window is restored, so shown() can fire more than
    // once.
    QMainWindow::showEvent(event);
    emit shown();
}

void MainWindow::addMenus()
{
    auto& scale = UIScale::shared();
    QMenu* app = menuBar()->addMenu(QStringLiteral("แอพ"));
    QAction* quit = app->addAction(QStringLiteral("ออกจากแอพ"), qApp, &QApplication::quit);
    quit->setShortcut(QKeySequence::Quit);

    QMenu* view = menuBar()->addMenu(QStringLiteral("มุมมอง"));
    QAction* bigger = view->addAction(QStringLiteral("ขยายตัวอักษร"), &scale, &UIScale::bigger);
    bigger->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Plus));
    QAction* smaller = view->addAction(QStringLiteral("ย่อตัวอักษร"), &scale, &UIScale::smaller);
    smaller->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
    QAction* reset = view->addAction(QStringLiteral("ขนาดปกติ (100%)"), &scale, &UIScale::reset);
    reset->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    scale.watch(this, [bigger, smaller, &scale](double) {
        bigger->setEnabled(scale.canBigger());
        smaller->setEnabled(scale.canSmaller());
    });
    // Ctrl+= grows the text too, as on keyboards where "+" needs Shift.
    auto* equal = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Equal), this);
    connect(equal, &QShortcut::activated, &scale, &UIScale::bigger);
}
