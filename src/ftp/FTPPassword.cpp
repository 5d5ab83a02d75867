#include "ftp/FTPPassword.h"

#include "platform/CredentialStore.h"
#include "platform/SettingsStore.h"

#include <QRandomGenerator>

namespace {

const QString kLegacyPasswordKey = QStringLiteral("ftpPassword");
const QString kCredentialService = QStringLiteral("app.vorbel.vivadi");
const QString kCredentialKey = QStringLiteral("ftpPassword");

} // namespace

FTPPassword::FTPPassword(SettingsStore& settings, CredentialStore& credentials, Log log, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_credentials(credentials)
    , m_log(std::move(log))
{
    load();
}

QString FTPPassword::random()
{
    static const QString kAlphabet = QStringLiteral("abcdefghjkmnpqrstuvwxyz23456789");
    QString out;
    for (int i = 0; i < 8; ++i)
        out.append(kAlphabet.at(int(QRandomGenerator::system()->bounded(quint32(kAlphabet.size())))));
    return out;
}

void FTPPassword::load()
{
    const QString legacy = m_settings.string(kLegacyPasswordKey).value_or(QString());
    if (!legacy.isEmpty()) {
        // An earlier installation kept it in the settings: move it, but keep
        // the old copy until the credential store has it.
        keep(legacy);
        return;
    }
    const CredentialStore::Result stored = m_credentials.read(kCredentialService, kCredentialKey);
    if (stored.status == CredentialStore::Status::ok && !stored.value.isEmpty()) {
        m_value = stored.value;
        return;
    }
    if (stored.status == CredentialStore::Status::unavailable) {
        // Never overwrite a password the store may still hold: this one
        // serves this run only.
        m_value = random();
        setStoreProblem(stored.error);
        return;
    }
    keep(random());
}

void FTPPassword::keep(const QString& password)
{
    m_value = password;
    const CredentialStore::Result written = m_credentials.write(kCredentialService, kCredentialKey, password);
    if (written.status != CredentialStore::Status::ok) {
        setStoreProblem(written.error);
        return;
    }
    m_settings.remove(kLegacyPasswordKey);
    if (!m_storeError.isEmpty()) {
        m_storeError.clear();
        emit storeErrorChanged();
    }
}

void FTPPassword::setStoreProblem(const QString& reason)
{
    const QString text = QStringLiteral("เก็บรหัสผ่าน FTP ในที่เก็บรหัสผ่านของระบบไม่ได้ (") + reason
        + QStringLiteral(") — รหัสนี้ใช้ได้เฉพาะรอบนี้");
    m_log(text);
    if (text == m_storeError)
        return;
    m_storeError = text;
    emit storeErrorChanged();
}

void FTPPassword::regenerate()
{
    keep(random());
    emit changed();
}
