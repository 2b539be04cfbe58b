/*
 * Keeps the search state and turns each change into a script for the page. Typing restarts a
 * timer, while the options, a text set by the page and window activation search at once; all of
 * them end in performSearch(). The match count comes back separately through processResults(), and
 * stateChanged tells the window to read the state again.
 */
#include "canvas/find/findandreplace.h"

#include "model/text/jsliteral.h"

#include <QCoreApplication>

namespace zunds {

FindAndReplace::FindAndReplace(Host host, QObject *parent) : QObject(parent), m_host(std::move(host))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(debounceMs);
    connect(&m_timer, &QTimer::timeout, this, &FindAndReplace::performSearch);
}

QString FindAndReplace::findQuery(const QString &text)
{
    // The value goes into the script only as a literal: no further escaping
    // on top, which would change the text searched for.
    QString value = text;
    // CRLF goes first, so that "a\r\nb" becomes "a<br>b" with no stray carriage return left before
    // the tag.
    value.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    value.replace(u'\n', QStringLiteral("<br>"));
    return jsLiteral(value);
}

void FindAndReplace::run(const QString &script)
{
    if (m_host.executeJS)
        m_host.executeJS(script);
}

void FindAndReplace::setActive(bool active)
{
    if (m_host.setFindActive)
        m_host.setFindActive(active);
}

void FindAndReplace::searchTextChanged(const QString &text)
{
    m_search = text;
    // Each keystroke restarts the 500 ms wait, so only the last text of a quick burst is searched
    // for.
    m_timer.stop();
    if (!text.isEmpty()) {
        m_timer.start();
    } else {
        m_resultsVisible = false;
        m_count = 0;
        run(QStringLiteral("resetMatches();"));
        setActive(false);
    }
    Q_EMIT stateChanged();
}

void FindAndReplace::replaceTextChanged(const QString &text)
{
    m_replace = text;
    Q_EMIT stateChanged();
}

void FindAndReplace::setCaseSensitive(bool on)
{
    m_caseSensitive = on;
    performSearch();
}

void FindAndReplace::setReplaceAll(bool all)
{
    m_replaceAll = all;
    performSearch();
}

void FindAndReplace::performSearch()
{
    // A direct call replaces a search still waiting on the timer, which would otherwise run the
    // same query again.
    m_timer.stop();
    if (m_search.isEmpty()) {
        setActive(false);
        Q_EMIT stateChanged();
        return;
    }
    run(QStringLiteral("findMatches(%1,%2,%3)")
            .arg(findQuery(m_search))
            .arg(m_caseSensitive ? 1 : 0)
            .arg(m_replaceAll ? 1 : 0));
    setActive(true);
    Q_EMIT stateChanged();
}

void FindAndReplace::replace()
{
    if (!replaceEnabled())
        return;
    run(QStringLiteral("replaceMatches(%1,%2)").arg(findQuery(m_replace)).arg(m_replaceAll ? 1 : 0));
}

void FindAndReplace::navigateMatches(bool next)
{
    run(QStringLiteral("navigateMatches(%1)").arg(next ? 1 : 0));
}

void FindAndReplace::processResults(int count)
{
    m_count = count;
    m_resultsVisible = true;
    Q_EMIT stateChanged();
}

void FindAndReplace::setFindText(const QString &text)
{
    // Stored here directly, since the window fills its field with signals blocked and so does not
    // report the text back.
    m_search = text;
    Q_EMIT searchTextSet(text);
    performSearch();
}

void FindAndReplace::windowActivated()
{
    performSearch();
}

void FindAndReplace::windowDeactivated()
{
    // A pending search must not fire after the reset and bring the highlights back. The search
    // text is kept, so windowActivated() can run it again.
    m_timer.stop();
    run(QStringLiteral("resetMatches();"));
    setActive(false);
    m_count = 0;
    Q_EMIT stateChanged();
}

QString FindAndReplace::resultsText() const
{
    if (m_count <= 0)
        return QCoreApplication::translate("FindAndReplace", "Not Found");
    return QCoreApplication::translate("FindAndReplace", "%1 Found").arg(m_count);
}

QString FindAndReplace::replaceButtonTitle() const
{
    const QString replace = QCoreApplication::translate("FindAndReplace", "Replace");
    if (m_count <= 0)
        return replace;
    // With 3 matches the title is "Replace 3 Matches" when replacing all, and "Replace 1 Match"
    // otherwise.
    const int k = m_replaceAll ? m_count : 1;
    return QStringLiteral("%1 %2 %3").arg(replace).arg(k).arg(k == 1 ? QStringLiteral("Match")
                                                                      : QStringLiteral("Matches"));
}

bool FindAndReplace::replaceEnabled() const
{
    return !m_search.isEmpty() && m_count > 0 && !m_replace.isEmpty();
}

} // namespace zunds
