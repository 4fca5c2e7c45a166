#include "export/drag_out_export.h"

#include "catalogue/foto.h"
#include "common/file_locator.h"
#include "common/log.h"
#include "common/vx_files.h"
#include "imaging/save_image.h"
#include "store/application_settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QtConcurrent/QtConcurrentMap>

#include <vector>

namespace {

const QString kWhere = QStringLiteral("TDragOutExport.Files");

// name.ext, else "name (2).ext", "name (3).ext", ... whichever this drag has not used yet.
QString UnusedName(const QString& name, QSet<QString>& used) {
  QString candidate = name;
  const QFileInfo info(name);
  for (int n = 2; used.contains(candidate.toLower()); ++n)
    candidate = info.suffix().isEmpty()
                    ? QStringLiteral("%1 (%2)").arg(name).arg(n)
                    : QStringLiteral("%1 (%2).%3").arg(info.completeBaseName()).arg(n).arg(info.suffix());
  used.insert(candidate.toLower());
  return candidate;
}

}  // namespace

TDragOutOptions DragOutOptions(const TApplicationSettings& settings) {
  TDragOutOptions options;
  options.FullSize = settings.Bool(TBoolSetting::DDFullSize);
  options.Size = settings.Integer(TIntSetting::DDSize);
  options.Quality = settings.Integer(TIntSetting::DDQuality);
  options.Folder = settings.Text(TTextSetting::MailDir);
  // A folder the settings of another system named ("c:\temp") would be made below whatever folder
  // the program runs in: the system's temporary folder serves instead.
  if (options.Folder.trimmed().isEmpty() || QDir::isRelativePath(options.Folder)) {
    Log(QStringLiteral("TDragOutExport.Options"),
        QStringLiteral("-- mail folder \"%1\" is no folder here; %2 is used").arg(options.Folder, QDir::tempPath()));
    options.Folder = QDir::tempPath();
  }
  return options;
}

TDragOutFiles DragOutFiles(const QList<int>& fotoIds, const TDragOutOptions& options) {
  struct THandOut {
    QString Photo;    // the photo's display name, for a problem
    QString Picture;  // the located picture
    QString Target;   // the copy to write; empty: the picture goes as it is
    QString Error;    // why the copy was not written
  };
  TDragOutFiles result;
  std::vector<THandOut> handOuts;
  // A locator of its own: it looks on every volume but never asks the user.
  TFileLocator quiet;
  QSet<QString> used;
  bool folderMade = false;
  for (const int fotoId : fotoIds) {
    auto photo = TPersObj::CreateLoaded<TFoto>(fotoId);
    if (!photo || photo->Id() != fotoId) {
      result.Problems << QStringLiteral("photo %1: not in the archive").arg(fotoId);
      continue;
    }
    QString label = photo->DiskLabel();
    const QString picture = quiet.Locate(photo->DefaultFileName(), label);
    if (picture.isEmpty()) {
      result.Problems << QStringLiteral("%1: %2 not found").arg(photo->DisplayText(), photo->DefaultFileName());
      continue;
    }
    THandOut handOut{photo->DisplayText(), picture, {}, {}};
    if (!options.FullSize) {
      if (!folderMade && !QDir().mkpath(options.Folder)) {
        result.Problems << QStringLiteral("%1: the folder %2 cannot be made").arg(handOut.Photo, options.Folder);
        continue;
      }
      folderMade = true;
      const QString target = QDir(options.Folder).filePath(UnusedName(QFileInfo(picture).fileName(), used));
      if (!vx_files::SamePath(target, picture)) handOut.Target = target;
    }
    handOuts.push_back(handOut);
  }

  // The copies are decoded, scaled and encoded on the thread pool; the drop waits for them all.
  TSaveImageOptions save;
  save.Size = options.Size;
  save.Quality = options.Quality;
  save.KeepExif = false;
  QtConcurrent::blockingMap(handOuts, [&save](THandOut& handOut) {
    if (!handOut.Target.isEmpty() && !SaveImage(handOut.Picture, handOut.Target, save, &handOut.Error) &&
        handOut.Error.isEmpty())
      handOut.Error = QStringLiteral("%1 was not written").arg(handOut.Target);
  });
  for (const THandOut& handOut : handOuts) {
    if (!handOut.Error.isEmpty())
      result.Problems << QStringLiteral("%1: %2").arg(handOut.Photo, handOut.Error);
    else
      result.Files << (handOut.Target.isEmpty() ? handOut.Picture : handOut.Target);
  }
  for (const QString& problem : std::as_const(result.Problems)) Log(kWhere, QStringLiteral("-- left out: ") + problem);
  return result;
}
