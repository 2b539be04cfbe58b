#pragma once

#include <QComboBox>
#include <QTest>

namespace zunds::test {

// Moves a pop-up button to `index` with the arrow keys, as a user does with the
// keyboard: every step is a real key event into the box, so the box itself
// reports each choice (its `activated` signal) the way it does for a person.
// False when the box stops short (a disabled or missing row).
inline bool keyComboTo(QComboBox *box, int index)
{
    if (!box || index < 0 || index >= box->count())
        return false;
    while (box->currentIndex() != index) {
        const int before = box->currentIndex();
        QTest::keyClick(box, index > before ? Qt::Key_Down : Qt::Key_Up);
        if (box->currentIndex() == before)
            return false;
    }
    return true;
}

} // namespace zunds::test
