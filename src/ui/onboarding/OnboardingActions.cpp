/*
 * Wires each action to the set-up model through a QPointer, which turns null when the model is
 * destroyed, so an action called after that does nothing.
 */
#include "ui/onboarding/OnboardingActions.h"

#include "tools/OnboardingModel.h"

#include <QPointer>

OnboardingActions OnboardingActions::bind(OnboardingModel& model, std::function<void(const QUrl&)> openURL)
{
    const QPointer<OnboardingModel> m(&model);
    const auto call = [m](void (OnboardingModel::*op)()) {
        return [m, op] {
            if (m)
                (m.data()->*op)();
        };
    };
    OnboardingActions a;
    a.goTo = [m](int step) {
        if (m)
            m->goTo(step);
    };
    a.next = call(&OnboardingModel::next);
    a.scrolledToEnd = call(&OnboardingModel::setScrolledToEnd);
    a.accept = call(&OnboardingModel::accept);
    a.install = call(&OnboardingModel::install);
    a.setCodeDraft = [m](const QString& text) {
        if (m)
            m->setCodeDraft(text);
    };
    a.submit = call(&OnboardingModel::submit);
    a.start = call(&OnboardingModel::start);
    // This replaces the no-op default, so the caller must pass a callable function; calling an
    // empty std::function throws.
    a.openURL = std::move(openURL);
    return a;
}
