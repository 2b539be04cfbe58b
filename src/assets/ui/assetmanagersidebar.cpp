// The asset manager's edit sidebar: preview, name, keywords, description,
// always-export, the action button, the details and the delete button.
#include "assets/ui/newassetmanager.h"

#include "assets/assetdownload.h"
#include "assets/assetrecords.h"
#include "assets/codecs/imagedecoder.h"
#include "assets/ondevicenaming.h"
#include "assets/ui/assetgrid.h"
#include "assets/ui/assetpreviewview.h"
#include "controls/appicons.h"
#include "controls/ui/aibutton.h"
#include "controls/ui/appassetcollectionview.h"
#include "controls/ui/appsplitview.h"
#include "controls/ui/appstyle.h"
#include "controls/ui/textfields.h"
#include "model/text/escaping.h"
#include "platform/workspace.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace zunds {

using archive::Value;

namespace {

// The preview's backdrop: its palette's window colour in a rounded frame.
class AssetPreviewContainerView : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    // The colour comes from this widget's own palette, so paintPreviewBackdrop recolours the frame
    // by setting the Window role and asking for an update.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath frame;
        frame.addRoundedRect(QRectF(rect()), 10, 10);
        painter.fillPath(frame, palette().color(QPalette::Window));
    }
};

} // namespace

// Builds the widgets, connects them and ends by filling them from the current selection. A
// connection needs its sender to exist, and showSidebarFor needs the whole tree, so it comes last.
void newAssetManager::buildSidebar()
{
    auto *scroll = new QScrollArea(m_split);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget(scroll);
    // A short window scrolls the sidebar rather than squeezing it.
    content->setMinimumHeight(700);
    auto *layout = new QVBoxLayout(content);
    m_noSelection = new QLabel(tr("No Selection"), content);
    m_noSelection->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_noSelection);
    m_editControls = new QWidget(content);
    auto *form = new QVBoxLayout(m_editControls);
    form->setContentsMargins(0, 0, 0, 0);
    // The preview on a backdrop that follows the tile's background choice.
    m_previewBackdrop = new AssetPreviewContainerView(m_editControls);
    m_previewBackdrop->setObjectName(QStringLiteral("assetImageContainerView"));
    auto *backdrop = new QVBoxLayout(m_previewBackdrop);
    backdrop->setContentsMargins(6, 6, 6, 6);
    m_preview = new assetManagerPreviewView(m_previewBackdrop);
    backdrop->addWidget(m_preview);
    form->addWidget(m_previewBackdrop);
    m_name = new QLineEdit(m_editControls);
    m_name->setObjectName(QStringLiteral("nameField"));
    m_keywords = new QLineEdit(m_editControls);
    m_keywords->setObjectName(QStringLiteral("keywordsField"));
    setFittingPlaceholder(m_keywords, tr("Separate with comma"));
    m_description = new QLineEdit(m_editControls);
    m_description->setObjectName(QStringLiteral("descriptionField"));
    setFittingPlaceholder(m_description, tr("Global Alt Description"));
    m_alwaysExport = new QCheckBox(tr("Always Export"), m_editControls);
    m_action = new QPushButton(m_editControls);
    // paintPreviewBackdrop selects the button by this object name in its style sheet, so the two
    // have to change together.
    m_action->setObjectName(QStringLiteral("assetActionBtn"));
    // Each field's on-device generator sits at its end.
    auto withGenerator = [this](QLineEdit *field, aiButton *&button, const char *name) {
        // The reference parameter fills the caller's member, so the button must be made here
        // before the connections below. A hidden button takes no room in the row, which leaves the
        // field the full width.
        button = new aiButton(m_editControls);
        button->setObjectName(QLatin1String(name));
        button->hide();
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        row->addWidget(field, 1);
        row->addWidget(button);
        return row;
    };
    auto *fields = new QFormLayout;
    fields->addRow(tr("Name"), withGenerator(m_name, m_generateName, "generateNameBtn"));
    fields->addRow(tr("Keywords"), withGenerator(m_keywords, m_generateTags, "generateTagsBtn"));
    fields->addRow(tr("Description"), withGenerator(m_description, m_generateDescription, "generateDescriptionBtn"));
    connect(m_generateName, &QToolButton::clicked, this, &newAssetManager::generateImageName);
    connect(m_generateDescription, &QToolButton::clicked, this, &newAssetManager::generateImageDescription);
    connect(m_generateTags, &QToolButton::clicked, this, &newAssetManager::generateImageTags);
    form->addLayout(fields);
    form->addWidget(m_alwaysExport);
    form->addWidget(m_action);
    m_details = new QTableWidget(0, 3, m_editControls);
    m_details->horizontalHeader()->hide();
    m_details->verticalHeader()->hide();
    m_details->setShowGrid(false);
    m_details->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_details->setSelectionMode(QAbstractItemView::NoSelection);
    m_details->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_details->setColumnWidth(0, 94);
    m_details->setColumnWidth(2, 28);
    form->addWidget(m_details, 1);
    m_delete = new QPushButton(tr("Delete"), m_editControls);
    form->addWidget(m_delete);
    layout->addWidget(m_editControls, 1);
    scroll->setWidget(content);
    m_sidebar = scroll;

    // textEdited comes from the user's typing and not from setText, so filling the field does not
    // reach this check. A name that is not free is only shown in red; the rename waits for
    // editingFinished.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_name->setStyleSheet(m_model.assetNameFree(text) ? QString() : QStringLiteral("color: red;"));
    });
    connect(m_name, &QLineEdit::editingFinished, this, &newAssetManager::nameEditingFinished);
    // The text is taken by value because the model gets a different form from the one typed: "a, b
    // ,c" is passed on as "a,b,c", while the field keeps its spaces.
    connect(m_keywords, &QLineEdit::textEdited, this, [this](QString text) {
        text.replace(QStringLiteral(", "), QStringLiteral(","));
        text.replace(QStringLiteral(" ,"), QStringLiteral(","));
        m_model.updateSelectedItemData(QStringLiteral("keywords"), text);
    });
    // The model already has the keywords from textEdited, so this just announces the change. A
    // field can also emit editingFinished when hiding or disabling it takes its focus; m_filling
    // keeps that from counting as an edit.
    connect(m_keywords, &QLineEdit::editingFinished, this, [this] {
        if (!m_filling)
            Q_EMIT m_model.projectChanged();
    });
    connect(m_description, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_model.updateSelectedItemData(QStringLiteral("description"), text); });
    // Typing changes the selected item's description; finishing also applies it globally. That
    // call comes before projectChanged, so receivers of the signal meet the finished state.
    connect(m_description, &QLineEdit::editingFinished, this, [this] {
        if (m_filling)
            return;
        m_model.setDescriptionGlobally(m_description->text());
        Q_EMIT m_model.projectChanged();
    });
    // A second handler on the same signal. Directly connected slots run in the order of
    // connection, so the project is marked unsaved after the handlers above. The host's function
    // may be unset, hence the test.
    for (QLineEdit *field : {m_keywords, m_description})
        connect(field, &QLineEdit::editingFinished, this, [this] {
            const auto &host = m_model.document().host();
            if (!m_filling && host.setProjectStateUnsaved)
                host.setProjectStateUnsaved(host.activeProjectID());
        });
    // clicked, unlike toggled, is not emitted by setChecked, so showing another asset's state in
    // showSidebarFor writes nothing back.
    connect(m_alwaysExport, &QCheckBox::clicked, this, [this](bool on) {
        m_model.updateSelectedItemData(QStringLiteral("always-export"), on ? QStringLiteral("1") : QStringLiteral("0"));
        const auto &host = m_model.document().host();
        if (host.setProjectStateUnsaved)
            host.setProjectStateUnsaved(host.activeProjectID());
    });
    connect(m_delete, &QPushButton::clicked, this, [this] { m_model.deleteSelectedAssets(); });
    // The image test comes first, so a hosted png goes to the image editor too; other hosted paths
    // open as a web address and the rest as a file.
    connect(m_action, &QPushButton::clicked, this, [this] {
        const auto record = m_model.selectedRecord();
        if (!record)
            return;
        const QString path = m_model.displayPath(*record);
        const QString ext = QFileInfo(path.section(QLatin1Char('/'), -1)).suffix().toLower();
        if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg") || ext == QLatin1String("png"))
            m_model.document().openImageEditor(safeUnEscapeString(path));
        else if (isHostedPath(path))
            Workspace::instance().openWebAddress(path);
        else
            Workspace::instance().openFile(path);
    });
    connect(m_preview, &assetManagerPreviewView::fileDropped, this,
            [this](const QString &path) { m_model.replaceEmbeddedFile(path); });
    showSidebarFor();
}

// Works out the backdrop and button colours anew from m_dark and m_previewBackdropKind, so it has
// to run after either changes.
void newAssetManager::paintPreviewBackdrop()
{
    if (!m_previewBackdrop)
        return;
    QColor fill;
    // With "light" the fill is solid white in the dark theme and black at alpha 153 (0.6 * 255) in
    // the light one. Any other kind, an empty one included, gets a tint at alpha 12, as 0.05 * 255
    // = 12.75 is cut to a whole number.
    if (m_previewBackdropKind == QLatin1String("light"))
        fill = m_dark ? QColor(Qt::white) : QColor(0, 0, 0, int(0.6 * 255));
    else
        fill = m_dark ? QColor(255, 255, 255, int(0.05 * 255)) : QColor(0, 0, 0, int(0.05 * 255));
    QPalette palette = m_previewBackdrop->palette();
    palette.setColor(QPalette::Window, fill);
    m_previewBackdrop->setPalette(palette);
    m_previewBackdrop->update();

    // The action button: white, or a faint white in the dark theme, with
    // its symbol in the secondary text colour, or the text colour when dark.
    if (!m_action)
        return;
    const QColor face = m_dark ? QColor(255, 255, 255, int(0.05 * 255)) : QColor(Qt::white);
    const QColor tint = m_dark ? appColours(true).text : appColours(false).secondaryText;
    // HexArgb writes the alpha into the colour (#AARRGGBB). The plain name would drop it, and the
    // dark theme's faint white face would turn solid white.
    m_action->setStyleSheet(QStringLiteral("QPushButton#assetActionBtn { background-color: %1; color: %2; border: none; "
                                           "border-radius: 6px; padding: 4px 10px; }")
                                .arg(face.name(QColor::HexArgb), tint.name(QColor::HexArgb)));
    // A new tint needs a new icon, so the glyph's name is read back from the property that
    // showSidebarFor stores. Without a name or an icon the button keeps what it has.
    const QString glyph = m_action->property("appGlyph").toString();
    if (!glyph.isEmpty()) {
        const QIcon icon = appIcon(glyph, tint);
        if (!icon.isNull())
            m_action->setIcon(icon);
    }
}

// Text equal to m_nameBeforeEditing is ignored, so pressing Return and then leaving the field does
// not rename twice. A refused name is replaced by the old one.
void newAssetManager::nameEditingFinished()
{
    if (m_filling || m_name->text() == m_nameBeforeEditing)
        return;
    if (m_model.processRenameAsset(m_name->text()))
        m_nameBeforeEditing = m_name->text();
    else
        m_name->setText(m_nameBeforeEditing);
    // setText does not emit textEdited, so the red mark has to be cleared here.
    m_name->setStyleSheet(QString());
}

// Fills the sidebar from the model's selection. A record is read for a single asset only; with
// several, the path, extension and texts come out empty, which hides the generators and the action
// button.
void newAssetManager::showSidebarFor()
{
    // Set while the widgets change, so that their editingFinished handlers do not take this for
    // user edits. Each way out has to reset it, or the handlers would go on ignoring real edits.
    m_filling = true;
    const QList<int> selection = m_model.selection();
    const int n = int(selection.size());
    std::optional<Value> record = n == 1 ? m_model.selectedRecord() : std::nullopt;
    m_editControls->setVisible(n > 0);
    m_noSelection->setVisible(n == 0);
    m_delete->setEnabled(n > 0);
    m_details->setVisible(n == 1);
    if (n == 0) {
        m_filling = false;
        return;
    }
    const QString path = record ? assetPath(*record) : QString();
    const QString fileName = path.section(QLatin1Char('/'), -1);
    const QString ext = QFileInfo(fileName).suffix().toLower();
    const bool embedded = record && assetEmbeddedFlag(*record);
    QPixmap picture;
    if (record) {
        const QModelIndex index = m_gridModel->index(selection.first());
        const QImage image = index.data(AssetGridModel::ThumbnailRole).value<QImage>();
        // Fitted into 240 by 160 with its proportions kept, and enlarged if smaller: 1200 x 600
        // becomes 240 x 120, and 60 x 40 becomes 240 x 160.
        if (!image.isNull())
            picture = QPixmap::fromImage(image.scaled(240, 160, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    if (n > 1) {
        // Several assets: the multiple-selection symbol, untinted.
        picture = appIcon(QStringLiteral("clone")).pixmap(QSize(64, 64));
        m_preview->setAccessibleName(tr("Multiple Selection"));
    } else {
        m_preview->setAccessibleName(QString());
    }
    // setPicture comes before setText because a null picture clears the label, which would wipe
    // the text.
    m_preview->setPicture(picture);
    if (picture.isNull())
        m_preview->setText(n > 1 ? tr("Multiple Selection") : ext.toUpper());
    m_previewBackdropKind = record ? assetText(*record, QStringLiteral("bgcolor")) : QStringLiteral("dark");
    // A drop replaces an embedded file, so it is allowed for a single embedded asset, and the
    // extension set next holds the new file to the same type.
    m_preview->allowDrop = n == 1 && embedded;
    m_preview->supportedFileExt = ext;
    m_preview->warningLabel()->setText(tr("%1 Only").arg(ext.toUpper()));
    // completeBaseName strips just the last suffix, so "photo.v2.png" shows as "photo.v2". The
    // field's text then becomes the baseline for nameEditingFinished.
    m_name->setText(record ? QFileInfo(fileName).completeBaseName() : QString());
    m_nameBeforeEditing = m_name->text();
    m_name->setEnabled(n == 1 && embedded);
    m_keywords->setText(record ? assetText(*record, QStringLiteral("keywords")) : QString());
    m_description->setText(record ? assetText(*record, QStringLiteral("description")) : QString());
    m_description->setEnabled(n == 1);
    m_alwaysExport->setChecked(record && assetAlwaysExport(*record));
    // The generators offer themselves only for pictures they can read, and
    // only while this system has the services they need.
    static const QStringList generatorImages = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                                QStringLiteral("webp"), QStringLiteral("gif")};
    const bool generatorImage = record && generatorImages.contains(ext);
    const OnDeviceImageServices &services = OnDeviceImageServices::instance();
    // A generated name needs an embedded file, the same condition that enables the name field;
    // description and tags do without it.
    m_generateName->setVisible(generatorImage && embedded && services.available());
    m_generateDescription->setVisible(generatorImage && services.available());
    m_generateTags->setVisible(generatorImage && services.taggingAvailable());
    // These image extensions have to match those in buildSidebar's click handler, which opens the
    // image editor for them and opens other types from their path.
    const bool editable = ext == QLatin1String("jpg") || ext == QLatin1String("jpeg") || ext == QLatin1String("png");
    const bool media = ext == QLatin1String("mp3") || ext == QLatin1String("mp4") || ext == QLatin1String("pdf");
    m_action->setVisible(record && (editable || media));
    // An eye previews a PDF, a play button plays a video or sound, the crop
    // symbol opens the image editor.
    const QString actionText = media ? tr("Preview") : tr("Edit Asset");
    setAppIcon(m_action, !media ? QStringLiteral("crop") : ext == QLatin1String("pdf") ? QStringLiteral("eye") : QStringLiteral("play"),
               actionText);
    // Stored before paintPreviewBackdrop runs, as that call reads the name to tint the icon.
    m_action->setProperty("appGlyph", !media ? QStringLiteral("crop") : ext == QLatin1String("pdf") ? QStringLiteral("eye") : QStringLiteral("play"));
    paintPreviewBackdrop();
    m_action->setToolTip(actionText);

    // The details rows, with the size flagged as the export will feel it.
    // The label column is narrow for files whose rows carry long values.
    static const QStringList narrowLabelFiles = {QStringLiteral("pdf"), QStringLiteral("zip"), QStringLiteral("svg")};
    m_details->setColumnWidth(0, (isHostedPath(path) && !editable) || narrowLabelFiles.contains(ext) ? 40 : 94);
    const QList<AssetDetailRow> rows = m_model.detailRows();
    m_details->setRowCount(int(rows.size()));
    const bool embeds = m_model.embedAssetsByDefault();
    for (int i = 0; i < rows.size(); ++i) {
        const AssetDetailRow &row = rows.at(i);
        m_details->setItem(i, 0, new QTableWidgetItem(row.type + QLatin1Char(':')));
        auto *value = new QTableWidgetItem(row.value);
        // Rows are reused between assets, so a button left from the last one is removed before
        // this row's warning is looked at.
        m_details->setCellWidget(i, 2, nullptr);
        const SizeWarning warning = sizeRowWarning(row, embeds);
        if (warning.level != SizeWarning::None) {
            value->setText(QStringLiteral("⚠️ ") + row.value);
            value->setForeground(warning.level == SizeWarning::Red ? QColor(Qt::red) : QColor(255, 140, 0));
            value->setToolTip(warning.tooltip);
            if (warning.button == SizeWarning::Compress) {
                auto *compress = new QToolButton(m_details);
                setAppIcon(compress, QStringLiteral("compress"), tr("Reduce asset size."));
                compress->setToolTip(tr("Reduce asset size."));
                connect(compress, &QToolButton::clicked, this, [this] { m_model.compressSelectedAsset(); });
                m_details->setCellWidget(i, 2, compress);
            } else if (warning.button == SizeWarning::Guide) {
                auto *guide = new QToolButton(m_details);
                setAppIcon(guide, QStringLiteral("question-circle"), tr("Read Guidance"));
                guide->setToolTip(tr("Read Guidance"));
                connect(guide, &QToolButton::clicked, this, [] {
                    Workspace::instance().openWebAddress(embeddedAssetsGuideAddress());
                });
                m_details->setCellWidget(i, 2, guide);
            }
        }
        m_details->setItem(i, 1, value);
        // A hosted size is fetched while its row still shows the calculating text; once the row
        // shows something else, filling the sidebar again sends no request.
        if (row.isSize() && row.hosted && row.value == tr("Calculating...")) {
            // The reply may come after the selection has changed, so the size is stored by address
            // and not for whatever is selected then.
            const QString address = path;
            requestAssetSize(QUrl(address), DownloadLimits{}, this, [this, address](DownloadResult result) {
                // A reply with data stores its length, with a negative one raised to 0; a reply
                // without data stores no value.
                m_model.setHostedSize(address, result.data ? std::optional<qint64>(std::max<qint64>(0, result.contentLength))
                                                           : std::nullopt);
            });
        }
    }
    m_filling = false;
}

} // namespace zunds
