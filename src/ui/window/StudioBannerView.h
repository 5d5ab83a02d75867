#pragma once

#include "tools/StudioBanner.h"

#include <QColor>
#include <QFrame>

#include <functional>
#include <optional>
#include <utility>

class HLine;
class QHBoxLayout;
class QSpacerItem;
class QVBoxLayout;
class TextLabel;

// One notice banner: a coloured icon, the title over an optional detail and
// the item's buttons. In one row when that fits the width, otherwise the
// texts wrap beside the icon and the buttons move to a row of their own
// below a rule. Every button press goes to `perform` with its action.
class StudioBannerView : public QFrame {
    Q_OBJECT
public:
    using Perform = std::function<void(const BannerAction&)>;

    explicit StudioBannerView(Perform perform, QWidget* parent = nullptr);

    void show(const StudioBannerItem& item);
    const StudioBannerItem& item() const { return m_item; }
    // The one-row arrangement is on screen.
    bool isWide() const { return m_wide; }

    // Yellow for a newer application version, else the level's colour.
    static QColor color(const StudioBannerItem& item);
    static QString symbol(StudioBannerKind::Case kind);
    // The button's symbol and text; none for `none` and `dismiss`.
    static std::optional<std::pair<QString, QString>> label(const BannerAction& action);
    static bool dismissible(const StudioBannerItem& item);
    static bool hasButtons(const StudioBannerItem& item);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Texts {
        QWidget* icon;
        TextLabel* title;
        TextLabel* detail;
        QVBoxLayout* column;
        QSpacerItem* gap;
    };
    Texts makeTexts(QHBoxLayout* row, bool wrap);
    QWidget* makeButtons(bool close);
    void fillButtons();
    // Wide when the one-row arrangement fits `width`.
    void fitTo(int width);
    void setWide(bool wide);
    void applyScale(double s);

    Perform m_perform;
    StudioBannerItem m_item;
    bool m_first = true;
    bool m_wide = true;
    double m_scale = 1;

    QWidget* m_wideBox;
    QHBoxLayout* m_wideRow;
    Texts m_wideTexts;
    QWidget* m_wideButtons = nullptr;

    QWidget* m_narrowBox;
    QHBoxLayout* m_narrowTop;
    Texts m_narrowTexts;
    QWidget* m_narrowClose;
    ::HLine* m_rule;
    QHBoxLayout* m_narrowButtonRow;
    QWidget* m_narrowButtons = nullptr;
};
