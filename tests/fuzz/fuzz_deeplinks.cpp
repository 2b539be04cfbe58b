// Feeds arbitrary text to the link checks, the payload decoder and the
// class-record check, as a hostile web page or program could.
#include "app/delegate/deeplinks.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace zunds;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    (void)isDeepLinkArgument(text);
    if (const auto payload = decodeDeepLinkDataPayload(text))
        (void)isClassLibraryRecord(*payload);
    const auto url = acceptDeepLink(text);
    if (!url)
        return 0;
    const QVariantMap query = deepLinkQueryItems(*url);
    if (const auto payload = decodeDeepLinkDataPayload(query.value(QStringLiteral("data")).toString()))
        (void)isClassLibraryRecord(*payload);
    (void)deepLinkPanel(query.value(QStringLiteral("panel")).toString());
    const QString name = plainPackageFileName(QUrl(query.value(QStringLiteral("url")).toString()));
    if (name.contains(QLatin1Char('/')) || name == QLatin1String(".."))
        __builtin_trap(); // a package name never leaves its folder
    return 0;
}
