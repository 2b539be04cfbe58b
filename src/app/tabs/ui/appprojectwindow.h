#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

namespace zunds {

class ProjectTabs;

// A window of its own for one open project, showing that project's canvas
// (and, beneath it, its code-page view). It refuses to close until the
// program allows it: a close request asks `requestCloseProjectInWindow`,
// which decides for the project. Becoming the active window makes its
// project the active one. Deleted when it closes; the views it shows are
// handed back (unparented, hidden) first, since their owner is the project.
class appProjectWindow : public QWidget
{
    Q_OBJECT
public:
    explicit appProjectWindow(bool darkTheme = false, QWidget *parent = nullptr);

    QString projectID() const { return m_projectID; }
    void setProjectID(const QString &projectID) { m_projectID = projectID; }
    bool allowClose() const { return m_allowClose; }
    void setAllowClose(bool allow) { m_allowClose = allow; }

    // The window became the active (key) window.
    std::function<void(const QString &projectID)> becameKey;
    // Asked when a close is requested while closing is not allowed; true lets
    // the window close (it then sets `allowClose` itself).
    std::function<bool(const QString &projectID)> requestCloseProjectInWindow;

    // Moves the canvas and its code-page view into the window, both filling
    // it, the code-page view beneath the canvas. The window's content takes
    // the canvas's current size (never below the minimum).
    void showCanvas(QWidget *canvas, QWidget *codePageView);
    QWidget *canvas() const { return m_canvas; }
    QWidget *codePageView() const { return m_codePage; }

    // Hands the views back (unparented, hidden) before the window goes.
    void releaseViews();

    static QSize minimumContentSize() { return {990, 528}; }

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitViews();

    QString m_projectID;
    bool m_allowClose = false;
    QPointer<QWidget> m_canvas;
    QPointer<QWidget> m_codePage;
};

// Opens a project window for a project moved out of the tab bar: titled with
// the project's name, sized to the canvas, showing the canvas over its
// code-page view, brought to the front as the active window and centred over
// the document window. Becoming active and close requests go to the tabs.
appProjectWindow *openProjectWindow(ProjectTabs &tabs, const QString &projectID, const QString &name,
                                    QWidget *canvas, QWidget *codePageView, QWidget *documentWindow,
                                    bool darkTheme);

// The open project window of a project, or null.
appProjectWindow *findProjectWindow(const QString &projectID);

// Whether a canvas is shown in a project window (it then stays there when
// another project becomes active, instead of going back to the document
// window's canvas area).
bool shownInProjectWindow(const QWidget *canvas);

} // namespace zunds
