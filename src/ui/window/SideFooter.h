#pragma once

#include <QWidget>

class Dot;
class IconLabel;
class TextLabel;

// The sidebar's status block: set-up state, whether auto-send runs, the
// route points that need attention and the studio's storage.
class SideFooter : public QWidget {
    Q_OBJECT
public:
    struct State {
        bool setup = true; // set-up not finished
        bool running = false;
        int issues = 0;
        QString storage;

        bool operator==(const State&) const = default;
    };

    explicit SideFooter(QWidget* parent = nullptr);
    void show(const State& state);

private:
    Dot* m_dot;
    TextLabel* m_state;
    TextLabel* m_web;
    QWidget* m_issues;
    TextLabel* m_issuesText;
    TextLabel* m_storage;
};
