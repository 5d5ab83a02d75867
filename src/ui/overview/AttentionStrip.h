#pragma once

#include "status/OverviewActions.h"
#include "status/OverviewSnapshot.h"
#include "ui/kit/Card.h"

class HLine;
class IconLabel;
class IconTile;
class OvButton;
class QHBoxLayout;
class TextLabel;
class UISwitch;

// The one-line verdict under the header while the status is not ok: the
// status title and fix on a card tinted in the status colour, with the fix
// link into the manual (or the button to the page that shows more), the alarm's acknowledge button (or the time it is
// silenced until) and the auto-send switch. A calm status shows one quiet
// line without buttons. On a narrow page the buttons stand under a rule.
class AttentionStrip : public Card {
    Q_OBJECT
public:
    explicit AttentionStrip(const OverviewActions& actions, QWidget* parent = nullptr);
    void show(const OverviewSnapshot& snap, bool wide);

    // The status banner's buttons on screen, in order.
    QList<OvButton*> bannerButtons() const;
    OvButton* fixButton() const { return m_fix; }
    OvButton* pageButton() const { return m_page; }
    OvButton* acknowledgeButton() const { return m_ack; }
    UISwitch* runningSwitch() const { return m_switch; }

private:
    void showBannerButtons(const std::optional<StudioBannerItem>& banner);

    const OverviewActions& m_actions;
    StatusSummary m_status;
    std::optional<StudioBannerItem> m_banner;
    QList<BannerAction> m_bannerActions; // one for each button of the pool on screen

    QWidget* m_calm;
    IconLabel* m_calmIcon;
    TextLabel* m_calmText;

    QWidget* m_full;
    IconTile* m_icon;
    TextLabel* m_title;
    TextLabel* m_fixText;
    QHBoxLayout* m_topRow;
    QWidget* m_acts;
    ::HLine* m_rule;
    QHBoxLayout* m_bottomRow;
    QHBoxLayout* m_bannerRow;
    QList<OvButton*> m_bannerButtons; // a pool, grown as needed
    OvButton* m_fix;
    OvButton* m_page;
    QWidget* m_silenced;
    TextLabel* m_silencedText;
    OvButton* m_ack;
    UISwitch* m_switch;
};
