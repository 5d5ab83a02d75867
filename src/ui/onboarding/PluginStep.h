#pragma once

#include "ui/onboarding/OnboardingActions.h"
#include "tools/OnboardingSnapshot.h"

#include <QWidget>

class OvButton;
class PathCopyRow;
class TextLabel;

// The plug-in and folders step: the install button, its result, the
// Lightroom notice, the folders made, the plug-in's place and the way on.
// On a build that carries no plug-in it is about the folders alone.
class PluginStep : public QWidget {
    Q_OBJECT
public:
    explicit PluginStep(const OnboardingActions& actions, QWidget* parent = nullptr);
    void show(const OnboardingSnapshot& snapshot);
    OvButton* installButton() const { return m_install; }
    OvButton* nextButton() const { return m_next; }

private:
    OvButton* m_install;
    OvButton* m_next;
    TextLabel* m_result;
    QWidget* m_notice;
    PathCopyRow* m_folders[3];
    QWidget* m_modulesPart;
    PathCopyRow* m_modules;
    QWidget* m_nextRow;
};
