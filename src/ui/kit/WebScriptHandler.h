#pragma once

#include "ui/kit/WebUI.h"

#include <QObject>
#include <QPointer>

// The object the page's script bridge talks to: it forwards each message to
// the page's WebUI while that exists, and drops messages after that.
class WeakScriptHandler : public QObject {
    Q_OBJECT
public:
    explicit WeakScriptHandler(WebUI* target, QObject* parent = nullptr)
        : QObject(parent)
        , m_target(target)
    {
    }

    Q_INVOKABLE void post(const QString& name);

private:
    QPointer<WebUI> m_target;
};
