/*
 * Finds the assistant's API key and stores edits to it, reading and writing under the same
 * keychain service and account. Reading prefers the keychain and falls back to the old setting,
 * which it then tries to move over. An edit is held in memory until a one-shot timer runs out or
 * flush() cuts the wait short; either way write() stores the latest text and reports the outcome
 * through stored().
 */
#include "ai/assistant/assistantkey.h"

#include "platform/keychain.h"
#include "platform/preferences.h"

namespace zunds {

namespace {
const char *kOldKeySetting = "openAI_APIKey";
}

QString assistantKeyService()
{
    return QStringLiteral("Zunds AI Assistant");
}

QString assistantKeyAccount()
{
    return QStringLiteral("chat-completions");
}

StoredAPIKey readAssistantAPIKey(Keychain &keychain, Preferences &prefs)
{
    // Tests whether an item exists, not its text, so an empty stored key still keeps the old
    // setting from being read.
    if (const auto key = keychain.password(assistantKeyService(), assistantKeyAccount()))
        return {true, *key};
    const QString oldSetting = QLatin1String(kOldKeySetting);
    if (!prefs.contains(oldSetting))
        return {};
    const QString key = prefs.stringValue(oldSetting);
    // The setting goes only once the keychain has the key, so a failing
    // store loses nothing; this run uses the key either way.
    if (keychain.setPassword(assistantKeyService(), assistantKeyAccount(), key)) {
        prefs.remove(oldSetting);
        prefs.sync();
    }
    return {true, key};
}

AssistantKeyWriter::AssistantKeyWriter(QObject *parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(kDelayMs);
    connect(&m_timer, &QTimer::timeout, this, &AssistantKeyWriter::write);
}

void AssistantKeyWriter::keyEdited(const QString &key)
{
    m_key = key;
    // Starting a running timer restarts it: edits at 0 and 300 ms lead to one write, at 800 ms.
    m_timer.start();
}

void AssistantKeyWriter::flush()
{
    // Without a waiting edit nothing is written, so an unedited m_key can't replace the stored
    // key.
    if (m_timer.isActive()) {
        m_timer.stop();
        write();
    }
}

void AssistantKeyWriter::write()
{
    Q_EMIT stored(keychain().setPassword(assistantKeyService(), assistantKeyAccount(), m_key));
}

} // namespace zunds
