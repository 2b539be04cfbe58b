/*
 * Shows the selected element's HTML in a code field and writes edits back to the page. fill()
 * takes the shared base off the markup and keeps it in m_base; processCodeEditorChange() puts that
 * base back before it hands the text to the code page hooks. Between the two sits a single-shot
 * timer that each edit restarts, so a burst of typing ends in one write.
 */
#include "code/editor/ui/elementhtmlpanel.h"

#include "code/codepagehooks.h"
#include "code/editor/ui/codetextfield.h"

#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace zunds {

elementHTMLViewController::elementHTMLViewController(QWidget *parent)
    : InspectorPanel(parent), m_field(new CodeTextField(this)), m_open(new QPushButton(tr("Open Code Editor"), this))
{
    setObjectName(QStringLiteral("elementHTMLViewController"));
    m_field->setObjectName(QStringLiteral("elementHTMLCodeView"));
    m_field->setSyntaxType(CodeTextField::HTML);
    m_field->setEnableAutoComplete(true);
    m_field->setCssMode(false);
    m_field->setMinimumHeight(180);
    m_open->setObjectName(QStringLiteral("elementHTMLOpenCodeEditor"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_field);
    layout->addWidget(m_open);
    m_writeBack.setSingleShot(true);
    m_writeBack.setInterval(300);
    connect(&m_writeBack, &QTimer::timeout, this, &elementHTMLViewController::processCodeEditorChange);
    connect(m_field, &CodeTextField::textEdited, this, [this] {
        // The element is noted at the time of typing, because the selection may have moved on when
        // the timer fires.
        m_pendingID = m_elementID;
        m_writeBack.start();
    });
    connect(m_open, &QPushButton::clicked, this,
            [] { codePageHooks().openCodeEditorZone(QStringLiteral("pageCode")); });
}

void elementHTMLViewController::fill(const QVariantMap &selection)
{
    const QVariantMap data = selection.contains(QStringLiteral("objectData"))
                                 ? selection.value(QStringLiteral("objectData")).toMap()
                                 : selection;
    const QString id = data.value(QStringLiteral("elementID")).toString();
    const QString html = data.value(QStringLiteral("elementHTML")).toString();
    // A write-back still pending goes to the element it was typed for.
    if (m_writeBack.isActive() && m_pendingID != id) {
        // This has to happen before m_elementID, m_base and the field's text are replaced below:
        // the write needs the old text together with the old base.
        m_writeBack.stop();
        processCodeEditorChange();
    }
    const HTMLBaseFormatting base = normalizeHTML(html);
    if (id == m_elementID && base.html == m_field->text())
        return;
    m_elementID = id;
    m_base = base;
    // Markup keeps a fixed text width; plain text wraps at the panel's width.
    static const QRegularExpression tag(QStringLiteral("<[^>]+>"));
    // "<b>x</b>" matches and gets 450, while "a < b" has no closing bracket and gets -1.
    m_field->setWrapWidth(tag.match(html).hasMatch() ? 450 : -1);
    m_field->setText(m_base.html);
}

void elementHTMLViewController::processCodeEditorChange()
{
    // With neither ID set, as when text is typed while no element is shown, nothing is written.
    const QString id = m_pendingID.isEmpty() ? m_elementID : m_pendingID;
    if (id.isEmpty())
        return;
    codePageHooks().setCodePageElementHTML(restoreHTMLBase(m_field->text(), m_base), id);
}

void elementHTMLViewController::replaceContent(const QString &text)
{
    m_field->replaceContent(text);
}

void elementHTMLViewController::appendContent(const QString &text)
{
    m_field->appendContent(text);
}

void registerCodeEditorPanels(PanelRegistry &registry)
{
    registry.addSectionPanel(SidebarSection::ElementHTML, [](QWidget *p) { return new elementHTMLViewController(p); });
}

} // namespace zunds
