#pragma once

#include "tools/OnboardingSnapshot.h"

#include <QWidget>

class StepBadge;
class LinkButton;
class QVBoxLayout;
class TextLabel;

// One numbered row of the first-run screen: the badge (number, or a tick
// once done), the title with its look-again link, the detail line and the
// step's own content below.
class StepRow : public QWidget {
    Q_OBJECT
public:
    StepRow(int number, const QString& title, QWidget* content, QWidget* parent = nullptr);

    void show(OnboardingSnapshot::Row row, const QString& detail, bool lookAgain, bool contentOpen);
    void setTitle(const QString& title);
    // Pressed "ดูอีกครั้ง".
    std::function<void()> onLookAgain = [] {};

private:
    StepBadge* m_badge;
    TextLabel* m_title;
    LinkButton* m_again;
    TextLabel* m_detail;
    QWidget* m_content;
};
