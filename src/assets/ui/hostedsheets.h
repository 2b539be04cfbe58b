#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zunds {

// The sheet for one hosted asset: the address, a preview fetched in the
// background, the domain and file name, and a warning for addresses that are
// no picture or an SVG. "Add" is enabled only for an address it accepts.
class assetHostedSheet : public QDialog
{
    Q_OBJECT
public:
    explicit assetHostedSheet(QWidget *parent = nullptr);

    QLineEdit *urlField = nullptr;
    QPushButton *addBtn = nullptr;
    QLabel *previewImg = nullptr;
    QLabel *domainInfo = nullptr;
    QLabel *fileNameInfo = nullptr;
    QLabel *warningMessage = nullptr;
    QWidget *warningView = nullptr;
    // A preview fetch ended (shown or not); tests wait on it.
    int previewsFinished = 0;

Q_SIGNALS:
    void previewFinished();

private:
    void controlTextDidChange();
    void setPreviewImage(const QString &address);
    void setImageInfo(const QString &address);
    int m_generation = 0;
};

// The sheet for many hosted assets: a text of addresses and the separator
// between them (written with escapes, guessed from the text when empty).
class assetBulkHostedSheet : public QDialog
{
    Q_OBJECT
public:
    explicit assetBulkHostedSheet(QWidget *parent = nullptr);

    QPlainTextEdit *stringField = nullptr;
    QLineEdit *seperatorField = nullptr;
    QPushButton *addBtn = nullptr;
    QPushButton *cancelBtn = nullptr;
    QStringList importURLArray;

    // Builds importURLArray from the fields and ends the sheet with "Add".
    void processArrayData();

private:
    void controlTextDidChange();
};

} // namespace zunds
