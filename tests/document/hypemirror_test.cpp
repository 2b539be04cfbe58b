/*
 * Checks that a preview address keeps its scheme, host and port, takes its second path segment as
 * the identifier, drops deeper paths and queries, and becomes empty without a second segment.
 */
#include "app/document/hypemirror.h"

#include <gtest/gtest.h>

using namespace zunds;

TEST(HypeMirrorURL, KeepsTheServerAndPointsAtTheLiveIdentifier)
{
    const struct
    {
        const char *in;
        const char *out;
    } rows[] = {
        {"http://127.0.0.1:5555/preview/ABC123", "http://127.0.0.1:5555/live/ABC123/"},
        {"http://localhost:8080/preview/ABC123/index.html?x=1", "http://localhost:8080/live/ABC123/"},
        {"http://localhost/a/B%20C", "http://localhost/live/B%20C/"},
        {"http://localhost:5555/ABC123", ""},
        {"http://localhost:5555/", ""},
        {"", ""},
    };
    // Full encoding keeps %20 visible in the comparison.
    for (const auto &r : rows)
        EXPECT_EQ(getHypeMirrorURL(QUrl(QString::fromLatin1(r.in))).toString(QUrl::FullyEncoded),
                  QString::fromLatin1(r.out))
            << r.in;
}
