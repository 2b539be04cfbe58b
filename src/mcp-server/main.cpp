#include "mcpversion.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ZundsMCPServer"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(zunds::mcp::kServerVersion));
    QTextStream err(stderr);
    err << "[ZundsMCP] " << zunds::mcp::kServerName << " " << zunds::mcp::kServerVersion << Qt::endl;
    return 0;
}
