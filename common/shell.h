#pragma once

#include <QString>
#include <QStringList>

// Handing things to the desktop: other programs, the file manager, a terminal. Every call returns
// at once; false means it could not be started.
namespace vx_utils {

// Starts program with its arguments, detached from us. The argument list is passed as is, so no
// quoting is needed (this covers both "open with parameter" and "open quoted").
bool OpenWithParameter(const QString& program, const QStringList& arguments);

// Shows a folder in the desktop's file manager.
bool ExploreFolder(const QString& folder);

// Opens a document or web address with the desktop's default application.
bool OpenDocument(const QString& pathOrUrl);

// Opens a terminal in folder (the current folder when empty). The terminal program is a setting;
// Debian's alternatives system provides the default.
bool OpenCommandPrompt(const QString& folder = {}, const QString& terminal = QStringLiteral("x-terminal-emulator"));

}  // namespace vx_utils
