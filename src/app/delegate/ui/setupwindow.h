#pragma once

#include <QList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;

namespace zunds {

class AppDelegate;

// The first-run setup: a welcome page, one slide per preference (each
// writes its key as soon as its control changes), and a closing page whose
// "Get Started" finishes the first run.
class SetupWindow : public QWidget
{
    Q_OBJECT
public:
    // The index the closing page is shown at.
    static constexpr int completeIndex = 100;

    explicit SetupWindow(AppDelegate &delegate, QWidget *parent = nullptr);

    // True when the support folder of an earlier major version exists.
    static bool hasOldVersionOfZunds();
    // The width for a language code: wider for languages with longer texts.
    static int widthForLanguage(const QString &languageCode);

    void startSetup();
    void nextSlide();
    void previousSlide();

    int currentIndex() const { return m_index; }
    QStringList slideNames() const;
    bool migrateChecked() const;
    // The program icon on the welcome page.
    QLabel *appIconView() const { return m_appIcon; }
    QPushButton *beginButton() const { return m_begin; }
    QPushButton *nextButton() const { return m_next; }
    QPushButton *backButton() const { return m_back; }
    QPushButton *getStartedButton() const { return m_getStarted; }
    // True while an earlier version's add-ons are being copied.
    bool migrating() const { return m_migrating; }

Q_SIGNALS:
    // The window closed: through "Get Started" (completed), or any other way.
    void finished(bool completed);
    void migrationFinished();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *buildSlide(const QString &name, const QString &glyph, const QString &title,
                        const QString &description, const QString &note, QWidget *control);
    QCheckBox *prefCheckBox(const QString &text, const QString &key);
    void buildSlides();
    void showSlide();
    void showSetupCompleteSlide();
    void updateButtons();
    void startMigration();

    AppDelegate &m_delegate;
    QStackedWidget *m_pages = nullptr;
    QStackedWidget *m_slideStack = nullptr;
    QWidget *m_welcome = nullptr;
    QLabel *m_appIcon = nullptr;
    QWidget *m_slidesPage = nullptr;
    QWidget *m_complete = nullptr;
    QList<QWidget *> m_slides;
    QCheckBox *m_migrate = nullptr;
    QPushButton *m_begin = nullptr;
    QPushButton *m_back = nullptr;
    QPushButton *m_next = nullptr;
    QPushButton *m_getStarted = nullptr;
    QLabel *m_migrationStatus = nullptr;
    QProgressBar *m_migrationProgress = nullptr;
    bool m_migrationStarted = false;
    bool m_migrating = false;
    int m_index = 0;
    bool m_finished = false;
    bool m_completed = false;
};

} // namespace zunds
