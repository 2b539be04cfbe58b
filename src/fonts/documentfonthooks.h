#pragma once

#include "fonts/fonthooks.h"

#include <QPointer>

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

private:
    QPointer<DocumentFonts> m_fonts;
};

} // namespace zunds
