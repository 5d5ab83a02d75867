#include "ui/kit/UIScale.h"

#include "platform/SettingsStore.h"

#include <cmath>
#include <memory>

namespace {

const QString kKey = QStringLiteral("uiScale");
SettingsStore* g_store = nullptr;

} // namespace

const QList<double>& UIScale::steps()
{
    static const QList<double> list{0.85, 0.9, 1.0, 1.15, 1.3, 1.45};
    return list;
}

const QList<UIScale::Preset>& UIScale::presets()
{
    static const QList<Preset> list{
        {QStringLiteral("เล็ก"), 0.9},
        {QStringLiteral("ปกติ"), 1.0},
        {QStringLiteral("ใหญ่"), 1.15},
        {QStringLiteral("ใหญ่มาก"), 1.3},
    };
    return list;
}

double UIScale::clamp(double value)
{
    if (!std::isfinite(value))
        return 1.0;
    return std::min(maximum, std::max(minimum, value));
}

UIScale::UIScale(SettingsStore* store, QObject* parent)
    : QObject(parent)
    , m_store(store)
{
    if (m_store) {
        if (const auto stored = m_store->optionalNumber(kKey))
            m_factor = clamp(*stored);
    }
}

UIScale& UIScale::shared()
{
    static const std::unique_ptr<UIScale> instance = std::make_unique<UIScale>(g_store);
    return *instance;
}

void UIScale::install(SettingsStore* store)
{
    g_store = store;
}

void UIScale::setFactor(double value)
{
    const double next = clamp(value);
    const bool changed = next != m_factor;
    m_factor = next;
    if (m_store)
        m_store->setValue(kKey, m_factor);
    if (changed)
        emit factorChanged(m_factor);
}

void UIScale::bigger()
{
    for (const double step : steps()) {
        if (step > m_factor + 0.001)
            return setFactor(step);
    }
    setFactor(maximum);
}

void UIScale::smaller()
{
    const auto& list = steps();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (*it < m_factor - 0.001)
            return setFactor(*it);
    }
    setFactor(minimum);
}

QString UIScale::percentText() const
{
    return QString::number(static_cast<long long>(std::round(m_factor * 100))) + QStringLiteral("%");
}

std::optional<QString> UIScale::presetName() const
{
    for (const auto& preset : presets()) {
        if (std::abs(preset.factor - m_factor) < 0.001)
            return preset.name;
    }
    return std::nullopt;
}

void UIScale::watch(QObject* context, std::function<void(double)> apply)
{
    apply(m_factor);
    connect(this, &UIScale::factorChanged, context, [apply = std::move(apply)](double factor) { apply(factor); });
}
