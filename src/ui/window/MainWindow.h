#pragma once

#include "core/Tab.h"
#include "ui/window/Sidebar.h"

#include <QMainWindow>
#include <QMap>

#include <functional>

class QStackedWidget;

// The one main window: the sidebar and the page of the selected tab. Pages
// join the router with setPage(); a tab without one shows a calm
// placeholder. The window only shows what it is told: the selected tab lives
// in the navigation state, which onPick writes and showTab() reads back.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(const QString& version, QWidget* parent = nullptr);

    void setPage(Tab tab, QWidget* page);
    QWidget* page(Tab tab) const { return m_pages.value(tab); }
    void showTab(Tab tab);
    // A screen that stands in front of every page `holds` names (the
    // first-run set-up); the sidebar stays usable. regate() reads the rule again.
    void setGate(QWidget* screen, std::function<bool(Tab)> holds);
    void regate() { showTab(m_tab); }
    Tab tab() const { return m_tab; }
    Sidebar* sidebar() const { return m_sidebar; }
    // The user picked a tab in the sidebar.
    std::function<void(Tab)> onPick = [](Tab) {};
    // The page now on screen (for redrawing only what is seen).
    QWidget* currentPage() const;

    // Minimum content width for a text-size factor: 980 × factor, at most 1300.
    static int minimumWidthFor(double factor);

signals:
    void shown();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void addMenus();

    Sidebar* m_sidebar;
    QStackedWidget* m_stack;
    QMap<Tab, QWidget*> m_pages;
    QWidget* m_gate = nullptr;
    std::function<bool(Tab)> m_holds;
    Tab m_tab = Tab::overview;
};
