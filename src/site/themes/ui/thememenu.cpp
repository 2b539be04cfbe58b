/*
 * Builds the theme choices shown in combo boxes and in the popover list, both read from
 * SiteThemeLibrary. Entries carry the theme id as item data, with "none" for no theme, so callers
 * exchange ids rather than row numbers or titles. fillThemeMenu rebuilds a combo box and then lets
 * selectThemeMenuItem pick the row, which adds one when the id has none. The popover rebuilds its
 * list and m_entries together in refresh and passes a clicked row's id on through themeChosen.
 */
#include "site/themes/ui/thememenu.h"

#include "site/themes/themelibrary.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

namespace zunds {

namespace {

QString notInstalledTitle(const QString &id)
{
    return QCoreApplication::translate("ThemeMenu", "%1 (not installed)").arg(id);
}

} // namespace

QIcon themeSwatchIcon(const SiteTheme &theme, const QSize &size)
{
    QList<QColor> colours;
    for (const QVariant &entry : theme.palette) {
        const QVariantMap swatch = entry.toMap();
        // The default swatch "-1" is left out, so a palette holding nothing else is drawn as an
        // empty one.
        if (swatch.value(QStringLiteral("swatchID")).toString() != QLatin1String("-1"))
            colours << QColor(swatch.value(QStringLiteral("hexValue")).toString());
    }
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QColor(0, 0, 0, 60));
    // At least one strip is counted, which avoids dividing by zero and draws an empty palette as a
    // single white strip.
    const int count = qMax(1, int(colours.size()));
    // One pixel is kept back for the outline: three colours at the default width of 28 give strips
    // of 27 / 3 = 9.
    const double width = double(size.width() - 1) / count;
    for (int i = 0; i < count; ++i) {
        const QColor colour = colours.isEmpty() ? QColor(Qt::white) : colours.at(i);
        painter.fillRect(QRectF(i * width, 0, width, size.height() - 1), colour);
    }
    painter.drawRect(QRect(0, 0, size.width() - 1, size.height() - 1));
    painter.end();
    return QIcon(pixmap);
}

void selectThemeMenuItem(QComboBox *popup, const QString &themeID)
{
    const QString id = themeID.isEmpty() ? QStringLiteral("none") : themeID;
    int index = popup->findData(id);
    if (index < 0) {
        popup->addItem(notInstalledTitle(id), id);
        index = popup->count() - 1;
    }
    popup->setCurrentIndex(index);
}

void fillThemeMenu(QComboBox *popup, const QString &selectID)
{
    // Read before clear(), which drops the current item and its data.
    const QString keep = selectID.isEmpty() ? popup->currentData().toString() : selectID;
    // Listeners of the pop-up hear nothing of the clearing and reselecting.
    const QSignalBlocker blocker(popup);
    popup->clear();
    popup->addItem(QCoreApplication::translate("ThemeMenu", "No Theme"), QStringLiteral("none"));
    for (const SiteTheme &theme : SiteThemeLibrary::instance().themes())
        popup->addItem(themeSwatchIcon(theme), theme.name, theme.id);
    selectThemeMenuItem(popup, keep);
}

themeSelectorPopoverVC::themeSelectorPopoverVC(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("themeSelectorPopoverVC"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("themeSelectionList"));
    m_list->setFrameShape(QFrame::NoFrame);
    layout->addWidget(m_list);
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        Q_EMIT themeChosen(item->data(Qt::UserRole).toString());
    });
    refresh(QStringLiteral("none"));
}

void themeSelectorPopoverVC::refresh(const QString &currentID)
{
    m_list->clear();
    m_entries.clear();
    auto add = [this, &currentID](const QString &id, const QString &name, const QIcon &icon) {
        // Passing the list as parent already appends the item. An id that matches no theme leaves
        // no row marked.
        auto *item = new QListWidgetItem(icon, name, m_list);
        item->setData(Qt::UserRole, id);
        item->setSizeHint(QSize(item->sizeHint().width(), 34));
        if (id == currentID)
            m_list->setCurrentItem(item);
        m_entries << QVariantMap{{QStringLiteral("id"), id}, {QStringLiteral("name"), name}};
    };
    add(QStringLiteral("none"), QCoreApplication::translate("ThemeMenu", "No Theme"), QIcon());
    for (const SiteTheme &theme : SiteThemeLibrary::instance().themes())
        add(theme.id, theme.name, themeSwatchIcon(theme));
}

} // namespace zunds
