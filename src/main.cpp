#include <QApplication>
#include <QLabel>

#include <unistd.h>

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX") && ::getuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("pelmora"));
    QCoreApplication::setApplicationName(QStringLiteral("Zunds"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZUNDS_VERSION));
    QLabel label(QStringLiteral("Zunds"));
    label.show();
    return app.exec();
}
