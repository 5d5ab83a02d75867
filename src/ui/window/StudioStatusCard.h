#pragma once

#include "web/StudioInfo.h"

#include <QColor>
#include <QFrame>
#include <QList>

#include <optional>
#include <utility>

class FitRow;
class IconLabel;
class OvPill;
class TextLabel;
class ThinBar;

// What the application knows about the studio behind the key: name and
// status, contact, retention, quota, this machine's place among the
// studio's devices, the administrator's reason and the usage, framed in the
// status colour. No controls.
class StudioStatusCard : public QFrame {
    Q_OBJECT
public:
    explicit StudioStatusCard(QWidget* parent = nullptr);
    void show(const StudioInfo& studio);

    // The key/value rows shown for `studio`, in order.
    static QList<std::pair<QString, QString>> rows(const StudioInfo& studio);
    // The device row's value; none when the record names no maximum.
    static std::optional<QString> deviceText(const StudioInfo& studio);
    // The administrator's reason line; none for an active studio or no reason.
    static std::optional<QString> reasonText(const StudioInfo& studio);
    // The usage texts: space, jobs and (when limited) the file size.
    static QStringList usageTexts(const StudioInfo& studio);
    // The bar's fraction and whether it is the accent, orange or red; none without a bar.
    enum class BarTone { accent, orange, red };
    static std::optional<std::pair<double, BarTone>> bar(const StudioInfo& studio);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<StudioInfo> m_shown;
    QColor m_color;
    double m_scale = 1;

    IconLabel* m_icon;
    TextLabel* m_title;
    OvPill* m_unlimited;
    OvPill* m_status;
    FitRow* m_kvs;
    QList<std::pair<TextLabel*, TextLabel*>> m_kv;
    TextLabel* m_reason;
    FitRow* m_usage;
    QList<TextLabel*> m_usageTexts;
    ThinBar* m_bar;
};
