#pragma once

#include "app/quickstart/quickstart.h"

#include <QObject>
#include <QSize>
#include <functional>
#include <optional>

namespace zunds {

struct ProjectState;

// What the quick start changes in the open project. Every change goes into
// the project's state at once, reaches the canvas and marks the project
// unsaved; a slide left alone keeps the site template's values.
class QuickStartSession : public QObject
{
    Q_OBJECT
public:
    struct Host
    {
        std::function<ProjectState *()> activeState;
        std::function<void(const QString &script)> executeJS;
        std::function<void()> setProjectStateUnsaved;
        // The colour system's one-swatch recolour (state, CSS, canvas).
        std::function<void(const QString &swatchID, const QString &hex, const QString &rgba)>
            updateGlobalSwatchColourValue;
        // The program's own logo picture ("img/logo.png" of the resources).
        std::function<QString()> defaultLogoPath;
        // A picture's size as its header announces it; nothing when unreadable.
        std::function<std::optional<QSize>(const QString &path)> imageSize;
        // The document window's other tool windows come back after the run.
        std::function<void()> restoreAdditionalWindowState;
    };

    explicit QuickStartSession(Host host, QObject *parent = nullptr);

    // A new run: the colours list is built again when its slide shows.
    void setInitialState();
    // The run ended ("Done" or the close button): thumbnails refreshed when
    // something changed them, the other tool windows restored, then reset.
    void setupComplete();

    // Name slide.
    QString siteNamePlaceholder() const;
    void setSiteName(const QString &text);

    // Logo slide.
    QString logoPath() const;
    void selectLogo(const QString &chosenPath); // adds it to the project's assets first
    void updateLogoWithDrop(const QString &path);
    // Shows `path` (or its stored source) as the logo; false when the picture
    // cannot be read (the logo stays as it was).
    bool processSettingLogo(const QString &path);
    void resetLogoToDefault();
    bool lastLogoLarge() const { return m_lastLogoLarge; }

    // Colours slide.
    void populateSwatches();
    const QList<swatchObjectPtr> &swatchArray() const { return m_swatchArray; }
    QStringList availableBrandKeys() const;
    QList<quickstart::ColourTheme> themeMenu() const;
    // Applies a theme to every brand swatch it names; answers the swatch ids
    // changed.
    QStringList applyColourTheme(const quickstart::ColourTheme &theme);
    // One swatch set from its well.
    void editColourValue(const QString &swatchID, const QString &hex, const QString &rgba);
    // Back to the value the swatch had when the slide was shown.
    void resetSwatch(const QString &swatchID);

    // Fonts slide: a font text "Family" or "Family:weight" for headings or
    // paragraphs; answers the button title.
    QString setTypeFace(const QString &fontText, bool paragraphs);
    void clearTypeface(bool paragraphs);

    bool thumbsNeedRefresh() const { return m_thumbsNeedRefresh; }

Q_SIGNALS:
    void logoChanged(const QString &path);

private:
    void setSwatchValue(const QString &swatchID, const QString &hex, const QString &rgba);
    void classChange(const QString &selectors, const QString &property, const QString &value);

    Host m_host;
    QList<swatchObjectPtr> m_swatchArray;
    bool m_swatchArrayGenerated = false;
    bool m_thumbsNeedRefresh = false;
    bool m_lastLogoLarge = false;
    QString m_placeholder;
};

} // namespace zunds
