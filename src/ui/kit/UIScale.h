#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class SettingsStore;

// The one app-wide text-size factor, 0.85 to 1.45 of the normal size. Every
// kit widget takes its fonts and fixed sizes from it through watch(), so a
// change re-lays out every open page at once. The factor is kept under the
// setting "uiScale". Main thread only.
class UIScale : public QObject {
    Q_OBJECT
public:
    static constexpr double minimum = 0.85;
    static constexpr double maximum = 1.45;

    struct Preset {
        QString name;
        double factor;
    };
    // The ladder of the bigger/smaller commands.
    static const QList<double>& steps();
    // The named sizes offered as chips.
    static const QList<Preset>& presets();
    // Not finite: 1.0; otherwise held within minimum…maximum.
    static double clamp(double value);

    // Reads "uiScale" from `store` once; without a store nothing is kept.
    explicit UIScale(SettingsStore* store = nullptr, QObject* parent = nullptr);

    // The process-wide factor, made on first use over the store given to
    // install() (none when install() was not called first).
    static UIScale& shared();
    static void install(SettingsStore* store);

    double factor() const { return m_factor; }
    // Clamps, publishes a real change and stores the value.
    void setFactor(double value);
    void bigger();
    void smaller();
    void reset() { setFactor(1.0); }
    bool canBigger() const { return m_factor < 1.449; }
    bool canSmaller() const { return m_factor > 0.851; }
    // "115%".
    QString percentText() const;
    // The preset within 0.001 of the factor, if any.
    std::optional<QString> presetName() const;

    // Calls `apply` with the factor now and after every change while
    // `context` exists.
    void watch(QObject* context, std::function<void(double)> apply);

signals:
    void factorChanged(double factor);

private:
    SettingsStore* m_store;
    double m_factor = 1.0;
};
