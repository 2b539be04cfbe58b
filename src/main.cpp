/*
 * Prepares the process-wide Qt and web engine settings, names the application and hands control to
 * runZunds, whose result becomes the exit code.
 */
#include "app/delegate/ui/applicationrunner.h"
#include "platform/ui/localschemehandler.h"

#include <QApplication>

#include <unistd.h>

int main(int argc, char *argv[])
{
    // The web engine refuses to run as root inside its sandbox.
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX") && ::getuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Qt requires this attribute to be set before the QApplication is constructed.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    zunds::LocalSchemeHandler::registerScheme();
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("pelmora"));
    QCoreApplication::setApplicationName(QStringLiteral("Zunds"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZUNDS_VERSION));
    return zunds::runZunds(app);
}
