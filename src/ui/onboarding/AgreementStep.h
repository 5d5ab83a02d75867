#pragma once

#include "ui/onboarding/OnboardingActions.h"
#include "tools/OnboardingSnapshot.h"

#include <QWidget>

class LinkButton;
class OvButton;
class QScrollArea;
class TextLabel;

// The agreement in a fixed-height box that must be scrolled to its end
// before the accept button can be pressed, with the link to the web version.
class AgreementStep : public QWidget {
    Q_OBJECT
public:
    explicit AgreementStep(const OnboardingActions& actions, QWidget* parent = nullptr);
    void show(const OnboardingSnapshot& snapshot);
    QScrollArea* box() const { return m_box; }
    OvButton* acceptButton() const { return m_accept; }
    // The end marker's bottom edge lies inside the visible box.
    bool endInView() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void checkEnd();

    const OnboardingActions& m_actions;
    QScrollArea* m_box;
    QWidget* m_end;
    TextLabel* m_status;
    LinkButton* m_terms;
    OvButton* m_accept;
    std::optional<QUrl> m_termsURL;
    bool m_reported = false;
};
