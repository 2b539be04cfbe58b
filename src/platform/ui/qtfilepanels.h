#pragma once

#include "platform/workspace.h"

#include <QPointer>
#include <QWidget>

namespace zunds {

// The open panels as Qt file dialogs over a parent window.
class QtFilePanels : public FilePanels
{
public:
    explicit QtFilePanels(QWidget *parent = nullptr) : m_parent(parent) {}
    QStringList choose(const FilePanelRequest &request) override;
    QString chooseSaveLocation(const FilePanelRequest &request) override;

private:
    QPointer<QWidget> m_parent;
};

} // namespace zunds
