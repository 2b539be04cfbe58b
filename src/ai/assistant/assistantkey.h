#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

namespace zunds {

class Keychain;
class Preferences;

// The chat service's API key lives only in the keychain, under this service
// and account; never in settings, logs or reports.
QString assistantKeyService();
QString assistantKeyAccount();

struct StoredAPIKey
{
    bool stored = false; // an item exists (an empty text counts)
    QString key;
};

// The stored key. A key an earlier version kept in the setting
// `openAI_APIKey` moves into the keychain; the setting goes once the
// keychain holds it.
StoredAPIKey readAssistantAPIKey(Keychain &keychain, Preferences &prefs);

// Writes the key a moment after the last edit (a store can take seconds, so
// not on every key press), or at once on flush(). `stored` tells whether the
// secret store took it.
class AssistantKeyWriter : public QObject
{
    Q_OBJECT
public:
    explicit AssistantKeyWriter(QObject *parent = nullptr);

    static constexpr int kDelayMs = 500;

    void keyEdited(const QString &key);
    // Writes a pending edit now (the settings panel closes).
    void flush();
    bool pending() const { return m_timer.isActive(); }

Q_SIGNALS:
    void stored(bool ok);

private:
    void write();

    QTimer m_timer;
    QString m_key;
};

} // namespace zunds
