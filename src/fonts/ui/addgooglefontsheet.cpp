/*
 * Builds the dialog that takes pasted Google Fonts link code and reports the outcome through its
 * result code. Each edit of the field decides whether Add is enabled; pressing Add stores the text
 * and closes the dialog. The owner listens for finished() and then reads googleFontString().
 */
#include "fonts/ui/addgooglefontsheet.h"

#include "fonts/fontfetcher.h"
#include "fonts/fontwindowrules.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace zunds {

appAddGoogleFontSheet::appAddGoogleFontSheet(QWidget *parent) : QDialog(parent, Qt::Sheet)
{
    setWindowModality(Qt::WindowModal);
    setWindowTitle(tr("Add Font"));
    auto *layout = new QVBoxLayout(this);
    m_info = new QLabel(tr("Paste Google font header link below."), this);
    m_field = new QLineEdit(this);
    m_field->setToolTip(tr("Paste the header code snippet provided by Google in this field."));
    m_add = new QPushButton(tr("Add Font"), this);
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_add->setDefault(true);
    // textChanged runs only on an edit, so the button has to start disabled for the empty field.
    m_add->setEnabled(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_add);
    layout->addWidget(m_info);
    layout->addWidget(m_field);
    layout->addLayout(buttons);
    connect(m_field, &QLineEdit::textChanged, this, &appAddGoogleFontSheet::textChanged);
    connect(m_add, &QPushButton::clicked, this, &appAddGoogleFontSheet::processAddFont);
    connect(m_cancel, &QPushButton::clicked, this, [this] { done(kCancel); });
    // Keeps the part before the underscore: "pt_BR" gives "pt" and so 360. It comes last because
    // the height is taken from the filled layout's size hint.
    setWindowWidth(widthForLanguage(QLocale().name().section(QLatin1Char('_'), 0, 0)));
}

int appAddGoogleFontSheet::widthForLanguage(const QString &code)
{
    if (code == QLatin1String("es"))
        return 480;
    if (code == QLatin1String("nl") || code == QLatin1String("it"))
        return 400;
    if (code == QLatin1String("fr") || code == QLatin1String("pt"))
        return 360;
    return 336;
}

void appAddGoogleFontSheet::setWindowWidth(int width)
{
    resize(width, sizeHint().height());
}

void appAddGoogleFontSheet::textChanged()
{
    const FontServices &services = FontFetcher::instance().services();
    m_add->setEnabled(
        isAcceptableGoogleFontLinkText(m_field->text(), services.css2Endpoint(), services.cssEndpoint()));
}

void appAddGoogleFontSheet::processAddFont()
{
    // The text is stored before done(), because finished() is emitted from inside it and its
    // handler reads the string. Double quotes become single ones, so the owner sees href='...'.
    m_googleFontString = QString(m_field->text()).replace(QLatin1Char('"'), QLatin1Char('\''));
    done(isEarlyAccessGoogleFontText(m_googleFontString) ? kEarlyAccess : kAdd);
}

} // namespace zunds
