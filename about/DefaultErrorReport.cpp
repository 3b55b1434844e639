/*
 * Builds a modal critical message box on the stack and blocks in its event loop until the user
 * dismisses it.
 */
#include "about/DefaultErrorReport.h"

#include <QMessageBox>

#include "platform/Application.h"

namespace sorvane {

void ShowDefaultErrorReport(QWidget* parent, const std::string& text) {
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(platform::ApplicationTitle()),
                    QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), QMessageBox::Ok,
                    parent);
    box.exec();
}

}  // namespace sorvane
