#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Edit copies: a photo whose shown file is its original is edited on a copy beside it, so the
// original stays as it came from the camera.

// What the window says before it lets the user choose a folder (three lines, OK/Cancel), and the
// caption of the folder choice.
inline const QStringList kEditCopyNoFolderLines = {QStringLiteral("Photo directory is not found or read-only."),
                                                   QStringLiteral("Please select a directory to put the copy"),
                                                   QStringLiteral("of the picture to edit.")};
inline const QString kEditCopySelectFolderCaption = QStringLiteral("Select an editing directory.");

// "<folder>/f<year>_<batch>_<photo> copy(<n>)<extension>" with n counted up from 1 until no file
// of that name exists. extension keeps its dot (".jpg").
QString EditCopyPath(const QString& folder, const QString& batchYear, const QString& batchNumber,
                     const QString& photoNumber, const QString& extension);

// Where an edit copy goes: the batch's file directory when it is set, exists and is not on a CD;
// else the folder of the located file when that is not on a CD; else what askFolder answers
// (the window shows kEditCopyNoFolderLines and a folder choice). Empty when the user cancelled.
// isCdDrive tells whether a path lies on a CD volume.
QString EditCopyFolder(const QString& batchDirectory, const QString& locatedFile,
                       const std::function<QString()>& askFolder,
                       const std::function<bool(const QString&)>& isCdDrive = {});

// Copies the bytes of source to target. On failure error receives "Copy (<source> to <target>)
// failed:\n<reason>".
bool MakeEditCopy(const QString& source, const QString& target, QString* error = nullptr);

// Starts the image editor the user configured on file, detached: program with arguments and the
// file last, as an argument list (never a command line through a shell, so blanks and quotes in
// the path need no quoting). False when it cannot be started.
bool OpenInEditor(const QString& program, const QStringList& arguments, const QString& file);
