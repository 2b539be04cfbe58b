#pragma once

#include "app/delegate/recentprojects.h"

#include <QIcon>
#include <QWidget>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QAbstractAnimation;
class QPushButton;
class QStackedWidget;
class QTimer;

namespace zunds {

class AppDelegate;
class BentoTile;
class circleBtn;
class pillLabel;

// Where every run without an open project rests: create a project, open one,
// reopen a recent one, open the preferences, follow a link tile, or quit.
class StartWindow : public QWidget
{
    Q_OBJECT
public:
    explicit StartWindow(AppDelegate &delegate, QWidget *parent = nullptr);

    // Rebuilds the recent-projects list from the stored one and shows it.
    void refreshRecentFilesList();
    // Opens a listed project; a file that is gone gets the "Missing File"
    // alert and the list stays as it is.
    void processOpenRecentProject(const QString &path);
    void removeRecentFile(const QString &path);
    void clearRecentProjects();
    // Closes without treating it as the user closing the window.
    void closeWindow();
    // The user's close: quits when "startCloseQuitApp" is on, otherwise
    // fades the window out and closes it (the window manager's close button).
    void closeStartWindow();
    // Fades the window out over 0.5 s, then closes it and restores its opacity.
    void fadeOutWindow();
    bool isFadingOut() const { return m_fadeOut != nullptr; }
    // The title fades in when the window first shows.
    void startAnimations();

    QList<RecentProject> recentProjects() const { return m_recents.entries(); }
    QListWidget *recentFileTable() const { return m_recentTable; }
    QLabel *noRecentsLabel() const { return m_noRecentsLabel; }
    QPushButton *newProjectButton() const { return m_newProject; }
    QPushButton *openProjectButton() const { return m_openProject; }
    QPushButton *prefsButton() const { return m_prefs; }
    QPushButton *quitButton() const { return m_quit; }
    QList<BentoTile *> linkTiles() const { return m_linkTiles; }
    // Puts the notice the card should show (if any) on it.
    void checkForPushNotifications(const QVariantList &feed);
    void dismissNotification();
    BentoTile *noticeCard() const { return m_noticeCard; }
    QString shownNoticeId() const { return m_shownNoticeId; }
    QPushButton *noticeActionButton() const { return m_noticeAction; }
    QPushButton *noticeCloseButton() const { return m_noticeClose; }
    BentoTile *recentFilePane() const { return m_recentPane; }
    // The space the card takes above the recent-projects pane when it shows:
    // its height and the gap below it.
    int noticeCardSpace() const;
    // A newer release was found: the update button shows, with its sound,
    // sheen and pulse.
    void updateAvailable();
    // The update button's click: the button goes away and the update check
    // with its window runs.
    void checkForUpdates();
    circleBtn *updateButton() const { return m_updateBtn; }
    // The context menu built for one row (tests).
    QMenu *contextMenuForRow(int row);

Q_SIGNALS:
    void preferencesRequested();
    void academyRequested();
    // The user asked to see the available update.
    void updateCheckRequested();
    // The card's arrival (or quiet return) and its going away have finished.
    void noticeCardShown();
    void noticeCardHidden();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *buildHeader();
    QWidget *buildRecentPane();
    QWidget *buildLinkTiles();
    QWidget *buildNoticeCard();
    void loadPushNotification(const QVariantMap &notice);
    // Shows the card above a shortened pane, or puts it away and gives the
    // pane its height back.
    void toggleUIForPushNotification(bool show);
    void setNoticeSpace(int space);
    void layoutNoticeCard();
    // Ends the card's running sequence, if any.
    void stopNoticeAnimation();
    void setCloseButtonClear(bool clear);
    void setWindowThemeColor();
    void showContextMenu(const QPoint &pos);
    void openRecentItem(QListWidgetItem *item);

    AppDelegate &m_delegate;
    RecentProjects m_recents;
    QLabel *m_icon = nullptr;
    QLabel *m_title = nullptr;
    pillLabel *m_version = nullptr;
    circleBtn *m_updateBtn = nullptr;
    BentoTile *m_recentPane = nullptr;
    QStackedWidget *m_recentStack = nullptr;
    QListWidget *m_recentTable = nullptr;
    QLabel *m_noRecentsLabel = nullptr;
    QPushButton *m_newProject = nullptr;
    QPushButton *m_openProject = nullptr;
    QPushButton *m_prefs = nullptr;
    QPushButton *m_quit = nullptr;
    QList<BentoTile *> m_linkTiles;
    QMenu *m_contextMenu = nullptr;
    BentoTile *m_noticeCard = nullptr;
    QLabel *m_noticeTitle = nullptr;
    QLabel *m_noticeText = nullptr;
    QPushButton *m_noticeAction = nullptr;
    QPushButton *m_noticeClose = nullptr;
    QIcon m_noticeCloseIcon;
    QString m_noticeCloseText;
    // Above the pane, as tall as the card and its gap while the card shows.
    QWidget *m_noticeSpace = nullptr;
    QWidget *m_rightColumn = nullptr;
    QAbstractAnimation *m_noticeAnimation = nullptr;
    QString m_shownNoticeId;
    QString m_noticeUrl;
    bool m_closingForOpen = false;
    bool m_animationsStarted = false;
    QObject *m_fadeOut = nullptr;
};

} // namespace zunds
