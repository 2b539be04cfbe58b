#pragma once

#include "interactions/interactiongenerator.h"
#include "interactions/interactionhooks.h"
#include "model/archive/archivevalue.h"

#include <QObject>
#include <QStringList>

#include <functional>

namespace zunds {

struct ProjectState;

// The document window's interaction operations on the open projects'
// `customInteractionArray`: interactions from exchange files and pastes,
// the lists other subsystems read, and the notice that the interactions
// changed. It also answers the other subsystems' interaction hooks.
class InteractionDocument : public QObject
{
    Q_OBJECT
public:
    struct Host
    {
        std::function<QString()> activeProjectID;
        // An open project's state (the active one's live containers, another
        // tab's snapshot); null for an id of no open project.
        std::function<ProjectState *(const QString &projectID)> projectState;
        std::function<void()> setProjectStateUnsaved;
        std::function<void(const QString &message)> errorAlert;
        // Shows the interaction builder when it is not showing.
        std::function<void()> showBuilder;
    };

    explicit InteractionDocument(Host host, QObject *parent = nullptr);

    // The active project's interactions, and writing them back (unsaved).
    archive::Value interactions() const;
    void setInteractions(const archive::Value &list);

    // Reads an exchange file and adds its interaction unless the project has
    // its identifier; a file that cannot be read or fails the checks is
    // refused with a message and changes nothing. Answers whether it was read.
    bool addInteractionToProjectFromFile(const QString &path);
    // Adds the records the project lacks (by identifier), each checked.
    // Answers how many were added; `refused` gets one message per record refused.
    int insertPastedCustomInteractions(const QList<archive::Value> &records, QStringList *refused = nullptr);
    // The interactions of an open project; an empty list for another id.
    QVariantList getProjectCustomInteractions(const QString &projectID) const;
    // Every interaction menu outside the builder follows: posts
    // "customInteractionsChanged".
    void customInteractionsChanged();

signals:
    // Interactions joined the active project from outside the builder.
    void interactionsInserted();

private:
    ProjectState *activeState() const;

    Host m_host;
};

// The interaction hooks other subsystems call, over a document (null: the
// stand-ins' answers) and the panels' hub.
class InteractionHooksImpl : public InteractionHooks
{
public:
    explicit InteractionHooksImpl(InteractionDocument *document) : m_document(document) {}

    void populateMasterPageMenu() override;
    void populateMasterDownloadMenu(bool reload) override;
    void populateMasterAudioMenu(bool reload) override;
    QStringList animationPresetNames() const override;
    int animationItemIndex(const QString &menu, const QString &value) override;
    int animationMode() override;
    void showAnimationFill(const QVariantMap &fill) override;
    void showScrollFXFill(const QVariantMap &fill) override;
    void pasteInteractions() override;
    void insertPastedCustomInteractions(const QVariantList &records) override;
    void addInteractionToProjectFromFile(const QString &path) override;
    void toggleCheckoutWarningBtn(const QString &kind) override;

    // The builder's page menu follows the pages (set by the window).
    std::function<void()> pagesChanged;
    // Its download and sound menus follow the assets (set by the window).
    std::function<void(bool reload)> mediaChanged;
    // The manager shown, its paste (set by the window).
    std::function<void()> pasteCopied;

private:
    InteractionDocument *m_document;
};

} // namespace zunds
