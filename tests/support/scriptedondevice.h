#pragma once

#include "ai/generators/ondeviceimageservices.h"
#include "assets/ondevicenaming.h"
#include "platform/imageanalysis.h"
#include "platform/imagegenerationsheet.h"
#include "platform/languagemodel.h"

#include <QList>
#include <QMutex>
#include <QSemaphore>
#include <QStringList>

#include <memory>

namespace zunds::test {

// A language model that answers from a script and records every session's
// instructions and prompt.
class ScriptedLanguageModel : public LanguageModel
{
public:
    struct Asked
    {
        QString instructions, prompt;
    };
    Availability available{true, QString()};
    QList<std::optional<QString>> answers; // consumed in order; nothing answers with `error`
    OnDeviceError error{QStringLiteral("LanguageModelSession"), 7, QStringLiteral("Guardrail violation.")};
    QList<Asked> asked;

    Availability availability() const override { return available; }
    void respond(const QString &instructions, const QString &prompt, Completion completion) override
    {
        asked.append({instructions, prompt});
        const std::optional<QString> answer = answers.isEmpty() ? std::nullopt : answers.takeFirst();
        if (answer)
            completion(answer, std::nullopt);
        else
            completion(std::nullopt, error);
    }
};

// An image analysis that reports fixed findings (or fails) and counts its runs.
class ScriptedImageAnalysis : public ImageAnalysis
{
public:
    bool available = true;
    std::optional<ImageObservations> findings;
    QString failure = QStringLiteral("The analysis failed.");
    // When set, each analysis waits for one release of it (tests decide
    // what happens before an answer comes).
    std::shared_ptr<QSemaphore> gate;

    bool isAvailable() const override { return available; }
    std::optional<ImageObservations> analyse(const QImage &picture, QString *error) override
    {
        if (const std::shared_ptr<QSemaphore> held = gate)
            held->acquire();
        QMutexLocker lock(&m_mutex);
        ++m_runs;
        m_lastSize = picture.size();
        if (!findings && error)
            *error = failure;
        return findings;
    }
    int runs()
    {
        QMutexLocker lock(&m_mutex);
        return m_runs;
    }

private:
    QMutex m_mutex;
    int m_runs = 0;
    QSize m_lastSize;
};

// Image generation sheets that record what they were shown and let the test
// answer as the user would. What each sheet saw outlives the sheet.
class ScriptedImageGeneration : public ImageGenerationService
{
public:
    struct Record
    {
        QImage source;
        ImageGenerationSheet::Events events;
        bool presented = false, dismissed = false, freed = false;
        QString hint;
    };
    struct Sheet : ImageGenerationSheet
    {
        std::shared_ptr<Record> record;
        bool hasWindow = true;
        void present(QObject *, const QImage &image, Events events) override
        {
            record->presented = true;
            record->source = image;
            record->events = std::move(events);
        }
        void dismiss() override { record->dismissed = true; }
        bool addHint(const QString &text) override
        {
            if (hasWindow)
                record->hint = text;
            return hasWindow;
        }
        ~Sheet() override { record->freed = true; }
    };

    bool available = true;
    bool sheetsHaveWindows = true;
    QList<std::shared_ptr<Record>> sheets; // one per sheet made, in order

    bool isAvailable() const override { return available; }
    std::unique_ptr<ImageGenerationSheet> newSheet() override
    {
        if (!available)
            return nullptr;
        auto sheet = std::make_unique<Sheet>();
        sheet->record = std::make_shared<Record>();
        sheet->hasWindow = sheetsHaveWindows;
        sheets << sheet->record;
        return sheet;
    }
};

// Every on-device service scripted for the life of the object, with the
// asset services built on them installed and the image generator's flag
// set, as a system that has them starts up.
struct ScriptedOnDevice
{
    std::shared_ptr<ScriptedLanguageModel> model = std::make_shared<ScriptedLanguageModel>();
    std::shared_ptr<ScriptedImageAnalysis> analysis = std::make_shared<ScriptedImageAnalysis>();
    std::shared_ptr<ScriptedImageGeneration> generation = std::make_shared<ScriptedImageGeneration>();
    ScriptedOnDevice()
    {
        LanguageModel::install(model);
        ImageAnalysis::install(analysis);
        ImageGenerationService::install(generation);
        installOnDeviceImageServices();
        setImageGenerationAvailable(true);
    }
    ~ScriptedOnDevice()
    {
        setImageGenerationAvailable(false);
        OnDeviceImageServices::install(nullptr);
        ImageGenerationService::install(nullptr);
        ImageAnalysis::install(nullptr);
        LanguageModel::install(nullptr);
    }
    ScriptedOnDevice(const ScriptedOnDevice &) = delete;
    ScriptedOnDevice &operator=(const ScriptedOnDevice &) = delete;
};

} // namespace zunds::test
