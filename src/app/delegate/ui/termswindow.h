#pragma once

#include <QWidget>

class QPushButton;

namespace zunds {

// The terms the user agrees to before the program sets anything up. Closing
// it any other way than "I Agree" ends the program.
class TermsWindow : public QWidget
{
    Q_OBJECT
public:
    explicit TermsWindow(QWidget *parent = nullptr);

    QPushButton *agreeButton() const { return m_agree; }
    QPushButton *declineButton() const { return m_decline; }

Q_SIGNALS:
    void agreed();
    void declined();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QPushButton *m_agree = nullptr;
    QPushButton *m_decline = nullptr;
    bool m_answered = false;
};

} // namespace zunds
