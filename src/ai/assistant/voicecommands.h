#pragma once

#include <QString>
#include <QStringList>

namespace zunds {

// The phrases the spoken-command recogniser listens for, in the order it is
// handed them, and the title of its list.
const QStringList &assistantCommandPhrases();
QString assistantCommandListTitle();

// What a recognised phrase does. The first group acts always; the second
// only while no dictation runs.
struct PhraseEffect
{
    enum class Kind
    {
        None,
        // first group
        Wake,
        DoIt,
        Clear,
        Cancel,
        StopListening,
        // second group
        Script,           // text: a page script
        Undo,
        Redo,
        Command,          // text: a document command id
        PreviewOn,        // preview mode, when not in it
        PreviewOff,       // design mode, when in preview mode
        PreviewInBrowser,
        CloseAllWindows,  // every tool window but the assistant
        FullScreenOn,     // when not in full screen
        FullScreenOff,    // when in full screen
        HomePage,
    };
    Kind kind = Kind::None;
    QString text;

    bool firstGroup() const { return kind >= Kind::Wake && kind <= Kind::StopListening; }
};

// Compared exactly; an unknown phrase does nothing.
PhraseEffect phraseEffect(const QString &phrase);

} // namespace zunds
