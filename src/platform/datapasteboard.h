#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

namespace zunds {

// The system clipboard for data of the program's own types as well as files,
// web addresses, text and pictures, behind an interface so core code is
// tested without a display.
class DataPasteboard
{
public:
    // What the clipboard holds. Picture bytes are left encoded: the reader
    // decodes them through the program's bounded decoder.
    struct Contents
    {
        QStringList types;
        QHash<QString, QByteArray> data; // the program's own types only
        QList<QUrl> urls;
        QString text;
        QString html; // rich text (Linux clipboards carry HTML, not RTF)
        QByteArray imageBytes; // an encoded picture (PNG, JPEG, ...)
        QImage image;          // a picture put there by this program itself
        bool hasImage() const { return !imageBytes.isEmpty() || !image.isNull(); }
    };

    virtual ~DataPasteboard() = default;
    // Replaces everything on the clipboard with one item of `type`.
    virtual bool writeData(const QString &type, const QByteArray &bytes) = 0;
    // Reads the clipboard; `ownTypes` are the data types to fetch.
    virtual Contents read(const QStringList &ownTypes) = 0;
    // Empties the clipboard.
    virtual void clear() {}

    static DataPasteboard &instance();
    // Replaces the program's clipboard (nullptr restores the system one).
    static void install(std::shared_ptr<DataPasteboard> pasteboard);
};

// The clipboard of the running QGuiApplication.
class ClipboardDataPasteboard : public DataPasteboard
{
public:
    bool writeData(const QString &type, const QByteArray &bytes) override;
    Contents read(const QStringList &ownTypes) override;
    void clear() override;
};

} // namespace zunds
