#pragma once

#include <QWidget>

#include <optional>

class Card;
class TextLabel;

// One readiness light of the pre-event check: a badge and a title over the
// verdict, on a card tinted green or red once there is a result.
class PreflightLight : public QWidget {
    Q_OBJECT
public:
    struct Texts {
        QString title;
        QString okText;
        QString badText;
        QString symbol;
        QString badTitle; // the title of a red light; the title when empty
    };

    explicit PreflightLight(Texts texts, QWidget* parent = nullptr);

    // `ok` none: no result yet.
    void set(std::optional<bool> ok, bool running);
    // The verdict line: while running, without a result, or the ok/bad text.
    static QString line(const Texts& texts, std::optional<bool> ok, bool running);

    // Replaces every text, for a result that explains why the light is
    // green or for the build's own light.
    void setTexts(const Texts& texts);
    // Names what failed on a red light.
    void setBadTitle(const QString& text);

private:
    Texts m_texts;
    Card* m_card;
    QWidget* m_badge;
    TextLabel* m_title;
    TextLabel* m_line;
    std::optional<bool> m_ok;
    bool m_running = false;
};
