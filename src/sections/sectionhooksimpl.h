/*
 * Adapts the document window's section library to the SectionHooks interface, so callers need not
 * know the document type.
 */
#pragma once

#include "sections/sectionhooks.h"

#include <QPointer>

namespace zunds {

class SectionDocument;

// SectionHooks answered by the document window's section library.
class SectionHooksImpl : public SectionHooks
{
public:
    explicit SectionHooksImpl(SectionDocument *sections);
    QVariantList zundSectionList() override;
    bool processAddZundToPage(const QString &dataPath, qlonglong position) override;
    bool addEmptyZund(int index, qlonglong position) override;
    void duplicateZundObject() override;
    void moveZundToAnotherPage() override;
    void addZundToZundLibrary(bool exportPackage) override;
    QVariantList feskComponentList() override;

private:
    // Turns null by itself when the document is destroyed; it doesn't own the document, so the
    // methods test it before use.
    QPointer<SectionDocument> m_sections;
};

} // namespace zunds
