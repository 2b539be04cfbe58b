#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zunds {

// The sheet in which the user pastes the link code the Google Fonts site
// gives; Add is enabled only for text holding a Google Fonts link, and
// early-access fonts are refused as a whole.
class appAddGoogleFontSheet : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kAdd = 1;
    static constexpr int kCancel = 0;
    static constexpr int kEarlyAccess = -1001;

    explicit appAddGoogleFontSheet(QWidget *parent = nullptr);

    QString googleFontString() const { return m_googleFontString; }
    QLineEdit *fontUrlField() const { return m_field; }
    QPushButton *addFontButton() const { return m_add; }

    void processAddFont();
    void setWindowWidth(int width);
    // The sheet's width for a language code.
    static int widthForLanguage(const QString &code);

private:
    void textChanged();

    QLabel *m_info = nullptr;
    QLineEdit *m_field = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_cancel = nullptr;
    QString m_googleFontString;
};

} // namespace zunds
