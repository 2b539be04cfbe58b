/*
 * Builds each alert or prompt on the stack, runs it modally and, where there is a question, turns
 * the button pressed into the return value. The message boxes get their texts first, then the
 * plain-text format over them, then the dark palette if the interface is dark, all before they are
 * shown. Dismissing a question without picking a button counts as its refusing answer.
 */
#include "platform/ui/qtprompter.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace zunds {

namespace {
// Looks the text itself up as the key in the "Zunds" context, so a text without a translation
// comes back unchanged.
QString localized(const QString &text)
{
    return QCoreApplication::translate("Zunds", text.toUtf8().constData());
}

// Alerts often name what came from outside (a file, a theme's name), so their
// texts show as written, never as markup. Set once both texts are in place:
// the box hands the format to its informative label only if it has one.
void showAsPlainText(QMessageBox &box)
{
    box.setTextFormat(Qt::PlainText);
    for (QLabel *label : box.findChildren<QLabel *>())
        label->setTextFormat(Qt::PlainText);
}
} // namespace

QtPrompter::QtPrompter(std::function<bool()> darkInterface) : m_darkInterface(std::move(darkInterface))
{
}

// Starts from the widget's own palette, so the roles not set here keep their colours.
void QtPrompter::applyDarkAppearance(QWidget *widget)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2e));
    p.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    p.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x20));
    p.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    p.setColor(QPalette::Button, QColor(0x3a, 0x3a, 0x3d));
    p.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
    widget->setPalette(p);
}

void QtPrompter::basicAlert(const QString &title, const QString &message)
{
    QMessageBox box;
    box.setWindowTitle(QStringLiteral("Zunds"));
    box.setText(title);
    box.setInformativeText(message);
    showAsPlainText(box);
    box.setStandardButtons(QMessageBox::Ok);
    if (dark())
        applyDarkAppearance(&box);
    box.exec();
}

bool QtPrompter::question(const QString &message, const QString &title, const QString &firstButton,
                          const QString &secondButton)
{
    QMessageBox box;
    box.setWindowTitle(QStringLiteral("Zunds"));
    box.setIcon(QMessageBox::Warning);
    QPushButton *first = box.addButton(localized(firstButton), QMessageBox::AcceptRole);
    QPushButton *second = box.addButton(localized(secondButton), QMessageBox::RejectRole);
    // Return gives the first answer; Escape or closing the window gives the second, so a dismissed
    // question returns false.
    box.setDefaultButton(first);
    box.setEscapeButton(second);
    box.setText(localized(title));
    box.setInformativeText(localized(message));
    showAsPlainText(box);
    if (dark())
        applyDarkAppearance(&box);
    box.exec();
    return box.clickedButton() == first;
}

int QtPrompter::choose(const QString &message, const QString &title, const QStringList &buttons)
{
    QMessageBox box;
    box.setWindowTitle(QStringLiteral("Zunds"));
    box.setIcon(QMessageBox::Warning);
    QList<QPushButton *> added;
    // The last button is the refusing one: three buttons get the roles accept, accept, reject, and
    // a single button is both the default and the escape button.
    for (qsizetype i = 0; i < buttons.size(); ++i)
        added << box.addButton(localized(buttons.at(i)), i + 1 == buttons.size() ? QMessageBox::RejectRole
                                                                                 : QMessageBox::AcceptRole);
    if (!added.isEmpty()) {
        box.setDefaultButton(added.first());
        box.setEscapeButton(added.last());
    }
    box.setText(localized(title));
    box.setInformativeText(localized(message));
    showAsPlainText(box);
    if (dark())
        applyDarkAppearance(&box);
    box.exec();
    // The index comes from the order of the caller's list, since the box may lay its buttons out
    // differently by role. A click that matches none of them counts as the last button: 2 for
    // three buttons, and -1 for an empty list.
    const qsizetype chosen = added.indexOf(qobject_cast<QPushButton *>(box.clickedButton()));
    return chosen < 0 ? int(buttons.size()) - 1 : int(chosen);
}

std::optional<QString> QtPrompter::promptForString(const QVariantMap &config)
{
    // Only an absent key takes the fallback; a key present with an empty string stays empty. So a
    // config without "cancel" shows "Cancel", while the title and message default to nothing.
    auto text = [&config](const char *key, const QString &fallback) {
        const QVariant v = config.value(QLatin1String(key));
        return v.isValid() ? v.toString() : fallback;
    };
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Zunds"));
    auto *layout = new QVBoxLayout(&dialog);
    auto *headline = new QLabel(localized(text("title", QString())), &dialog);
    QFont bold = headline->font();
    bold.setBold(true);
    headline->setFont(bold);
    headline->setObjectName(QStringLiteral("promptTitle"));
    headline->setTextFormat(Qt::PlainText);
    auto *info = new QLabel(localized(text("message", QString())), &dialog);
    info->setObjectName(QStringLiteral("promptMessage"));
    info->setTextFormat(Qt::PlainText);
    info->setWordWrap(true);
    // The starting value and the placeholder are shown as passed, without translation, because the
    // value is what the caller may get back.
    auto *field = new QLineEdit(text("value", QString()), &dialog);
    field->setObjectName(QStringLiteral("promptField"));
    field->setPlaceholderText(text("placeholder", QString()));
    field->setFixedSize(260, 24);
    auto *buttons = new QDialogButtonBox(&dialog);
    QPushButton *accept =
        buttons->addButton(localized(text("action", QStringLiteral("OK"))), QDialogButtonBox::AcceptRole);
    buttons->addButton(localized(text("cancel", QStringLiteral("Cancel"))), QDialogButtonBox::RejectRole);
    accept->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(headline);
    layout->addWidget(info);
    layout->addWidget(field);
    layout->addWidget(buttons);
    field->setFocus();
    // Cancelling gives no value at all, which keeps it apart from accepting an empty field, which
    // gives an empty string.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return field->text();
}

} // namespace zunds
