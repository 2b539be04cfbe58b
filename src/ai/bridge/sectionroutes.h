#pragma once

#include "ai/bridge/bridgerequest.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <memory>

namespace zunds {

class BridgeDocumentHost;

// The section entries a listing shows, from the library's sections in order
// (structure sections get their usage note).
QJsonArray sectionLibraryEntries(const QList<QVariantMap> &sections);
// GET /zund-sections over those entries with the request's query items
// (action, category, search, limit, offset): the categories, the unknown
// category refusal or one page of the filtered list.
QJsonObject sectionLibraryListing(const QJsonArray &entries, const QMap<QString, QString> &query);

// The entries made ready for many listings: each entry with the text a search
// looks in and its category, and the sorted categories with their counts.
struct SectionListingIndex
{
    QList<QJsonObject> entries;
    QStringList haystacks;      // "name keyword description" of each entry
    QList<bool> asciiHaystacks; // whether that text is plain ASCII
    QStringList lowerHaystacks; // the ASCII texts in lower case
    QStringList entryCategories;
    QStringList categories; // sorted, case-insensitive
    QMap<QString, int> counts;
};
SectionListingIndex sectionListingIndex(const QJsonArray &entries);
QJsonObject sectionLibraryListing(const SectionListingIndex &index, const QMap<QString, QString> &query);
// The index of a library's sections, kept while the library's list stays the
// same: a list that differs in anything builds a new one.
std::shared_ptr<const SectionListingIndex> cachedSectionListingIndex(const QList<QVariantMap> &sections);
// The component entries of GET /fesk-element (a core component's feskID is its action).
QJsonArray componentLibraryEntries(const QList<QVariantMap> &components);

// One section insertion as the canvas receives it.
struct SectionInsertStep
{
    QString zone;            // the zone expression: 'nav', AP or 'footer'
    QString selectScript;    // "" when nothing is to be selected first
    qlonglong position = 1;  // 0 above, 1 below
};
// Where an insert entry goes, with the hidden areas of the active page taken
// into account. `targetID` must already be checked.
SectionInsertStep sectionInsertStep(const QJsonObject &entry, bool showsNav, bool showsFooter);
// The script that places a component: addFeskToPage with every text as a literal.
QString componentInsertScript(const QString &kind, const QString &html, const QString &feskID, int position,
                              const QString &targetID);

// GET /zund-sections, POST /zund-section/insert, GET /fesk-element and POST /fesk-element/insert.
QJsonObject handleSectionListRoute(BridgeDocumentHost *host, const BridgeRequest &request);
QJsonObject handleSectionInsertRoute(BridgeDocumentHost *host, const BridgeRequest &request);
QJsonObject handleComponentListRoute(BridgeDocumentHost *host, const BridgeRequest &request);
QJsonObject handleComponentInsertRoute(BridgeDocumentHost *host, const BridgeRequest &request);

} // namespace zunds
