#pragma once

#include "app/notices/noticestack.h"

#include <QtGlobal>
#include <functional>
#include <map>

namespace zunds::test {

// A notice clock whose time moves only when the test says so.
class FakeNoticeClock : public NoticeClock
{
public:
    void schedule(int ms, std::function<void()> fn) override { m_due.emplace(m_now + ms, std::move(fn)); }
    void advance(int ms)
    {
        const qint64 until = m_now + ms;
        while (!m_due.empty() && m_due.begin()->first <= until) {
            auto node = m_due.extract(m_due.begin());
            m_now = node.key();
            node.mapped()();
        }
        m_now = until;
    }

private:
    qint64 m_now = 0;
    std::multimap<qint64, std::function<void()>> m_due;
};

} // namespace zunds::test
