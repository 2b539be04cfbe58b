/*
 * Measures editing sessions, haptic intervals and canvas operations, and builds two small canvas
 * scripts. The three timing classes read the time only through their Clock, so a caller can supply
 * its own time. A session runs from startSessionTimer(), collects inactive time between the two
 * application calls, and is written to the progress list by logSessionTimer() until resetSession()
 * ends it.
 */
#include "app/document/appevents.h"
#include "model/objecthelpers.h"

#include <QLoggingCategory>

namespace zunds {

Q_LOGGING_CATEGORY(lcAppEvents, "zunds.appevents")

namespace {

// Calling an empty std::function throws, so a missing clock is replaced here once and m_now can be
// called without a check.
Clock orSystemClock(Clock clock)
{
    if (clock)
        return clock;
    return [] { return QDateTime::currentDateTime(); };
}

double secondsBetween(const QDateTime &from, const QDateTime &to)
{
    return double(from.msecsTo(to)) / 1000.0;
}

} // namespace

EditingSession::EditingSession(Clock clock) : m_now(orSystemClock(std::move(clock))) {}

void EditingSession::startSessionTimer()
{
    m_running = true;
    m_start = m_now();
}

void EditingSession::applicationWillResignActive(bool changesSaved)
{
    if (!changesSaved)
        m_inactiveSince = m_now();
}

void EditingSession::applicationWillBecomeActive(bool changesSaved)
{
    // Only an inactive spell that began with unsaved changes counts; a spell
    // that began after a save has no start to measure from.
    if (changesSaved || !m_inactiveSince.isValid())
        return;
    m_inactiveTotal += secondsBetween(m_inactiveSince, m_now());
    m_inactiveSince = QDateTime();
}

bool EditingSession::logSessionTimer(archive::Value &projectProgressData, const QString &appVersion)
{
    if (!m_running)
        return false;
    // Read once, so date, end and length describe the same moment; a session that runs past
    // midnight is filed under the day of the save.
    const QDateTime now = m_now();
    double length = secondsBetween(m_start, now);
    // Started at 10:00:00 and first saved at 10:05:00 with 30 s inactive, a session gets 300 - 30
    // = 270 as its length.
    if (m_inactiveTotal > 0)
        length -= m_inactiveTotal;
    m_inactiveTotal = 0;

    archive::Entries entry{
        {QStringLiteral("date"), archive::Value::string(now.toString(QStringLiteral("yyyy-MM-dd")))},
        {QStringLiteral("start"), archive::Value::string(m_start.toString(QStringLiteral("HH:mm:ss")))},
        {QStringLiteral("end"), archive::Value::string(now.toString(QStringLiteral("HH:mm:ss")))},
        {QStringLiteral("length"), archive::Value::string(QString::number(double(float(length))))},
        {QStringLiteral("os"), archive::Value::string(QStringLiteral("Linux"))},
        {QStringLiteral("version"), archive::Value::string(operatingSystemVersionString())},
        {QStringLiteral("appVersion"), archive::Value::string(appVersion)},
    };

    std::vector<archive::Value> items;
    if (projectProgressData.isArray())
        items = projectProgressData.items();
    // A second save in the same session takes off the entry the first one appended and adds a
    // fresh one, which relies on the last item still being this session's own.
    if (m_firstSessionLogged && !items.empty())
        items.pop_back();
    items.push_back(archive::Value::dictionary(std::move(entry)));
    projectProgressData = archive::Value::array(std::move(items), projectProgressData.className());
    m_firstSessionLogged = true;
    return true;
}

void EditingSession::resetSession()
{
    m_running = false;
    m_firstSessionLogged = false;
    m_inactiveSince = QDateTime();
    m_inactiveTotal = 0;
}

HapticThrottle::HapticThrottle(Clock clock) : m_now(orSystemClock(std::move(clock))) {}

bool HapticThrottle::shouldFire(bool enabled)
{
    if (!enabled)
        return false;
    const QDateTime now = m_now();
    // A refused call does not move m_last: calls at 0, 0.2 and 0.35 s fire at 0 and 0.35, because
    // the last one is still measured from 0.
    if (m_last.isValid() && secondsBetween(m_last, now) < 0.3)
        return false;
    m_last = now;
    return true;
}

QString themeColourScript(bool dark)
{
    return QStringLiteral("$('body').removeClass('zundsapp-dark-theme zundsapp-light-theme').addClass('%1');")
        .arg(dark ? QStringLiteral("zundsapp-dark-theme") : QStringLiteral("zundsapp-light-theme"));
}

QString onlineFeatureAccessScript(bool connected, bool canvasLoading)
{
    return connected || canvasLoading ? QString() : QStringLiteral("DOLF();");
}

ProcessTimer::ProcessTimer(Clock clock) : m_now(orSystemClock(std::move(clock))) {}

void ProcessTimer::startProcessTimer()
{
    m_start = m_now();
}

double ProcessTimer::endProcessTimer()
{
    // The start is kept, so a second call measures from the same start again.
    const double seconds = m_start.isValid() ? secondsBetween(m_start, m_now()) : -1;
    qCInfo(lcAppEvents).noquote() << QStringLiteral("executionTime = %1").arg(seconds, 0, 'f', 6);
    return seconds;
}

} // namespace zunds
