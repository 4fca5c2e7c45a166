#pragma once
// Thumbnails dragged out of the program to another one (a mail program, a file manager) carry files:
// the photos' own pictures, or smaller copies of them written into the mail folder, as the
// "Drag & drop export options" say.

#include <QList>
#include <QString>
#include <QStringList>

class TApplicationSettings;

struct TDragOutOptions {
  bool FullSize = false;  // hand over the photos' own files
  int Size = 800;         // else: the longer side of the copies
  int Quality = 70;
  QString Folder;  // where the copies go ("mailDir")
};

// "DD_FullSize", "DD_Size", "DD_Quality" and "mailDir"; a mail folder that is no absolute path here (a
// Windows one) gives the system's temporary folder.
TDragOutOptions DragOutOptions(const TApplicationSettings& settings);

struct TDragOutFiles {
  QStringList Files;     // one per photo whose picture exists, in the photos' order
  QStringList Problems;  // photos left out and why, for the log
};

// The files to hand over for the photos. A photo whose picture is not found is left out without
// asking the user (a drag is no moment for a dialog). A copy keeps the picture's file name, and is
// written anew at each drag without image text, watermarks or EXIF; two pictures of the same name get
// "name (2).jpg" and so on, and a picture that lies in the folder itself is handed over as it is,
// never written over.
TDragOutFiles DragOutFiles(const QList<int>& fotoIds, const TDragOutOptions& options);
