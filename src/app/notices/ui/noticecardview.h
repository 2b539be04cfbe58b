#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace zunds {

// One in-app notice card: the message, a dismiss button and, for some hints,
// a read-more button. A rightward swipe dismisses it too (once per gesture).
class inAppNotification : public QWidget
{
    Q_OBJECT
public:
    inAppNotification(const QString &message, const QString &type, bool readMore, QWidget *parent = nullptr);

    QString type() const { return m_type; }
    quint64 serial() const { return m_serial; }
    void setSerial(quint64 serial) { m_serial = serial; }
    // Height of a message laid out in a card (its text width).
    static int getTextAreaHeight(const QString &message, const QFont &font);

Q_SIGNALS:
    void dismissRequested();
    void readMoreRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void setViewAppearance();

    QString m_type;
    quint64 m_serial = 0;
    QLabel *m_messageLabel = nullptr;
    QPushButton *m_actionBtn = nullptr;
    QPushButton *m_dismissBtn = nullptr;
};

} // namespace zunds
