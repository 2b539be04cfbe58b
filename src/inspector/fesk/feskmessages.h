#pragma once

#include "inspector/fesk/feskbuilder.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

namespace zunds {

class EditorCall;

// What a component's script tells the sidebar (setUIVal, setUIState,
// setUIEditable, setUIHidden, popUIMenu): JSON text. Anything that is not a
// JSON object reads as an empty message, which matches no control.
QJsonObject parseFeskMessage(const QVariant &body);
// The attribute names of "attr": comma-separated, blanks removed.
QStringList feskMessageAttrs(const QJsonObject &message);
// A flag of a message: true, "true", "1", or a non-zero number; missing = false.
bool feskMessageFlag(const QJsonObject &message, const char *key);
// A text of a message (numbers as their text).
QString feskMessageText(const QJsonObject &message, const char *key);

// One control as hiding sees it: its attribute, whether it is hidden, its
// top and how far the controls below move when it hides.
struct FeskLayoutMark
{
    QString attr;
    bool hidden = false;
    int y = 0;
    int rowAdvance = 0;
};
// setUIHidden over the controls in order: a control named in `names` takes
// the new state; from the first one that changed on, every control moves by
// the sum of the advances of the changed ones so far (up when hiding, down
// when showing). Returns the total shift (negative when hiding); a control
// already in that state adds nothing, so a repeated message changes nothing.
int applyFeskHidden(QList<FeskLayoutMark> &marks, const QStringList &names, bool hidden);

// The ID selectors' items from the canvas's list ({"id","area"} JSON texts):
// "No Selection" and a separator, then the ids, a separator between runs of
// different areas. Elements without an id are skipped.
QList<FeskMenuItem> feskIDMenuItems(const QStringList &elements, const QString &noSelection);
// The outside animations attached to the project: "No Selection" ("0"),
// then one item per attachment whose "Name" holds ".hyperesources".
QList<FeskMenuItem> feskHypeMenuItems(const QVariantList &projectAttachments);

// The calls a control sends: the value stored on the instance in the canvas,
// and the component's own function in its script view. Invalid (nothing is
// sent) for a refused attribute or function name.
EditorCall feskStoreValueCall(const QString &attr, const QString &value);
// Arguments: texts as string literals, integers as numbers.
EditorCall feskFunctionCall(const QString &function, const QVariantList &arguments);
// The image well's reset: the placeholder image through the canvas.
EditorCall feskImageResetCall(const QString &attr, const QString &function, const QString &resolution);
// The image well's choice: opens the asset chooser for the component image.
EditorCall feskImageChooseCall(const QString &attr, const QString &function, const QString &resolution);

// The not-installed panel's texts, from the store's answer.
struct FeskMissingTexts
{
    QString title;   // "%1 (Not Installed)" filled in
    QString message;
    QString button;
    QString address; // what the button opens or installs
    bool install = false;
};
FeskMissingTexts feskMissingTexts(const QVariantMap &answer, const QString &storeHome);
// A package the panel may offer to install: an https address ending in ".zex".
bool isFeskPackageAddress(const QUrl &address);
// Addresses the panel and the help button open: http and https only.
bool isFeskWebAddress(const QUrl &address);
// The working indicator's frame in a view W x H.
QRect feskWorkingIndicatorFrame(int width, int height);

} // namespace zunds
