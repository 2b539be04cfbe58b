/*
 * Applies load-time settings to a menu item and duplicates it in two ways. awakeFromNib rewrites
 * icon and title in place; copy makes a live item, icon included, while encode and decode pass a
 * smaller set of fields through a stream. Of the string members, copy takes only elementID and
 * type, and the stream takes none.
 */
#include "controls/ui/appmenuitem.h"

#include "controls/controltheme.h"
#include "controls/imageoperations.h"

#include <QDataStream>
#include <QMenu>

namespace zunds {

static constexpr quint32 kArchiveMagic = 0x7A6D6931; // "zmi1"

appMenuItem::appMenuItem(QObject *parent) : QAction(parent)
{
}

appMenuItem::appMenuItem(const QString &title, QObject *parent) : QAction(title, parent)
{
}

void appMenuItem::awakeFromNib()
{
    if (templateMode && !icon().isNull()) {
        // A template image is drawn in the menu's text colour.
        const QColor tint = appDarkMode() ? QColor(Qt::white) : QColor(Qt::black);
        // The tint is made once, for the theme at the time of the call, and at the first available
        // size only, or 16 by 16 when the icon lists none.
        const QList<QSize> sizes = icon().availableSizes();
        const QSize size = sizes.isEmpty() ? QSize(16, 16) : sizes.first();
        setIcon(QIcon(QPixmap::fromImage(tintedImageFromImage(icon().pixmap(size).toImage(), tint))));
    }
    if (localize) {
        setText(localizedText(text()));
        for (QObject *owner : associatedObjects()) {
            if (auto *menu = qobject_cast<QMenu *>(owner))
                menu->setTitle(localizedText(menu->title()));
        }
    }
}

// With a parent given, the caller must release the pointer before that parent is destroyed, or
// both delete the item.
std::unique_ptr<appMenuItem> appMenuItem::copy(QObject *parent) const
{
    auto item = std::make_unique<appMenuItem>(text(), parent);
    item->setIcon(icon());
    item->setToolTip(toolTip());
    item->setEnabled(isEnabled());
    item->setCheckable(isCheckable());
    item->setChecked(isChecked());
    item->dataObj = dataObj; // an unchanging copy of the contents now
    item->elementID = elementID;
    item->type = type;
    item->tag = tag;
    return item;
}

void appMenuItem::encode(QDataStream &out) const
{
    // decode reads these fields in the same order and with the same types, so the two must change
    // together.
    out << kArchiveMagic << text() << toolTip() << isEnabled() << isCheckable() << isChecked() << qint32(tag)
        << QVariant(dataObj);
}

std::unique_ptr<appMenuItem> appMenuItem::decode(QDataStream &in, QObject *parent)
{
    quint32 magic = 0;
    QString title, tip;
    bool enabled = true, checkable = false, checked = false;
    qint32 tag = 0;
    QVariant data;
    in >> magic >> title >> tip >> enabled >> checkable >> checked >> tag >> data;
    if (in.status() != QDataStream::Ok || magic != kArchiveMagic)
        return nullptr;
    // An invalid variant passes and becomes an empty map below, while a stored string, for
    // example, makes the result null.
    if (data.isValid() && data.typeId() != QMetaType::QVariantMap)
        return nullptr;
    auto item = std::make_unique<appMenuItem>(title, parent);
    item->setToolTip(tip);
    item->setEnabled(enabled);
    item->setCheckable(checkable);
    item->setChecked(checked);
    item->tag = tag;
    item->dataObj = data.toMap();
    return item;
}

} // namespace zunds
