#pragma once

#include "web/WebKeyStorage.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>

// An in-memory stand-in for the studio pages' web storage, for tests of the
// studio key store and of everything that reads the key. It understands the
// scripts the key store runs: statements separated by ";" of the forms
// localStorage.getItem('<slot>') || '', localStorage.setItem('<slot>', '<value>') (or "<value>"),
// localStorage.removeItem('<slot>') and a quoted text; the value of the last
// statement is the result. Anything else is a script error. Answers come
// asynchronously, as from a real page.
class MemoryWebKeyStorage : public WebKeyStorage {
public:
    // origin -> slot -> value
    QMap<QString, QMap<QString, QString>> storageByOrigin;

    // The visible studio page.
    bool visiblePage = true;    // the page exists
    QString visibleOrigin;      // the origin it shows
    bool visibleLoading = false;
    bool visibleAnswers = true; // false: it keeps a read's answer in `heldVisibleRead`
    // The hidden page.
    bool hiddenLoads = true;    // false: the page does not load (no answer)

    // What happened.
    int visibleReads = 0;
    QStringList hiddenScripts;
    QList<QUrl> visibleLoads;
    std::function<void(AdminKeyRead)> heldVisibleRead; // call it to answer late

    QString value(const QString& origin, const QString& slot) const { return storageByOrigin.value(origin).value(slot); }

    bool hasVisiblePage() const override { return visiblePage; }
    void readVisibleSlot(const QString& origin, const QString& slot, std::function<void(AdminKeyRead)> done) override;
    QFuture<std::optional<QString>> runHidden(const QString& origin, const QString& script) override;
    void loadVisible(const QUrl& url) override { visibleLoads.append(url); }

    // Runs a script against the storage of an origin; nothing on a script error.
    std::optional<QString> run(const QString& origin, const QString& script);
};
