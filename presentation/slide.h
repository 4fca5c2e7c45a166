#pragma once
// One slide of a show and the list a show plays.

#include <QList>
#include <QString>
#include <QStringList>

struct TSlide {
  QString Path;       // the picture file
  int FotoId = 0;     // the archive photo it shows; 0 or less for a file of no archive
  QString MovieFile;  // the photo's movie, played on request only; empty for a still photo
};

using TSlideList = QList<TSlide>;

// The extensions the presenter takes from its folder, compared without regard to case. ".mpg"
// files are listed though no picture can be shown of them: the show skips them.
inline const QStringList kSlideExtensions = {"bmp", "jpg", "tif", "jpeg", "mpg"};
// The filter of "Select files".
inline const QString kSelectFilesFilter = QStringLiteral("Graphic files (*.bmp *.gif *.tif *.tiff *.jpg *.jpeg *.png)");

// The slides of folder and its sub-folders, depth-first: each folder's entries in name order, a
// sub-folder searched where it is met, a file taken when its extension is listed above.
TSlideList CollectSlides(const QString& folder);
// Slides of the given files, in their order.
TSlideList SlidesOfFiles(const QStringList& files);
