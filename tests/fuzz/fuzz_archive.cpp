// Feeds arbitrary bytes to the keyed-archive reader with every class policy,
// and whatever decodes through the project reading rules and back out
// through the encoder.
#include "model/archive/jsondump.h"
#include "model/archive/keyedarchive.h"
#include "model/project/projectreader.h"
#include "model/project/projectwriter.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace zunds;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QString error;
    for (const archive::ClassPolicy &policy :
         {archive::ClassPolicy::iconFont(), archive::ClassPolicy::customSection(),
          archive::ClassPolicy::any()}) {
        if (const auto v = archive::decodeKeyedArchive(bytes, policy, &error))
            (void)archive::toOrderedJson(*v);
    }
    const auto root = archive::decodeKeyedArchive(bytes, archive::ClassPolicy::project(), &error);
    if (!root)
        return 0;
    const QByteArray again = archive::encodeKeyedArchive(*root);
    if (!archive::decodeKeyedArchive(again, archive::ClassPolicy::project(), &error))
        __builtin_trap(); // what we write must read back
    ProjectState state;
    ProjectReadOptions options;
    options.freshProjectID = QStringLiteral("FUZZ0000");
    if (applyProjectArchive(*root, state, options, nullptr, &error))
        (void)writeProjectArchive(state, canvasPartsFromState(state));
    return 0;
}
