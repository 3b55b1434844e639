#pragma once

#include <string>

class QWidget;

namespace sorvane {

// The report of an error that leaves a command: a message box with the
// error icon, titled with the application title, showing the error's text
// (UTF-8).
void ShowDefaultErrorReport(QWidget* parent, const std::string& text);

}  // namespace sorvane
