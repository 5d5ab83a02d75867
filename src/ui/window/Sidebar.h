#pragma once

#include "core/Tab.h"
#include "ui/window/SideFooter.h"

#include <QColor>
#include <QFrame>
#include <QMap>

#include <functional>

class Dot;
class QAbstractButton;
class TextLabel;

// The main window's sidebar: the application's name and version, one row
// per tab, and the status block at the bottom.
class Sidebar : public QFrame {
    Q_OBJECT
public:
    struct State {
        int pending = 0;       // badge on the sending row from 1 on
        QColor ftpColor;       // the FTP receiver's dot
        QString ftpText;       // and its line
        SideFooter::State footer;

        bool operator==(const State&) const = default;
    };

    explicit Sidebar(const QString& version, QWidget* parent = nullptr);

    // Called when the user picks a tab.
    std::function<void(Tab)> onPick = [](Tab) {};
    void select(Tab tab);
    void show(const State& state);
    const State& shown() const { return m_shown; }
    QAbstractButton* row(Tab tab) const { return m_rows.value(tab); }
    // The footer's FTP line: its bold title and the state after it.
    TextLabel* ftpTitle() const { return m_ftpTitle; }
    TextLabel* ftpState() const { return m_ftpText; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    class Row;

    QMap<Tab, QAbstractButton*> m_rows;
    Row* m_syncRow = nullptr;
    Row* m_ftpRow = nullptr;
    Dot* m_ftpDot;
    TextLabel* m_ftpTitle;
    TextLabel* m_ftpText;
    SideFooter* m_footer;
    State m_shown;
};
