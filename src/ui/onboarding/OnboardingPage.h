#pragma once

#include "ui/onboarding/OnboardingActions.h"
#include "tools/OnboardingSnapshot.h"

#include <QWidget>

class AgreementStep;
class KeyStep;
class OvButton;
class PluginStep;
class StepRow;
class TextLabel;

// The first-run screen: one card with the three numbered steps (agreement,
// plug-in and folders, studio key) and the start button. It shows what each
// snapshot says and acts only through its actions.
class OnboardingPage : public QWidget {
    Q_OBJECT
public:
    explicit OnboardingPage(OnboardingActions actions = {}, QWidget* parent = nullptr);
    void show(const OnboardingSnapshot& snapshot);

    AgreementStep* agreement() const { return m_agreement; }
    PluginStep* plugin() const { return m_plugin; }
    KeyStep* key() const { return m_key; }
    OvButton* startButton() const { return m_start; }

private:
    OnboardingActions m_actions;
    AgreementStep* m_agreement;
    PluginStep* m_plugin;
    KeyStep* m_key;
    TextLabel* m_subtitle;
    StepRow* m_rows[3];
    OvButton* m_start;
};
