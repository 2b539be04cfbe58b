#pragma once

#include <QFrame>

class QGraphicsOpacityEffect;
class QLabel;
class QProgressBar;
class QPropertyAnimation;

namespace zunds {

// The document window's overlay while the live WordPress data loads: a
// spinner and "Fetching Data : domain"; at the end a completion mark and
// "Data Loaded : domain", which fades away after a second.
class WordpressDataLoadingView : public QFrame
{
    Q_OBJECT
public:
    explicit WordpressDataLoadingView(QWidget *parent);

    // `finished` false when loading starts, true when it has finished.
    void toggleDataLoadingUI(bool finished, const QString &domain);
    // The fetch failed: the overlay goes at once.
    void dataLoadingUIError();

    QLabel *dataLoadingLabel;
    QProgressBar *dataLoadingIndicator;
    QLabel *dataLoadingCompleteImg;

private:
    void place();
    void restoreOpacity();

    QGraphicsOpacityEffect *m_opacity;
    QPropertyAnimation *m_fade;
    // Counts the states shown, so a late timer of an earlier one does nothing.
    quint64 m_shown = 0;
};

} // namespace zunds
