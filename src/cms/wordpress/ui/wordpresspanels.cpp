/*
 * Shows the selection's WordPress settings in two inspector panels and sends the user's changes on
 * as editor calls. The controls are connected to activated, textEdited and clicked, which setting
 * a value from code doesn't emit, so fill() can set them without sending anything back. Popup
 * entries pair a translated title with a fixed value as item data, and only the value is compared
 * or sent. Custom post names come from the shared wordpressPanelEnvironment() and are read again
 * at each fill of the loop panel.
 */
#include "cms/wordpress/ui/wordpresspanels.h"

#include "inspector/editorcall.h"
#include "inspector/panels/ui/textrows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QVBoxLayout>

namespace zunds {

namespace {

// Marks, in role Qt::UserRole + 1, the entries that refreshWPCustomPostDataFeedItems() adds. The
// built-in entries have nothing in that role, read as 0 and so survive its clean-up.
constexpr int kCustomPostTag = 99;

QString wpPanelText(const char *text)
{
    return QCoreApplication::translate("Zunds", text);
}

// Each value goes into the default role Qt::UserRole, where findData() and currentData() look when
// no role is given.
QComboBox *wordpressPopup(QWidget *parent, const char *name, const QList<std::pair<const char *, const char *>> &entries)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    for (const auto &[title, value] : entries)
        box->addItem(wpPanelText(title), QLatin1String(value));
    return box;
}

// A missing "additional" map or a missing key gives an empty string, so callers can't tell it from
// a value stored empty.
QString additionalText(const QVariantMap &selection, const char *key)
{
    return selection.value(QStringLiteral("additional")).toMap().value(QLatin1String(key)).toString();
}

// The first entry whose value is `value` titles the popup; none leaves it.
void showWordpressValue(QComboBox *box, const QString &value)
{
    const int index = box->findData(value);
    if (index >= 0)
        box->setCurrentIndex(index);
}

} // namespace

// One instance for the whole program, made at the first call. customPostNames stays empty until it
// is set, and calling an empty std::function throws, so readers test it first.
WordpressPanelEnvironment &wordpressPanelEnvironment()
{
    static WordpressPanelEnvironment env;
    return env;
}

wordpressControlsViewController::wordpressControlsViewController(QWidget *parent) : InspectorPanel(parent)
{
    setObjectName(QStringLiteral("wordpressControlsViewController"));
    auto *form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    wordpressPostLoopTypeBtn = wordpressPopup(this, "wordpressPostLoopTypeBtn",
                                              {{"None", "none"}, {"Post", "post"}, {"Page", "page"},
                                               {"Content", "content"}, {"All", "all"}, {"All Posts Types", "all-posts"},
                                               {"All Custom Posts Types", "all-custom-posts"}});
    wordpressPostLoopAuthorBtn = wordpressPopup(this, "wordpressPostLoopAuthorBtn",
                                                {{"All", "all"}, {"Post Author", "post-author"},
                                                 {"Current User", "current-user"}});
    wordpressPostLoopOrderByBtn = wordpressPopup(this, "wordpressPostLoopOrderByBtn",
                                                 {{"Date", "date"}, {"Title", "title"}, {"Modified", "modified"},
                                                  {"Comment Count", "comment_count"}, {"Random", "rand"}});
    wordpressPostLoopOrderBtn = wordpressPopup(this, "wordpressPostLoopOrderBtn",
                                               {{"Descending", "desc"}, {"Ascending", "asc"}});
    auto field = [this](const char *name) {
        auto *f = new QLineEdit(this);
        f->setObjectName(QLatin1String(name));
        return f;
    };
    postPerPageField = field("postPerPageField");
    postCategoriesField = field("postCategoriesField");
    postTagsField = field("postTagsField");
    excludeIDField = field("excludeIDField");
    form->addRow(wpPanelText("Type"), wordpressPostLoopTypeBtn);
    form->addRow(wpPanelText("Author"), wordpressPostLoopAuthorBtn);
    form->addRow(wpPanelText("Order By"), wordpressPostLoopOrderByBtn);
    form->addRow(wpPanelText("Order"), wordpressPostLoopOrderBtn);
    auto *perPageTitle = new QLabel(wpPanelText("Posts Per Page"), this);
    // Keeps the part before the underscore, so "de_AT" and "de_DE" both give "de".
    const QString language = QLocale().name().section(QLatin1Char('_'), 0, 0);
    if (language == QLatin1String("de") || language == QLatin1String("nl")) {
        QFont small = perPageTitle->font();
        small.setPointSize(10);
        perPageTitle->setFont(small);
    }
    form->addRow(perPageTitle, postPerPageField);
    form->addRow(wpPanelText("Category ID's"), postCategoriesField);
    form->addRow(wpPanelText("Category Tags"), postTagsField);
    form->addRow(wpPanelText("Exclude Post ID's"), excludeIDField);

    const QList<std::pair<QComboBox *, const char *>> popups = {
        {wordpressPostLoopTypeBtn, "setWordpressPostLoopType"},
        {wordpressPostLoopAuthorBtn, "setWordpressPostLoopAuthor"},
        {wordpressPostLoopOrderByBtn, "setWordpressPostLoopOrderBy"},
        {wordpressPostLoopOrderBtn, "setWordpressPostLoopOrder"}};
    // One handler serves all four popups, each with its own function name. The init captures copy
    // the pair's parts, because structured bindings can't be captured directly before C++20.
    for (const auto &[box, function] : popups)
        connect(box, qOverload<int>(&QComboBox::activated), this, [this, box = box, function = function](int index) {
            send(EditorCall(QLatin1String(function)).text(box->itemData(index).toString()));
            // Only the type affects the other controls. This applies at once what fill() does for
            // a stored type, so a change to the rule belongs in both places.
            if (box == wordpressPostLoopTypeBtn) {
                const QString type = box->itemData(index).toString();
                wordpressPostLoopAuthorBtn->setEnabled(type != QLatin1String("none") && type != QLatin1String("content"));
                markSectionValues(this, !type.isEmpty() && type != QLatin1String("none"));
            }
        });
    connect(postPerPageField, &QLineEdit::textEdited, this, [this](const QString &text) {
        // The number the text starts with; 0 for none.
        qsizetype digits = 0;
        // "12abc" sends 12. "abc", an empty field and "-5" all send 0, since a sign isn't a digit,
        // and so does a run of digits too long for 64 bits.
        while (digits < text.size() && text.at(digits).isDigit())
            ++digits;
        send(EditorCall(QStringLiteral("setWordpressPostsPerPage")).integer(text.left(digits).toLongLong()));
    });
    const QList<std::pair<QLineEdit *, const char *>> fields = {
        {postCategoriesField, "setWordpressPostCategories"},
        {postTagsField, "setWordpressPostTags"},
        {excludeIDField, "setWordpressExcludePostIDs"}};
    for (const auto &[f, function] : fields)
        connect(f, &QLineEdit::textEdited, this,
                [this, function = function](const QString &text) { send(EditorCall(QLatin1String(function)).text(text)); });
    // Gives the type popup its custom entries before the first fill().
    refreshWPCustomPostDataFeedItems();
}

// Rebuilds the tagged entries at the end of the popup and then selects the earlier choice by its
// value, since its index may have changed. If that value is no longer listed, the popup stays on
// whatever entry the removal left current.
void wordpressControlsViewController::refreshWPCustomPostDataFeedItems()
{
    QComboBox *box = wordpressPostLoopTypeBtn;
    const QString shown = box->currentData().toString();
    // Runs from the end, so that removing an entry doesn't shift the ones still to be checked.
    for (int i = box->count() - 1; i >= 0; --i)
        if (box->itemData(i, Qt::UserRole + 1).toInt() == kCustomPostTag)
            box->removeItem(i);
    const QStringList names = wordpressPanelEnvironment().customPostNames ? wordpressPanelEnvironment().customPostNames()
                                                                         : QStringList();
    if (!names.isEmpty()) {
        box->insertSeparator(box->count());
        // The separator is an item too. Without the tag it would stay behind, and each refresh
        // would add another.
        box->setItemData(box->count() - 1, kCustomPostTag, Qt::UserRole + 1);
    }
    for (const QString &name : names) {
        // The title keeps the name as written, while the value is in lower case: "My Event" is
        // stored and sent as "my event".
        box->addItem(name, name.toLower());
        box->setItemData(box->count() - 1, kCustomPostTag, Qt::UserRole + 1);
    }
    showWordpressValue(box, shown);
}

void wordpressControlsViewController::fill(const QVariantMap &selection)
{
    // Comes first, because a stored custom type can be selected only once its entry is in the
    // popup.
    refreshWPCustomPostDataFeedItems();
    const QString type = additionalText(selection, "wpPostLoopType");
    // A loop type stored in its slug form names the same entry.
    const int index = wordpressPostLoopTypeBtn->findData(type);
    // The exact value is tried first, so a custom type with an underscore in its own name still
    // finds itself. Otherwise underscores become spaces, and "my_event" finds the entry "my event"
    // made from "My Event". If that fails too, the popup keeps its entry.
    if (index >= 0)
        wordpressPostLoopTypeBtn->setCurrentIndex(index);
    else
        showWordpressValue(wordpressPostLoopTypeBtn, QString(type).replace(QLatin1Char('_'), QLatin1Char(' ')));
    showWordpressValue(wordpressPostLoopAuthorBtn, additionalText(selection, "wpPostLoopAuthor"));
    showWordpressValue(wordpressPostLoopOrderByBtn, additionalText(selection, "wpPostLoopOrderBy"));
    showWordpressValue(wordpressPostLoopOrderBtn, additionalText(selection, "wpPostLoopOrder"));
    postPerPageField->setText(additionalText(selection, "wpPostsPerPage"));
    postCategoriesField->setText(additionalText(selection, "wpPostCats"));
    postTagsField->setText(additionalText(selection, "wpPostTags"));
    excludeIDField->setText(additionalText(selection, "wpExcludePostIDs"));
    // A type that isn't stored counts like "none": no author choice and no mark on the section.
    // "content" also turns the author off, yet the section is marked.
    wordpressPostLoopAuthorBtn->setEnabled(type != QLatin1String("none") && type != QLatin1String("content")
                                           && !type.isEmpty());
    // The panel's title says when the column runs a loop.
    markSectionValues(this, !type.isEmpty() && type != QLatin1String("none"));
}

wordpressZundControlsViewController::wordpressZundControlsViewController(QWidget *parent) : InspectorPanel(parent)
{
    setObjectName(QStringLiteral("wordpressZundControlsViewController"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    visibilityCheck = new QCheckBox(wpPanelText("Toggle Visibility"), this);
    visibilityCheck->setObjectName(QStringLiteral("visibilityCheck"));
    // classType is the attribute name that the shared click handler sends, so it must stay the
    // name the editor function expects.
    visibilityCheck->setProperty("classType", QStringLiteral("data-wp-toggle-visibility"));
    loopStartCheck = new QCheckBox(wpPanelText("Post Loop Start"), this);
    loopStartCheck->setObjectName(QStringLiteral("loopStartCheck"));
    loopStartCheck->setProperty("classType", QStringLiteral("data-wp-loop-start"));
    layout->addWidget(visibilityCheck);
    layout->addWidget(loopStartCheck);
    // Both boxes call the same editor function: the attribute name goes first, then 1 for on or 0
    // for off.
    for (QCheckBox *box : {visibilityCheck, loopStartCheck})
        connect(box, &QCheckBox::clicked, this, [this, box](bool on) {
            send(EditorCall(QStringLiteral("setWordpressZundAttr")).text(box->property("classType").toString()).integer(on ? 1 : 0));
        });
}

void wordpressZundControlsViewController::fill(const QVariantMap &selection)
{
    const QVariantMap additional = selection.value(QStringLiteral("additional")).toMap();
    // Only the text "true" ticks a box, so a missing key leaves it clear.
    visibilityCheck->setChecked(additional.value(QStringLiteral("wp-toggle-visibility")).toString() == QLatin1String("true"));
    loopStartCheck->setChecked(additional.value(QStringLiteral("wp-loop-start")).toString() == QLatin1String("true"));
    // A missing "wp-global" reads as false and leaves the box enabled. Disabling doesn't change
    // the tick set just above.
    loopStartCheck->setEnabled(!additional.value(QStringLiteral("wp-global")).toBool());
}

// Registers a function for each section instead of a finished panel, so nothing is built here;
// each call makes a new panel owned by the parent passed in.
void registerWordpressPanels(PanelRegistry &r)
{
    r.addSectionPanel(SidebarSection::WordpressLoop, [](QWidget *p) { return new wordpressControlsViewController(p); });
    r.addSectionPanel(SidebarSection::WordpressZund, [](QWidget *p) { return new wordpressZundControlsViewController(p); });
}

} // namespace zunds
