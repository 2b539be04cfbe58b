#pragma once

#include "model/pageobj.h"

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QVariantList>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QImage;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QTableWidget;
class QUndoStack;
class QToolButton;

namespace zunds {

class CodeTextField;
class PageOperations;
class socialImageWell;

// The page settings sheet of the active page, on the document window, with
// five tabs: General, SEO, Social Cards, Code and Page File Attachments.
// Almost every edit goes into the page record at once; a new name is applied
// when the sheet closes with Done. The sheet keeps its own 20-step undo.
class pageOptions : public QDialog
{
    Q_OBJECT
public:
    pageOptions(PageOperations &pages, QWidget *parent = nullptr);
    ~pageOptions() override;

    enum Tab
    {
        General,
        SEO,
        SocialCards,
        Code,
        Attachments,
        TabCount
    };

    pageObjPtr editedPage() const { return m_page; }
    // Closes as Done: applies a changed name.
    void closeWindow();
    // Closes keeping the page's name (the other edits stay).
    void cancel();
    void changeTabProgramically(int tab, bool animate = true);
    int selectedTab() const { return m_tab; }
    QUndoStack *undoStack() const { return m_undo; }

    // The social card image chosen in the asset manager for the well that asked.
    void processSocialPreviewImgChange(const QString &path, const QString &type);
    QString socialCardTarget() const { return m_socialTarget; }
    // The attachments changed outside the sheet (an outside editor saved one).
    void reloadPageAttachments();
    // Adds files to the attachments as a drop at `row` would.
    void dropAttachmentFiles(const QStringList &paths, int row);
    void moveAttachmentRow(int from, int row);
    void removeAttachmentRows(const QList<int> &rows);
    QVariantList attachmentList() const { return m_attachments; }
    // The page text the canvas collected for a generate button ({type,
    // content}): the on-device writer fills the description ("description",
    // at most 155 characters) or the social-card description ("social", 200).
    void processGenerateContentWithAI(const QVariantMap &data);

    // Controls, for the keyboard and tests.
    QLineEdit *nameField() const { return m_name; }
    QLineEdit *titleField() const { return m_title; }
    QLineEdit *descriptionField() const { return m_description; }
    QLineEdit *keywordsField() const { return m_keywords; }
    QLineEdit *pathField() const { return m_path; }
    QLineEdit *bodyClassesField() const { return m_bodyClasses; }
    QLabel *nameWarning() const { return m_nameWarning; }
    QLabel *nameNote() const { return m_nameNote; }
    QLabel *titleCounter() const { return m_titleCounter; }
    QLabel *descriptionCounter() const { return m_descriptionCounter; }
    QLabel *urlPreview() const { return m_urlPreview; }
    QComboBox *languageMenu() const { return m_language; }
    QCheckBox *checkBox(const QString &field) const { return m_boxes.value(field); }
    QPushButton *doneButton() const { return m_done; }
    QPushButton *deletePageButton() const { return m_deletePage; }
    CodeTextField *codeView() const { return m_code; }
    QComboBox *codeZoneSelector() const { return m_zone; }
    QTableWidget *attachmentTable() const { return m_table; }
    QLineEdit *socialTitleField() const { return m_socialTitle; }
    QLineEdit *socialDescriptionField() const { return m_socialDescription; }
    QLabel *socialInfoLabel(QLineEdit *field) const { return m_socialInfo.value(field); }
    socialImageWell *twitterWell() const { return m_twitterWell; }
    socialImageWell *facebookWell() const { return m_facebookWell; }
    QPushButton *generateDescriptionButton() const { return m_generateDescription; }
    QPushButton *generateSocialButton() const { return m_generateSocial; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *buildGeneralTab();
    QWidget *buildSEOTab();
    QWidget *buildSocialTab();
    QWidget *buildCodeTab();
    QWidget *buildAttachmentsTab();
    QCheckBox *addCheckBox(QWidget *parent, const QString &field, const QString &title,
                           const QString &tooltip, bool pageOption);
    void populateValues();
    void populateSocialValues();
    void populateInteractionMenus();
    void textChanged(QLineEdit *field, bool recordUndo = true);
    void checkBoxToggled(QCheckBox *box, bool recordUndo = true);
    void setURLPreviewLabel();
    void setWindowSize(bool animate);
    void changeSuffix(int index);
    void setExtraCodeSource(int zone);
    void codeChanged();
    void showSocialImage(const QString &target);
    void resetSocialImage(const QString &target);
    void setSocialCardImageGlobal(const QString &target);
    void chooseSocialImage(const QString &target);
    void refreshAttachmentTable();
    void storeAttachments(bool listChanged = true);
    void addAttachment();
    void editAttachmentFile();
    void showInFinder();
    QPushButton *addGenerateButton(QWidget *parent, const QString &type);
    void generateDescription(const QString &type);
    void setGenerateState(QPushButton *button, bool busy, bool failed = false);

    PageOperations &m_pages;
    pageObjPtr m_page;
    QString m_initialName;
    bool m_nameChanged = false;
    bool m_pathChanged = false;
    bool m_closing = false;
    int m_tab = 0;
    int m_codeZone = 0;
    QString m_socialTarget = QStringLiteral("twitter");
    QVariantList m_attachments;
    QUndoStack *m_undo = nullptr;
    QHash<QLineEdit *, QString> m_textBefore;
    QHash<QString, QCheckBox *> m_boxes;
    QHash<QCheckBox *, bool> m_pageOptionBoxes;

    QTabBar *m_tabs = nullptr;
    QStackedWidget *m_stack = nullptr;
    QLineEdit *m_name = nullptr, *m_homeName = nullptr, *m_path = nullptr, *m_bodyClasses = nullptr;
    QLineEdit *m_title = nullptr, *m_keywords = nullptr, *m_description = nullptr;
    QLineEdit *m_socialTitle = nullptr, *m_socialDescription = nullptr;
    // Under each social field while it is empty: the site-wide value applies.
    QHash<QLineEdit *, QLabel *> m_socialInfo;
    QLabel *m_nameNote = nullptr;
    QLabel *m_nameWarning = nullptr, *m_urlPreview = nullptr, *m_titleCounter = nullptr,
           *m_descriptionCounter = nullptr, *m_socialCounter = nullptr, *m_canonicalWarning = nullptr,
           *m_socialWarning = nullptr, *m_codeInfo = nullptr, *m_jqueryWarning = nullptr;
    QComboBox *m_suffix = nullptr, *m_language = nullptr, *m_loadInteraction = nullptr,
              *m_scrollInteraction = nullptr, *m_cardChooser = nullptr, *m_twitterType = nullptr,
              *m_facebookType = nullptr, *m_zone = nullptr;
    QWidget *m_twitterView = nullptr, *m_facebookView = nullptr, *m_globalAreas = nullptr;
    QWidget *m_codePageDivider = nullptr;
    QFormLayout *m_generalForm = nullptr;
    socialImageWell *m_twitterWell = nullptr, *m_facebookWell = nullptr;
    CodeTextField *m_code = nullptr;
    QTableWidget *m_table = nullptr;
    QPushButton *m_done = nullptr, *m_deletePage = nullptr;
    QPushButton *m_generateDescription = nullptr, *m_generateSocial = nullptr;
    bool m_descriptionTyped = false, m_socialTyped = false;
};

// An image well of the social cards: the picture, its file name and size, a
// clear button and the marker that it shows the site-wide image. A click
// asks for an image; an image file dropped on it is taken at once.
class socialImageWell : public QWidget
{
    Q_OBJECT
public:
    explicit socialImageWell(QWidget *parent = nullptr);
    void setImagePath(const QString &path, bool ownImage, bool showGlobalMarker);
    QString currentImagePath() const { return m_path; }
    QLabel *sizeLabel() const { return m_size; }
    QLabel *nameLabel() const { return m_nameLabel; }
    QToolButton *clearButton() const { return m_clear; }
    QLabel *globalMarker() const { return m_global; }

Q_SIGNALS:
    void clicked();
    void imageDropped(const QString &path);
    void clearRequested();
    void makeGlobalRequested();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void showImage(const QImage &image);

    QString m_path;
    quint64 m_request = 0; // the image being fetched from a web address
    QLabel *m_image = nullptr, *m_nameLabel = nullptr, *m_size = nullptr, *m_global = nullptr;
    QToolButton *m_clear = nullptr;
};

} // namespace zunds
