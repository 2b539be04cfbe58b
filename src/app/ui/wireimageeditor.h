#pragma once

#include <QObject>
#include <QPointer>

namespace zunds {

class ImageEditorModel;
class appPanelWindow;
class imageEditor;
class mainAppWindow;

// The image editor of a document window: made on first use, kept for the
// window's life, opened on a file or web address by the asset side.
class ImageEditorWindow : public QObject
{
    Q_OBJECT
public:
    explicit ImageEditorWindow(mainAppWindow &window);
    ~ImageEditorWindow() override;

    static ImageEditorWindow *of(mainAppWindow &window);

    // Shows the editor and loads `path` (a web address is downloaded first).
    void openImageEditor(const QString &path);
    // Made on first use.
    imageEditor &imageEditorController();
    ImageEditorModel &model();
    appPanelWindow *window() const { return m_panel.data(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    mainAppWindow &m_window;
    std::unique_ptr<ImageEditorModel> m_model;
    QPointer<appPanelWindow> m_panel;
    QPointer<imageEditor> m_editor;
};

// Puts the image editor behind the asset side's "edit" requests.
void wireImageEditor(mainAppWindow &window);

} // namespace zunds
