#pragma once

#include "cameras/FTPPageActions.h"
#include "cameras/FTPPageSnapshot.h"

#include <QWidget>

class FTPLink;
class QVBoxLayout;

// The first-time set-up as a numbered checklist: a tick for each step done,
// the next step marked in the accent colour, and a link into the manual for
// each step not done yet.
class FTPStepsList : public QWidget {
    Q_OBJECT
public:
    explicit FTPStepsList(const FTPPageActions& actions, QWidget* parent = nullptr);
    void show(const QList<FTPPageSnapshot::Step>& steps);

    class StepRow;
    // The badge of step i: "checkmark", or its number; whether it is the next step.
    QString badge(int i) const;
    bool isNext(int i) const;
    FTPLink* link(int i) const;

private:
    FTPPageActions m_actions;
    QVBoxLayout* m_box;
    QList<StepRow*> m_rows;
};
