#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

namespace zunds {

// The find and replace window's logic without widgets: the debounced search,
// the scripts that have the editor page find, highlight, move between and
// replace matches, and what the window shows from the count the page reports.
class FindAndReplace : public QObject
{
    Q_OBJECT
public:
    struct Host
    {
        std::function<void(const QString &script)> executeJS;
        // True while the page shows highlights the window asked for.
        std::function<void(bool shown)> setFindActive;
    };
    static constexpr int debounceMs = 500;

    explicit FindAndReplace(Host host, QObject *parent = nullptr);

    // The search text as a script value: line feeds become the page's "<br>".
    static QString findQuery(const QString &text);

    QString searchText() const { return m_search; }
    QString replaceText() const { return m_replace; }
    bool caseSensitive() const { return m_caseSensitive; }
    bool replaceAll() const { return m_replaceAll; }
    int matchCount() const { return m_count; }

    // The fields and controls.
    void searchTextChanged(const QString &text);
    void replaceTextChanged(const QString &text);
    void setCaseSensitive(bool on);
    void setReplaceAll(bool all);
    void performSearch();
    void replace();
    void navigateMatches(bool next);
    // The page's answers.
    void processResults(int count);
    void setFindText(const QString &text);
    // The window became key, or stopped being key / closed.
    void windowActivated();
    void windowDeactivated();

    // What the window shows.
    bool resultsVisible() const { return m_resultsVisible; }
    QString resultsText() const;
    QString replaceButtonTitle() const;
    bool replaceEnabled() const;
    bool navigationEnabled() const { return m_count > 0; }
    bool searchPending() const { return m_timer.isActive(); }

Q_SIGNALS:
    // Anything the window shows changed.
    void stateChanged();
    // The page set the search text (the field follows).
    void searchTextSet(const QString &text);

private:
    void run(const QString &script);
    void setActive(bool active);

    Host m_host;
    QTimer m_timer;
    QString m_search;
    QString m_replace;
    bool m_caseSensitive = false;
    bool m_replaceAll = true;
    bool m_resultsVisible = false;
    int m_count = 0;
};

} // namespace zunds
