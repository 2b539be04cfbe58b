/*
 * Holds the spoken phrases and what each one does, as two fixed tables built on first use. The
 * recogniser's list comes from assistantCommandPhrases(), and a phrase it hears is looked up
 * through phraseEffect(), which only describes the effect and leaves the caller to carry it out.
 * The tables are joined by the exact spelling alone, so a phrase added, removed or reworded in one
 * has to be changed in the other too.
 */
#include "ai/assistant/voicecommands.h"

#include "ai/assistant/interpreter.h"

#include <QHash>

namespace zunds {

const QStringList &assistantCommandPhrases()
{
    // These are plain literals outside tr(), so they stay the same in every interface language and
    // keep matching the keys below. The list lives until the program ends, so callers may hold the
    // reference.
    static const QStringList phrases = {
        "Hey Zunds",           "Hey Zundsapp",         "Do It",                  "Clear",
        "Cancel",              "Design Mode",          "Preview Mode",           "Exit Preview Mode",
        "Preview in Browser",  "Zunds Duplicate",      "Zunds Delete",           "Zunds Undo",
        "Zunds Redo",          "Zunds Publish",        "Zunds Export",           "Open Asset Manager",
        "Open Class Manager",  "Open Swatch Manager",  "Open Code Editor",       "Open Project Overview",
        "Open Extractor",      "Open Find and Replace", "Open Font Manager",     "Open Project Settings",
        "Open Page Settings",  "Close All Windows",    "Zunds Go Fullscreen",    "Zunds Exit Fullscreen",
        "Zunds Home Page",     "Zunds Next Page",      "Zunds Previous Page",    "Zunds Add Page",
        "Large Breakpoint",    "Medium Breakpoint",    "Small Breakpoint",       "Extra Small Breakpoint",
        "Zunds Stop Listening"};
    return phrases;
}

QString assistantCommandListTitle()
{
    return QStringLiteral("Zunds");
}

PhraseEffect phraseEffect(const QString &phrase)
{
    using K = PhraseEffect::Kind;
    namespace ac = assistantcommand;
    // What the text means depends on the kind: Script carries the script itself, Command an id
    // from assistantcommand, and the other kinds leave it empty. "Zunds Duplicate" gives Script
    // with "TDUPO();", while "Zunds Next Page" gives Command with ac::nextPage. Several phrases
    // may share an effect, as "Design Mode" and "Exit Preview Mode" both give PreviewOff.
    static const QHash<QString, PhraseEffect> table = {
        {"Hey Zunds", {K::Wake, QString()}},
        {"Hey Zundsapp", {K::Wake, QString()}},
        {"Do It", {K::DoIt, QString()}},
        {"Clear", {K::Clear, QString()}},
        {"Cancel", {K::Cancel, QString()}},
        {"Zunds Stop Listening", {K::StopListening, QString()}},
        {"Zunds Duplicate", {K::Script, QStringLiteral("TDUPO();")}},
        {"Zunds Delete", {K::Script, QStringLiteral("DTO();")}},
        {"Zunds Undo", {K::Undo, QString()}},
        {"Zunds Redo", {K::Redo, QString()}},
        {"Preview Mode", {K::PreviewOn, QString()}},
        {"Preview in Browser", {K::PreviewInBrowser, QString()}},
        {"Design Mode", {K::PreviewOff, QString()}},
        {"Exit Preview Mode", {K::PreviewOff, QString()}},
        {"Open Asset Manager", {K::Command, ac::assetManager}},
        {"Open Class Manager", {K::Command, ac::classManager}},
        {"Open Swatch Manager", {K::Command, ac::colourManager}},
        {"Open Code Editor", {K::Command, ac::codeEditor}},
        {"Open Project Overview", {K::Command, ac::projectOverview}},
        {"Open Extractor", {K::Command, ac::extractor}},
        {"Open Find and Replace", {K::Command, ac::findAndReplace}},
        {"Open Font Manager", {K::Command, ac::fontManager}},
        {"Open Project Settings", {K::Command, ac::projectSettings}},
        {"Open Page Settings", {K::Command, ac::pageSettings}},
        {"Zunds Publish", {K::Command, ac::publish}},
        {"Zunds Export", {K::Command, ac::exportProject}},
        {"Close All Windows", {K::CloseAllWindows, QString()}},
        {"Zunds Go Fullscreen", {K::FullScreenOn, QString()}},
        {"Zunds Exit Fullscreen", {K::FullScreenOff, QString()}},
        {"Zunds Home Page", {K::HomePage, QString()}},
        {"Zunds Next Page", {K::Command, ac::nextPage}},
        {"Zunds Previous Page", {K::Command, ac::previousPage}},
        {"Zunds Add Page", {K::Command, ac::newPage}},
        {"Large Breakpoint", {K::Command, ac::breakpointLarge}},
        {"Medium Breakpoint", {K::Command, ac::breakpointMedium}},
        {"Small Breakpoint", {K::Command, ac::breakpointSmall}},
        {"Extra Small Breakpoint", {K::Command, ac::breakpointExtraSmall}},
    };
    // A missing key yields a default PhraseEffect, whose kind is None and which firstGroup() does
    // not count. Case matters: "zunds undo" finds nothing. That range test relies on the order of
    // the enum, so a new kind must be placed inside the group it belongs to.
    return table.value(phrase);
}

} // namespace zunds
