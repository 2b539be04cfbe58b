#pragma once

#include <QString>

namespace zunds {

// Plain text on the system clipboard, behind an interface so core code can be
// tested without a display.
class Pasteboard
{
public:
    virtual ~Pasteboard() = default;
    // Replaces everything on the clipboard with the text; false when there is
    // no text or the clipboard did not take it.
    virtual bool writeToPasteBoard(const QString &text) = 0;
};

// The clipboard of the running QGuiApplication.
class ClipboardPasteboard : public Pasteboard
{
public:
    bool writeToPasteBoard(const QString &text) override;
};

// Whether the internet can be reached right now; never waits.
class InternetCheck
{
public:
    virtual ~InternetCheck() = default;
    virtual bool connectedToInternet() = 0;
};

// Asks Qt's network-information backend; without one, answers whether any
// non-loopback interface is up with an address.
class SystemInternetCheck : public InternetCheck
{
public:
    bool connectedToInternet() override;
};

} // namespace zunds
