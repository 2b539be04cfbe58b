#pragma once

#include <QObject>
#include <QVariantAnimation>

namespace zunds {

// One staggered entrance (or exit) of a row of items: item i starts
// `stagger` ms after item i - 1 and takes `duration` ms, eased out. The
// views ask for each item's progress while they paint; `frame` says when to
// paint again.
class StaggeredEntrance : public QObject
{
    Q_OBJECT
public:
    explicit StaggeredEntrance(QObject *parent = nullptr, int duration = 500, int stagger = 50);

    // Starts over for `count` items (nothing runs for none).
    void start(int count);
    // Jumps to the end.
    void finish();
    bool running() const;
    // 0 (not started) to 1 (arrived), eased; 1 when nothing runs or the
    // index is not one of the animated items.
    qreal progress(int index) const;

Q_SIGNALS:
    void frame();
    void finished();

private:
    QVariantAnimation m_clock;
    int m_duration;
    int m_stagger;
    int m_count = 0;
};

} // namespace zunds
