/*
 * Forwards the calls other subsystems make through SectionHooks to the document's section library
 * and its saver. The document pointer is tested before use, so once the document is gone a listing
 * comes back empty, an insert answers false and a command does nothing. The section listing reads
 * the unfiltered list, so a running search, a shown custom library or collapsed categories don't
 * change its answer.
 */
#include "sections/sectionhooksimpl.h"

#include "sections/sectiondocument.h"

namespace zunds {

SectionHooksImpl::SectionHooksImpl(SectionDocument *sections) : m_sections(sections)
{
}

QVariantList SectionHooksImpl::zundSectionList()
{
    QVariantList out;
    if (!m_sections)
        return out;
    const QStringList keys = {QStringLiteral("name"), QStringLiteral("keyword"), QStringLiteral("description"),
                              QStringLiteral("path"), QStringLiteral("type"), QStringLiteral("category"),
                              QStringLiteral("library")};
    // A favourite that is also filed under its own category stands in this list twice, so callers
    // get two entries with the same path.
    for (const zundObjectPtr &object : m_sections->library().zundObjectsOriginal)
        out << zundObject::getDictionary(*object, keys);
    return out;
}

bool SectionHooksImpl::processAddZundToPage(const QString &dataPath, qlonglong position)
{
    return m_sections && m_sections->processAddZundToPage(dataPath, position);
}

bool SectionHooksImpl::addEmptyZund(int index, qlonglong position)
{
    return m_sections && m_sections->addEmptyZund(index, position);
}

void SectionHooksImpl::duplicateZundObject()
{
    if (m_sections)
        m_sections->duplicateZundObject();
}

void SectionHooksImpl::moveZundToAnotherPage()
{
    if (m_sections)
        m_sections->moveZundToAnotherPage();
}

void SectionHooksImpl::addZundToZundLibrary(bool exportPackage)
{
    if (m_sections)
        m_sections->saver().addZundToZundLibrary(exportPackage);
}

QVariantList SectionHooksImpl::feskComponentList()
{
    QVariantList out;
    if (!m_sections)
        return out;
    const QStringList keys = {QStringLiteral("title"),  QStringLiteral("keyword"), QStringLiteral("description"),
                              QStringLiteral("feskID"), QStringLiteral("type"),    QStringLiteral("catergory"),
                              QStringLiteral("action")};
    // Null entries are skipped because getDictionary is handed the dereferenced object.
    for (const feskObjectPtr &object : m_sections->components().feskObjectsOriginal)
        if (object)
            out << feskObject::getDictionary(*object, keys);
    return out;
}

} // namespace zunds
