#pragma once

#include "inspector/panels/ui/inspectorpanel.h"

#include <QStringList>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace zunds {

class PanelRegistry;

// What the WordPress panels read of the open project (set by the window's
// wiring): the custom post types' names, in list order.
struct WordpressPanelEnvironment
{
    std::function<QStringList()> customPostNames;
};
WordpressPanelEnvironment &wordpressPanelEnvironment();

// A column's post loop: type, author, order, posts per page, categories,
// tags and excluded posts. Every change goes to the canvas at once.
class wordpressControlsViewController : public InspectorPanel
{
    Q_OBJECT
public:
    explicit wordpressControlsViewController(QWidget *parent = nullptr);
    void fill(const QVariantMap &selection) override;
    // The type popup's custom post entries, from the project's list.
    void refreshWPCustomPostDataFeedItems();

    QComboBox *wordpressPostLoopTypeBtn = nullptr, *wordpressPostLoopAuthorBtn = nullptr,
              *wordpressPostLoopOrderByBtn = nullptr, *wordpressPostLoopOrderBtn = nullptr;
    QLineEdit *postPerPageField = nullptr, *postCategoriesField = nullptr, *postTagsField = nullptr,
              *excludeIDField = nullptr;

private:
    bool m_filling = false;
};

// A section's WordPress switches: visible through the customizer, and where
// the page's post loop starts (not for a section of a global area).
class wordpressZundControlsViewController : public InspectorPanel
{
    Q_OBJECT
public:
    explicit wordpressZundControlsViewController(QWidget *parent = nullptr);
    void fill(const QVariantMap &selection) override;

    QCheckBox *visibilityCheck = nullptr, *loopStartCheck = nullptr;
};

void registerWordpressPanels(PanelRegistry &registry);

} // namespace zunds
