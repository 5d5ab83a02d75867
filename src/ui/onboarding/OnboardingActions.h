#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class OnboardingModel;

// What the first-run screen can ask for; each calls the set-up model.
struct OnboardingActions {
    std::function<void(int step)> goTo = [](int) {};
    std::function<void()> next = [] {};
    std::function<void()> scrolledToEnd = [] {};
    std::function<void()> accept = [] {};
    std::function<void()> install = [] {};
    std::function<void(const QString&)> setCodeDraft = [](const QString&) {};
    std::function<void()> submit = [] {};
    std::function<void()> start = [] {};
    std::function<void(const QUrl&)> openURL = [](const QUrl&) {};

    // The actions bound to the set-up model; links open through `openURL`.
    static OnboardingActions bind(OnboardingModel& model, std::function<void(const QUrl&)> openURL);
};
