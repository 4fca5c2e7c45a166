#pragma once
// The two pictures a web album and the album XML make of a photo: the large picture of the photo
// page and the thumbnail of the banner or gallery, and the pool that writes them on worker threads
// while the pages and the document are being built.

#include "catalogue/dm_template.h"
#include "export/export_hooks.h"
#include "imaging/save_image.h"
#include "store/web_layout.h"

#include <QFuture>
#include <QString>
#include <QThreadPool>

#include <memory>
#include <vector>

class TFoto;

// The line of text under exported pictures as the application's settings draw it.
TImageTextStyle ApplicationImageTextStyle();

// The large picture: the photo pages' size and quality, the run's image text and watermarks filled
// with the photo's placeholders, EXIF kept, the photo's texts written as XMP and IPTC.
TSaveImageOptions LargePictureOptions(const TWebLayoutDetails& details, const TExportValues& settings,
                                      const TExportImageStyle& style, TFoto& photo, const TPlaceholderValues& values);
// The thumbnail: the banner or gallery part's size and quality, nothing drawn on it, no metadata.
TSaveImageOptions ThumbnailOptions(const TWebLayoutDetails& part);

// The user's batch file, run on each picture once it is written: on the large picture, and on the
// others too when thumbnails are asked for.
struct TPictureBatch {
  QString File;   // empty: none
  QString Large;  // the large picture's path
  bool Thumbnails = false;
};

class TPictureQueue {
 public:
  TPictureQueue();
  ~TPictureQueue();  // waits for the pictures under way
  TPictureQueue(const TPictureQueue&) = delete;
  TPictureQueue& operator=(const TPictureQueue&) = delete;

  // Writes the targets from one decoding of source on a worker thread.
  void Add(const QString& source, std::vector<TSaveImageTarget> targets, const TPictureBatch& batch = {});
  // Waits for every picture queued so far; answers the sources that failed, in queue order.
  std::vector<TWebImageError> Wait();

 private:
  struct TJob;
  QThreadPool fPool;
  std::vector<std::unique_ptr<TJob>> fJobs;
};
