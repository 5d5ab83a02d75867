#pragma once

#include "cameras/FTPPageActions.h"
#include "cameras/FTPPageSnapshot.h"

#include <QWidget>

class FTPActivityCard;
class FTPAdvanced;
class FTPFoldRow;
class FTPLink;
class FTPPageState;
class FTPPhoneBody;
class FTPStepsList;
class FTPTicks;
class QBoxLayout;
class QVBoxLayout;
class Card;

// Everything under the stage card: while opening or waiting one card with
// the newest event, the set-up steps and the advanced settings; while live
// the activity card beside (or above) a card with the phone check, the
// advanced settings and the set-up steps. The three folds open and close
// through the page state.
class FTPBelow : public QWidget {
    Q_OBJECT
public:
    FTPBelow(const FTPPageActions& actions, FTPPageState& state, const QString& home, QWidget* parent = nullptr);
    void show(const FTPPageSnapshot& s, double cw);

    FTPFoldRow* activityRow() const { return m_activityRow; }
    FTPFoldRow* stepsRow() const { return m_stepsRow; }
    FTPFoldRow* advancedRow() const { return m_advRow; }
    FTPFoldRow* phoneRow() const { return m_phoneRow; }
    FTPLink* historyLink() const { return m_historyLink; }
    FTPLink* logLink() const { return m_logLink; }
    FTPStepsList* steps() const { return m_steps; }
    FTPAdvanced* advanced() const { return m_adv; }
    FTPPhoneBody* phone() const { return m_phone; }
    FTPActivityCard* activityCard() const { return m_activityCard; }
    FTPTicks* ticks() const { return m_ticks; }
    bool sideBySide() const;

private:
    struct Block {
        QWidget* box = nullptr;
        QWidget* rule = nullptr;
        QWidget* bodyRule = nullptr;
        QWidget* body = nullptr;
    };
    Block block(FTPFoldRow* row, QWidget* body);
    void order(const QList<Block*>& blocks);

    FTPPageState& m_state;
    QBoxLayout* m_row;
    FTPActivityCard* m_activityCard;
    Card* m_card;
    QVBoxLayout* m_cardBox;
    FTPFoldRow* m_activityRow;
    FTPLink* m_historyLink;
    FTPLink* m_logLink;
    FTPFoldRow* m_stepsRow;
    FTPTicks* m_ticks;
    FTPStepsList* m_steps;
    FTPFoldRow* m_advRow;
    FTPAdvanced* m_adv;
    FTPFoldRow* m_phoneRow;
    FTPPhoneBody* m_phone;
    Block m_activityBlock;
    Block m_stepsBlock;
    Block m_advBlock;
    Block m_phoneBlock;
    QList<Block*> m_order;
};
