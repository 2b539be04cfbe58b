#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QProgressBar;
class QTimer;

namespace zunds {

// The sheet shown while an export runs: a line of text and a bar that runs up
// to 100. When the bar is set full after an export asked for it, the export
// completion sound plays once.
class workingUIViewController : public QWidget
{
    Q_OBJECT
public:
    explicit workingUIViewController(QWidget *parent = nullptr);

    QLabel *infoLabel() const { return m_info; }
    QProgressBar *progressBar() const { return m_bar; }
    double progressValue() const { return m_value; }

    void setLoadingSheetLabel(const QString &text);
    // Adds `step` to the bar now and again every 0.05 seconds until it is full.
    // A later call replaces the step; a step of zero or less adds nothing.
    void incrementProgressBar(double step);
    void setProgressBarFull();
    // Starts the bar again from 0 (each export reuses the sheet).
    void resetProgress();
    // How the completion sound plays (the program's sound player unless replaced).
    void setSoundPlayer(std::function<void(const QString &name)> play) { m_playSound = std::move(play); }

private:
    void step();
    void showValue();

    QLabel *m_info = nullptr;
    QProgressBar *m_bar = nullptr;
    QTimer *m_timer = nullptr;
    double m_value = 0;
    double m_step = 0;
    std::function<void(const QString &)> m_playSound;
};

} // namespace zunds
