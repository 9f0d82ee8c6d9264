#include "app/DefaultsQL.h"
#include "platform/foundation/Resources.h"
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillo"));
#ifdef QUILLO_RESOURCES_DIR
    Resources::setBuiltInDirectory(QStringLiteral(QUILLO_RESOURCES_DIR));
#endif
    DefaultsQL::initialize();

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Quillo"));
    window.resize(800, 600);
    window.show();
    return application.exec();
}
