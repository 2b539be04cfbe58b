#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace zunds {

// What the on-device analyses find in one picture, in the order the system
// reports them.
struct ImageObservations
{
    struct Classification
    {
        QString identifier;
        double confidence = 0; // 0 to 1
    };
    QList<Classification> classifications; // image classification
    QList<QStringList> animals;             // per recognised animal, its labels, best first
    QList<QStringList> texts;               // per text found, its candidate strings, best first
    int humans = 0;                         // people detected
};

// The operating system's on-device image analysis (classification, animal
// recognition, text recognition and people detection, run together). Linux
// has none; the installed analysis then reports itself unavailable.
class ImageAnalysis
{
public:
    virtual ~ImageAnalysis() = default;
    virtual bool isAvailable() const = 0;
    // Runs the four analyses on the picture; called on a worker thread, and
    // calls may overlap. Nothing, with `error` set, when the analysis failed.
    virtual std::optional<ImageObservations> analyse(const QImage &picture, QString *error) = 0;

    // The one the program uses. Callers that hand work to another thread keep
    // the pointer, so a replacement meanwhile leaves their work alone.
    static std::shared_ptr<ImageAnalysis> installed();
    // Replaces it (nullptr restores this system's own).
    static void install(std::shared_ptr<ImageAnalysis> analysis);
};

} // namespace zunds
