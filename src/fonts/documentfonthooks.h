#pragma once

#include "fonts/fonthooks.h"

#include <QPointer>

#include <functional>

namespace zunds {

class DocumentFonts;

// The font system's answers to its neighbours, over the document window's
// font state. Installed by the document at start-up; once the window's font
// state is gone, each call answers from the support folder alone.
class DocumentFontHooks : public FontHooks
{
public:
    explicit DocumentFontHooks(DocumentFonts *fonts);

    QStringList installedGoogleFonts() override;
    QVariantList localWebFonts() override;
    QString getFontWithWeightName(const QString &family, const QString &weight) override;
    QString getCustomFeskFontName(const QString &value) override;
    void checkForMissingFonts() override;
    void refreshHostedFonts() override;
    void processInstallGoogleFont(const QString &entry, bool refresh) override;
    QStringList buildGoogleFontLinks(const QVariantList &requests, bool linkTags) override;
    QString generateLocalFontLiveCSSRule(const QStringList &familyNames) override;
    QString localFontsCSS() override;
    void refreshTypekitFontDetails(const QString &kitID) override;
    QVariantList fontSelectorChoices() const override;

    // Icons: the icon-font sets and the SVG icon library.
    void generateIconSets() override;
    QStringList iconStylesheetList() override;
    QVariantList iconLibraryRecords() const override;
    bool importIconFile(const QString &path, QString *notice) override;
    // Where icon scripts go (the active canvas); set by the document.
    std::function<void(const QString &script)> iconCanvasJS;
    // The icon manager shows a freshly imported icon; set by the window.
    std::function<void(const QString &iconID)> iconImported;

private:
    QPointer<DocumentFonts> m_fonts;
    QStringList m_iconStylesheets;
};

} // namespace zunds
