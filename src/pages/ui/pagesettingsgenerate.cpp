// The page settings sheet's generate buttons: the canvas collects the page's
// text, the on-device writer turns it into a description.
#include "ai/generators/textgenerators.h"
#include "model/project/projectstate.h"
#include "model/text/jsliteral.h"
#include "pages/pageoperations.h"
#include "pages/ui/pagesettingssheet.h"
#include "platform/languagemodel.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace zunds {

namespace {
constexpr int kGeneratedDescriptionLimit = 155;
constexpr int kGeneratedSocialLimit = 200;
} // namespace

// Shown only while the on-device writer can be used; this system may have none.
QPushButton *pageOptions::addGenerateButton(QWidget *parent, const QString &type)
{
    auto *button = new QPushButton(tr("Generate"), parent);
    // The object name tells the two buttons apart, while the type travels to the canvas and
    // decides which field the answer fills.
    button->setObjectName(type == QLatin1String("social") ? QStringLiteral("generateSocialDescBtn")
                                                          : QStringLiteral("generateDescBtn"));
    button->setToolTip(tr("Write a description from the page's text on this device."));
    button->setProperty("type", type);
    button->setVisible(onDeviceAIAvailable());
    connect(button, &QPushButton::clicked, this, [this, type] { generateDescription(type); });
    return button;
}

// Starts a round trip that ends in processGenerateContentWithAI. The button stays disabled until
// the answer arrives; without a script runner no answer could come, so the button is released at
// once and marked as failed.
void pageOptions::generateDescription(const QString &type)
{
    QPushButton *button = type == QLatin1String("social") ? m_generateSocial : m_generateDescription;
    setGenerateState(button, true);
    if (!m_pages.host().executeJS) {
        setGenerateState(button, false, true);
        return;
    }
    m_pages.host().executeJS(
        QStringLiteral("getTextContentPromptData(%1,%2);").arg(jsLiteral(QStringLiteral("page")), jsLiteral(type)));
}

// A failure shows in the tooltip alone and lasts until the next call resets it.
void pageOptions::setGenerateState(QPushButton *button, bool busy, bool failed)
{
    button->setEnabled(!busy);
    button->setText(busy ? tr("Generating…") : tr("Generate"));
    button->setToolTip(failed ? tr("No description could be written for this page.")
                              : tr("Write a description from the page's text on this device."));
}

// Handles the canvas's answer. A type other than "social" counts as the meta description, with the
// limit of 155 instead of 200.
void pageOptions::processGenerateContentWithAI(const QVariantMap &data)
{
    const bool social = data.value(QStringLiteral("type")).toString() == QLatin1String("social");
    QLineEdit *field = social ? m_socialDescription : m_description;
    QPushButton *button = social ? m_generateSocial : m_generateDescription;
    const QString content = data.value(QStringLiteral("content")).toString();
    // A page without text gives the writer nothing to work from, so the request ends as failed.
    if (content.isEmpty()) {
        setGenerateState(button, false, true);
        return;
    }
    const ProjectState *state = m_pages.state();
    // The writer may answer after the sheet is gone. field and button are children of the sheet,
    // so testing self covers them too.
    const QPointer<pageOptions> self(this);
    FMSEOMetaGenerator::shared().generateMeta(
        content, social ? kGeneratedSocialLimit : kGeneratedDescriptionLimit, state ? state->siteName : QString(),
        social ? QStringLiteral("social") : QStringLiteral("description"),
        [self, field, button](std::optional<QString> text, std::optional<OnDeviceError>) {
            if (!self)
                return;
            if (!text) {
                self->setGenerateState(button, false, true);
                return;
            }
            // setText does not emit textEdited, so textChanged is called by hand to store the
            // text, update the counter and record an undo step, as for typed text.
            field->setText(*text);
            self->textChanged(field);
            self->setGenerateState(button, false);
        });
}

} // namespace zunds
