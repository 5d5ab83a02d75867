#pragma once

#include "ui/onboarding/OnboardingActions.h"
#include "tools/OnboardingSnapshot.h"

#include <QWidget>

class OvButton;
class QLineEdit;
class StudioStatusCard;
class TextLabel;

// The studio-key step: the key field with its button, the error and the
// typing hint while open; the studio's card once the key was accepted.
class KeyStep : public QWidget {
    Q_OBJECT
public:
    explicit KeyStep(const OnboardingActions& actions, QWidget* parent = nullptr);
    void show(const OnboardingSnapshot& snapshot);
    QLineEdit* field() const { return m_field; }
    OvButton* enter() const { return m_enter; }

private:
    QWidget* m_panel;
    QLineEdit* m_field;
    OvButton* m_enter;
    QWidget* m_errorRow;
    TextLabel* m_error;
    StudioStatusCard* m_card;
    bool m_errorShown = false;
};
