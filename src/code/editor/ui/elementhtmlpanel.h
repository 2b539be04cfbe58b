#pragma once

#include "code/editor/elementhtml.h"
#include "inspector/panels/ui/inspectorpanel.h"

#include <QTimer>

class QPushButton;

namespace zunds {

class CodeTextField;

// The inspector's Element HTML section on a code page: the HTML inside the
// one selected element in a code field, shown without its shared indent;
// typing puts the indent back and writes it into the element 0.3 s after
// the last key. "Open Code Editor" opens the page's whole code.
class elementHTMLViewController : public InspectorPanel
{
    Q_OBJECT
public:
    explicit elementHTMLViewController(QWidget *parent = nullptr);
    void fill(const QVariantMap &selection) override;

    CodeTextField *codeEditorView() const { return m_field; }
    QString elementZundID() const { return m_elementID; }
    void replaceContent(const QString &text);
    void appendContent(const QString &text);

private:
    void processCodeEditorChange();

    CodeTextField *m_field;
    QPushButton *m_open;
    QString m_elementID;
    QString m_pendingID;
    HTMLBaseFormatting m_base;
    QTimer m_writeBack;
};

void registerCodeEditorPanels(PanelRegistry &registry);

} // namespace zunds
