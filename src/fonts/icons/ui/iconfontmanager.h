#pragma once

#include <QWidget>
#include <functional>

class QLineEdit;

namespace zunds {

class FontPageView;

// The icon font manager: a window with a search field over a web view
// (resources/fonts/iconFontManager.html) that lists every icon-font set of
// the support folder's "icons" in tabs. A click on an icon hands its classes
// to `chooseClasses`, which gives them to the selected icon element.
class iconFontManager : public QWidget
{
    Q_OBJECT
public:
    explicit iconFontManager(QWidget *parent = nullptr);

    FontPageView *webView() const { return m_view; }
    QLineEdit *searchField() const { return m_search; }
    // The selected element's icon classes, marked when the sets are listed.
    std::function<QString()> activeIconClasses;
    // The classes of a chosen icon, already checked as plain class names.
    std::function<void(const QString &classes)> chooseClasses;

    // Marks the icon the selected element shows.
    void setActiveIcon(const QString &classes);
    void executeJS(const QString &script);

Q_SIGNALS:
    // The sets were listed into a freshly loaded page.
    void setsListed(int count);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void generateIconSets();
    void handleMessage(const QString &name, const QVariant &body);

    FontPageView *m_view = nullptr;
    QLineEdit *m_search = nullptr;
};

} // namespace zunds
