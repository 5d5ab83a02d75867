#pragma once

#include "web/WebKeyStorage.h"

#include <QPointer>

#include <memory>

class OffscreenStorage;
class QWebEngineProfile;
class WebHolder;

// The studio key's web storage in the running application: the visible
// studio page of the holder while it exists, and a hidden page of the
// origin on the same profile, made on first need.
class WebPageKeyStorage : public WebKeyStorage {
public:
    // `profile` must outlive the object.
    WebPageKeyStorage(WebHolder* holder, QWebEngineProfile& profile);
    ~WebPageKeyStorage() override;

    bool hasVisiblePage() const override;
    void readVisibleSlot(const QString& origin, const QString& slot, std::function<void(AdminKeyRead)> done) override;
    QFuture<std::optional<QString>> runHidden(const QString& origin, const QString& script) override;
    void loadVisible(const QUrl& url) override;

private:
    QPointer<WebHolder> m_holder;
    QWebEngineProfile& m_profile;
    std::unique_ptr<OffscreenStorage> m_offscreen;
};
