// Naming assets with on-device services: refusals, free names, and the
// services being absent on this system.
#include "assets/ondevicenaming.h"

#include <gtest/gtest.h>

using namespace zunds;

namespace {

// Services that are present and answer at once, inside the call, so a test can look at the result
// on the next line. The tags are fixed, and the test sets the text that is generated from them.
struct FakeServices : OnDeviceImageServices
{
    QString answer;
    bool available() const override { return true; }
    void rawTags(const QImage &, int, bool, double, bool, std::function<void(std::optional<QString>)> done) override
    {
        done(QStringLiteral("beach,sun"));
    }
    void generateFromTags(const QString &, int, std::function<void(std::optional<QString>, QString)> done) override
    {
        done(answer, QString());
    }
};

} // namespace

TEST(OnDeviceNaming, RefusalsFreeNamesAndAbsentServices)
{
    // True means the answer can be used. The words of refusal are found in any case and in both
    // spellings.
    const struct
    {
        const char *text;
        bool usable;
    } answers[] = {{"Sorry, I can't", false}, {"We APOLOGIZE", false}, {"apologise", false}, {"Sunny beach", true}};
    for (const auto &a : answers)
        EXPECT_EQ(checkFoundationRequestFailResponse(QString::fromUtf8(a.text)), a.usable) << a.text;

    const QStringList taken = {QStringLiteral("ete-photo"), QStringLiteral("ete-photo-copy-1")};
    // Stands for the project's name check. "Été Photo" becomes "ete-photo", which is taken, as is
    // "-copy-1", so the search ends at "-copy-2".
    auto free = [&](const QString &n) { return !taken.contains(n); };
    EXPECT_EQ(generatedAssetName(QStringLiteral("Été Photo"), free), QStringLiteral("ete-photo-copy-2"));
    EXPECT_EQ(generatedAssetName(QStringLiteral("Blue Sky"), free), QStringLiteral("blue-sky"));

    // Here the services are absent: every request fails and says so.
    EXPECT_FALSE(OnDeviceImageServices::instance().available());
    // Starts with a value, so that an empty name afterwards proves the callback ran and reported
    // failure.
    std::optional<QString> name = QStringLiteral("unchanged");
    generateImageName(QImage(2, 2, QImage::Format_RGB32), free, [&](std::optional<QString> n) { name = n; });
    EXPECT_FALSE(name);

    auto fake = std::make_shared<FakeServices>();
    // Replaces the services for the whole process, so the check for absent services has to come
    // before this.
    OnDeviceImageServices::install(fake);
    fake->answer = QStringLiteral("Sorry, no.");
    // Filled again for the same reason: the refusal must empty it.
    name = QStringLiteral("x");
    generateImageName(QImage(2, 2, QImage::Format_RGB32), free, [&](std::optional<QString> n) { name = n; });
    EXPECT_FALSE(name);
    fake->answer = QStringLiteral("Été Photo");
    generateImageName(QImage(2, 2, QImage::Format_RGB32), free, [&](std::optional<QString> n) { name = n; });
    EXPECT_EQ(name, QStringLiteral("ete-photo-copy-2"));
    // Takes the fake out again, or later tests in the same process would still find it.
    OnDeviceImageServices::install(nullptr);
}
