#pragma once

#include <QPushButton>
#include <QString>

namespace zunds {

// A button of an extension manager row that carries one update: where its
// package is, what the feed says about it and the title to show once it is
// being installed.
class addonUpdateButton : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(QString downloadURL MEMBER downloadURL)
    Q_PROPERTY(QString updateDescription MEMBER updateDescription)
    Q_PROPERTY(QString itemTitle MEMBER itemTitle)
public:
    using QPushButton::QPushButton;

    QString downloadURL;
    QString updateDescription;
    QString itemTitle;
};

} // namespace zunds
