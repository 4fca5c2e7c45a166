/*
 * Runs one export from start to end. Run resets the controller's shared state, picks the export
 * folder, and prepares the optional web and XML writers. It then hands each album to ExportAlbum,
 * which locates each selected picture and either passes it to the web exporter or queues it for
 * CopyFiles. After the albums come the presentation package, a single XML file, and then either
 * Burn or ClearAfter. Every step goes through Report, which stores the text, calls the progress
 * callback and answers whether the run is cancelled. Counts gather per album in fAlbum and are
 * added to fTotals, and fWritten lists each file written so that ClearAfter deletes only this
 * run's output.
 */
#include "export/export_controller.h"

#include "catalogue/album_category.h"
#include "catalogue/dm_album.h"
#include "common/file_locator.h"
#include "common/log.h"
#include "common/program_folder.h"
#include "common/vx_files.h"
#include "export/photo_pictures.h"
#include "imaging/graphics_format_collection.h"
#include "imaging/save_image.h"
#include "store/application_settings.h"
#include "store/database_error.h"
#include "store/dm_main.h"
#include "store/fb_database.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <set>

namespace {

// Appends '/' unless the folder is empty or already ends with either separator, so a file name can
// be concatenated directly; 'out' becomes 'out/', while 'C:\out\' stays as it is.
QString WithSeparator(const QString& folder) {
  if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))) return folder;
  return folder + QLatin1Char('/');
}

// Makes folders comparable with the lists below: absolute, with forward slashes, no '.' or '..',
// and no trailing separator; relative 'a/../b' from /home/u becomes '/home/u/b'.
QString Clean(const QString& folder) {
  return QDir::cleanPath(QDir::fromNativeSeparators(QFileInfo(folder).absoluteFilePath()));
}

// Whether path lies in folder or below it (both cleaned, absolute).
bool IsUnder(const QString& path, const QString& folder) {
  // The appended '/' keeps '/usr2' from counting as under '/usr'; the root gets no extra
  // separator, since '//' would never match.
  return path == folder || path.startsWith(folder == QLatin1String("/") ? folder : folder + QLatin1Char('/'));
}

// Folders of the system itself: emptying one of them (or anything below the first group) breaks
// the machine, not just an export.
const QStringList kSystemTrees = {"/bin",  "/boot", "/dev", "/etc", "/lib", "/lib32",   "/lib64",  "/libx32",
                                  "/proc", "/sbin", "/sys", "/usr", "/run", "/var/lib", "/var/log"};
// Matched only exactly, unlike kSystemTrees: '/home/u/export' may be emptied, but '/home' itself
// may not.
const QStringList kSystemFolders = {"/", "/home", "/media", "/mnt", "/opt", "/root", "/srv", "/tmp", "/var"};
// Folders of another system's layout that an archive path may still name.
const QStringList kSystemNames = {"windows", "system32", "program files", "program files (x86)"};

}  // namespace

// The state of one run.
struct TExportController::TRun {
  // A copy of the caller's settings; Run clears its Directory when the local-disk destination is
  // not chosen, so ExportDirectoryFor falls back to the other folders.
  TExportValues Settings;
  // The destination flags, read once from Settings.Has so that later steps need not ask again.
  bool Html = false;
  bool Web = false;
  bool Xml = false;
  bool Disc = false;
  bool Presentation = false;
  // Built by ListSettings and passed to every album's file list when it writes and copies.
  TExportListSettings List;
  // Every file of the run that the disc should hold; Burn skips the entries that are not Done.
  TExportFileList BurnList;
  // Owned by the run, so every album's Load shares one loader, and the loader goes away when Run
  // returns.
  std::unique_ptr<TdmAlbum> Albums;
  // The target folder CopyFiles reported last, so the 'copy files to directory' line appears only
  // when the folder changes, across albums too.
  QString LastCopyDirectory;
};

TExportController::TExportController(TdmMain& main) : fMain(main) {}

TExportController::~TExportController() = default;

// Status and Item only replace their text, while a Message is indented four blanks per level and
// appended to fLog. A true answer from the callback sets fCancelled for the rest of the run. The
// return value is fCancelled itself, so a Cancel from another thread is returned here even when
// the callback answered false.
bool TExportController::Report(TReportKind kind, const QString& text, int level) {
  switch (kind) {
    case TReportKind::Status:
      fStatus = text;
      break;
    case TReportKind::Item:
      fItem = text;
      break;
    case TReportKind::Message:
      fMessage = QString(4 * level, QLatin1Char(' ')) + text;
      fLog << fMessage;
      break;
  }
  fLastReport = kind;
  // fProgress points to the caller's function. Outside Run it is null, and an empty function is
  // never called.
  if (fProgress && *fProgress && (*fProgress)(*this)) fCancelled = true;
  return fCancelled;
}

void TExportController::Step() {
  // Clamped so that the position never passes fTotal, however many steps actually run.
  if (fPosition < fTotal) ++fPosition;
}

// Chooses in a fixed order: the settings' own Directory, then the wizard's default folder, then
// the local folder of the settings' category when it has a local root, and last a yyyyMMdd_hhmm
// subfolder of mailDir. Every result ends with a separator.
QString TExportController::ExportDirectoryFor(const TExportValues& settings) const {
  if (!settings.Directory.trimmed().isEmpty()) return WithSeparator(settings.Directory.trimmed());
  if (!fDefaultDirectory.trimmed().isEmpty()) return WithSeparator(fDefaultDirectory.trimmed());
  if (settings.CategoryId > 0) {
    const auto category = TPersObj::CreateLoaded<TAlbumCategory>(settings.CategoryId);
    // Only a loaded category whose Id matches the one asked for is used; otherwise the mailDir
    // fallback applies.
    if (category->Id() == settings.CategoryId) {
      const QString local = category->PathInfo().LocalPath;
      if (!category->PathInfo().LocalRoot.isEmpty() && !local.isEmpty()) return WithSeparator(local);
    }
  }
  // Without SetStartTime each call takes the current time; Run calls this once and keeps the
  // answer in fExportDirectory.
  const QDateTime start = fStartTime.isValid() ? fStartTime : QDateTime::currentDateTime();
  return WithSeparator(WithSeparator(AppSettings().Text(TTextSetting::MailDir)) +
                       start.toString(QStringLiteral("yyyyMMdd_hhmm")));
}

// Copies the per-file options into the list's settings. The watermark text comes from the
// application's watermark settings, not from the export values, and the worker count comes from
// SetWorkers.
TExportListSettings TExportController::ListSettings(const TExportValues& v) const {
  TExportListSettings list;
  list.RenameFile = v.RenameFile;
  list.ExportFilePrefix = v.ExportFilePrefix;
  list.ExportFileNrDigits = v.ExportFileNrDigits;
  list.ExportCase = v.ExportCase;
  list.FullSize = v.FullSize;
  list.Size = v.Size;
  list.Quality = v.Quality;
  list.UseImageText = v.UseImageText;
  list.ImageText = v.ImageText;
  list.UseWatermarkImage = v.UseWatermarkImage;
  list.UseWatermarkText = v.UseWatermarkText;
  list.WatermarkText = AppSettings().WatermarkSettings().Values().TextWatermark;
  list.ForceImages = v.ForceImages;
  list.ExecuteBatch = v.ExecuteBatch;
  list.BatchFile = v.BatchFile;
  list.Workers = fWorkers;
  return list;
}

TExportImageStyle TExportController::ImageStyle() const {
  return {ApplicationImageTextStyle(), &fWatermarks};
}

// The lambda captures the text style by value but the watermark controller by pointer. It
// therefore reads fWatermarks as Run set it up, and it must not outlive this controller.
TExportImageWriter TExportController::DefaultImageWriter() {
  const TImageTextStyle text = ImageStyle().Text;
  const TWatermarkController* watermarks = &fWatermarks;
  return [text, watermarks](const TExportImageJob& job, QString* error) {
    TSaveImageOptions options;
    options.Size = job.Size;
    options.FullSize = job.FullSize;
    options.Quality = job.Quality;
    options.KeepExif = job.KeepMetadata;
    options.ImageText = job.ImageText;
    options.TextStyle = text;
    options.WatermarkText = job.UseWatermarkText;
    options.WatermarkTextValue = job.WatermarkText;
    options.WatermarkImage = job.UseWatermarkImage;
    options.Watermarks = watermarks;
    options.Description = job.Description;
    options.Keywords = job.Keywords;
    options.Creator = job.Photographer;
    return SaveImage(job.Source, job.Target, options, error);
  };
}

// Checks in a fixed order and returns the first reason found: empty, root, home, the fixed system
// lists, any path part named like another system's folder, a folder that holds the program folder
// or the database, and last a database query. An empty answer means the folder may be emptied.
QString TExportController::ClearRefusal(const QString& folder) const {
  if (folder.trimmed().isEmpty()) return QStringLiteral("no folder");
  const QString path = Clean(folder);
  if (QDir(path).isRoot()) return QStringLiteral("the root of a file system");
  if (path == Clean(QDir::homePath())) return QStringLiteral("the home folder");
  for (const QString& system : kSystemFolders)
    if (path == system) return QStringLiteral("a system folder");
  for (const QString& system : kSystemTrees)
    if (IsUnder(path, system)) return QStringLiteral("a system folder");
  // Any path part counts, whatever its case: '/data/Program Files/out' is refused.
  for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts))
    if (kSystemNames.contains(part.toLower())) return QStringLiteral("a system folder");
  // The argument order is reversed here: the folder to clear must contain the program folder, so
  // clearing the program folder's parent is refused.
  if (IsUnder(Clean(ProgramFolder()), path)) return QStringLiteral("it holds the program folder");
  if (!fMain.DatabasePath().isEmpty() && IsUnder(Clean(fMain.DatabasePath()), path))
    return QStringLiteral("it holds the archive");

  // Stored paths may carry either separator; the archive's photo and copy files must survive.
  const QString prefix = path + QLatin1Char('/');
  // toNativeSeparators gives backslashes only on Windows, so the replace makes this prefix
  // backslashed on every platform; '/data/out/' becomes '\data\out\'.
  const QString windowsPrefix = QDir::toNativeSeparators(prefix).replace(QLatin1Char('/'), QLatin1Char('\\'));
  try {
    // STARTING WITH matches a prefix of the stored names. Both a photo's filename and its
    // defaultfilename are checked, and reproducties too; one row from any of them is enough.
    TFbQuery q(fMain.Database(),
               QStringLiteral("select first 1 1 from foto where filename starting with :a or filename starting with :b "
                              "or defaultfilename starting with :a or defaultfilename starting with :b "
                              "union select first 1 1 from reproducties where filename starting with :a "
                              "or filename starting with :b"));
    q.SetParam(QStringLiteral("a"), prefix);
    q.SetParam(QStringLiteral("b"), windowsPrefix);
    q.Open();
    if (q.Next()) return QStringLiteral("it holds photos of the archive");
  } catch (const EDatabaseError& e) {
    // A database error refuses as well: without an answer the folder is not emptied.
    return QStringLiteral("the archive cannot tell whether it holds photos (%1)").arg(e.Message());
  }
  return {};
}

// Deletes only plain files in the folder itself, hidden and system ones included; subfolders and
// their contents stay. A file that cannot be removed is simply not counted.
int TExportController::ClearFolder(const QString& folder, QString* refusal) const {
  const QString why = ClearRefusal(folder);
  if (!why.isEmpty()) {
    if (refusal) *refusal = why;
    return -1;
  }
  int deleted = 0;
  const QDir dir(folder);
  for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
    if (QFile::remove(dir.filePath(name))) ++deleted;
  return deleted;
}

void TExportController::Run(const TExportValues& settings, std::vector<std::unique_ptr<TAlbumImages>> albums,
                            const QString& categoryCaption, const TProgress& progress) {
  TRun run;
  run.Settings = settings;
  const TExportValues& v = run.Settings;
  run.Html = v.Has(edHtml);
  run.Web = v.Has(edWebSite);
  run.Xml = v.Has(edXml);
  run.Disc = v.Has(edDisc);
  run.Presentation = v.Has(edPresentation);
  // Without the local-disk destination any Directory in the settings is ignored, so the default
  // folder applies.
  if (!v.Has(edLocalDisk)) run.Settings.Directory.clear();
  run.List = ListSettings(v);
  run.Albums = std::make_unique<TdmAlbum>(fMain);

  // Keeps a pointer to the caller's callback; it is set back to null before the completion
  // callback runs.
  fProgress = &progress;
  fCancelled = false;
  // Everything a previous run left behind is reset here, so one controller can run again.
  fTotals = {};
  fAlbum = {};
  fWritten.clear();
  fLog.clear();
  fBurning = false;
  fBurnFailed = false;
  fPosition = 0;
  // The planned step count: one per album, three fixed steps, four for the disc, and one per
  // optional destination and clearing. For 5 albums with disc and XML that gives 5 + 3 + 4 + 1 =
  // 13.
  fTotal = int(albums.size()) + 3 + (run.Disc ? 4 : 0) + int(run.Presentation) + int(run.Xml) + int(run.Html) +
           int(run.Web) + int(v.ClearExportBefore) + int(v.ClearExportAfter);
  // Worked out once, so a folder named after the current time stays the same for the whole run.
  fExportDirectory = ExportDirectoryFor(v);

  Report(TReportKind::Status, QStringLiteral("Initialize export"));
  if (!categoryCaption.isEmpty()) Report(TReportKind::Message, QStringLiteral("Category [%1]").arg(categoryCaption));
  // The watermark style is set only when a watermark is asked for; an unreadable logo is reported
  // here.
  if (v.UseWatermarkImage || v.UseWatermarkText) {
    const TWatermarkValues marks = AppSettings().WatermarkSettings().Values();
    fWatermarks.SetStyle(WatermarkStyleOf(marks));
    if (v.UseWatermarkImage && fWatermarks.Logo().isNull())
      Report(TReportKind::Message,
             QStringLiteral("  watermark image [%1] cannot be read - left out").arg(marks.ImageWatermark));
  }
  // A writer given by SetImageWriter stays; otherwise the SaveImage writer is made once and kept
  // for later runs.
  if (!fImageWriter) fImageWriter = DefaultImageWriter();
  if ((run.Html || run.Web) && !fWebExporter)
    Report(TReportKind::Message, QStringLiteral("  web pages cannot be made by this program yet - left out"));
  if (run.Xml && !fXmlWriter)
    Report(TReportKind::Message, QStringLiteral("  the album XML cannot be made by this program yet - left out"));
  // The web exporter learns the folder and flags before any album, and it can poll Cancelled while
  // it works.
  if (fWebExporter && (run.Html || run.Web)) {
    fWebExporter->Prepare(v, fExportDirectory, run.Html, run.Web, ImageStyle());
    fWebExporter->SetCancelCheck([this] { return Cancelled(); });
  }
  // The third argument tells the XML writer whether it works without web pages.
  if (fXmlWriter && run.Xml) fXmlWriter->Prepare(v, fExportDirectory, !(run.Html || run.Web), ImageStyle());
  Step();

  // Starts at -2, so the first album's category is reported unless that album's category id is
  // itself -2.
  int previousCategory = -2;
  for (auto& album : albums) {
    ExportAlbum(run, *album, previousCategory);
    previousCategory = album->CategoryId();
    Step();
  }

  if (run.Presentation) ExportPresentation(run);
  // With XmlPerAlbum each album saved its own XML file. Otherwise all albums go into one file
  // written here in the export folder, named 'album.xml' when no name is set.
  if (run.Xml && fXmlWriter && !v.XmlPerAlbum) {
    Report(TReportKind::Status, QStringLiteral("Copy XML file"));
    const QString path = fExportDirectory + (v.XmlFileName.isEmpty() ? QStringLiteral("album.xml") : v.XmlFileName);
    QString error;
    if (QDir().mkpath(fExportDirectory) && fXmlWriter->Save(path, &error)) {
      fWritten << path;
      // Added as already written, so Burn, which skips entries that are not Done, puts it on the
      // disc.
      run.BurnList.Add(path, fExportDirectory, {}, true, true, -1, {});
      if ((run.Html || run.Web) && fWebExporter) {
        Report(TReportKind::Status, QStringLiteral("Upload XML file"));
        Upload(fWebExporter->UploadFile(path, {}), fTotals, 0);
      }
    } else {
      Report(TReportKind::Message, QStringLiteral("  [%1] could not be written: %2").arg(path, error));
    }
    Step();
  }
  Step();

  // A cancelled run neither burns nor clears. On the disc path, clearing happens inside Burn and
  // only after a successful burn.
  if (run.Disc && !fCancelled) {
    Burn(run);
  } else {
    if (v.ClearExportAfter && !fCancelled) ClearAfter(run);
    // Jumps to the end, since skipped steps would leave the position short of fTotal.
    fPosition = fTotal;
  }

  Report(TReportKind::Status, QStringLiteral("Ready"));
  Report(TReportKind::Message, QStringLiteral("Ready"));
  Report(TReportKind::Message, QStringLiteral("  %1 images selected").arg(fTotals.Selected));
  Report(TReportKind::Message, QStringLiteral("  %1 images not found").arg(fTotals.NotFound));
  Report(TReportKind::Message, QStringLiteral("  %1 invalid images").arg(fTotals.Invalid));
  Report(TReportKind::Message, QStringLiteral("  %1 files uploaded").arg(fTotals.Uploaded));
  // KbUploaded is in kilobytes, so dividing by 1024 gives megabytes; 3072 prints as '3.000000 Mb'.
  Report(TReportKind::Message, QString::asprintf("  %f Mb uploaded", double(fTotals.KbUploaded) / 1024.0));
  fProgress = nullptr;
  if (fCompletion) fCompletion(*this);
}

// Loads the album's items if needed, may clear its folder, and then walks the selected items. Each
// located picture goes to the web exporter, is left to the XML writer when only XML is made, or is
// queued for copying otherwise. XML, copies and uploads follow, and at the end the album's counts
// are added to the totals.
void TExportController::ExportAlbum(TRun& run, TAlbumImages& album, int previousCategory) {
  const TExportValues& v = run.Settings;
  const QString name = album.Album().DisplayText();
  // Zeroed per album, so AlbumCounts shows only the album at hand.
  fAlbum = {};
  if (album.CategoryId() != previousCategory && album.Category())
    Report(TReportKind::Message, QStringLiteral("Category [%1]").arg(album.Category()->DisplayText()), 1);
  Report(TReportKind::Message, QStringLiteral("Album [%1]").arg(name), 2);
  // A load failure is logged and the album still goes through the steps below; the run does not
  // stop.
  if (!album.Loaded()) {
    Report(TReportKind::Status, QStringLiteral("Album [%1]: Get images ...").arg(name));
    try {
      album.Load(*run.Albums);
    } catch (const EDatabaseError& e) {
      Report(TReportKind::Message, QStringLiteral("  the album's images cannot be read: %1").arg(e.Message()), 2);
    }
  }
  // With UseCatDirectories each album gets its own folder below the export folder.
  const QString directory = v.UseCatDirectories ? album.Album().LocalPathUnder(fExportDirectory) : fExportDirectory;

  // Only a folder that exists and holds files is cleared. ClearFolder may still refuse it, and a
  // refusal is only logged.
  if (v.ClearExportBefore && QDir(directory).exists() && !QDir(directory).isEmpty(QDir::Files | QDir::Hidden)) {
    Report(TReportKind::Status, QStringLiteral("Clear export directory"));
    QString refusal;
    if (ClearFolder(directory, &refusal) < 0)
      Report(TReportKind::Message, QStringLiteral("  [%1] is not cleared: %2").arg(directory, refusal), 2);
  }

  TExportFileList files;
  // When an exporter is set and HTML or a web site is chosen, pictures go to the exporter instead
  // of being queued.
  const bool web = fWebExporter && (run.Html || run.Web);
  if (web) {
    const QString url = fWebExporter->BeginAlbum(album, directory, album.LayoutText(), files);
    Report(TReportKind::Message, QStringLiteral("  dir: ") + directory, 2);
    Report(TReportKind::Message, QStringLiteral("  url: ") + url, 2);
  }

  int group = 0;
  for (const TAlbumImageItem& item : album.Items()) {
    if (fCancelled) break;
    if (!item.Selected) continue;
    ++fAlbum.Selected;
    QString label;
    // The picture may be found elsewhere than its stored path; an empty answer counts as not
    // found.
    const QString file = TFileLocator::Instance().Locate(item.File, label);
    const QString fileName = QFileInfo(item.File).fileName();
    if (file.isEmpty()) {
      ++fAlbum.NotFound;
      Report(TReportKind::Message, QStringLiteral("  image [%1] is not found - skipped").arg(item.File), 2);
      continue;
    }
    // Set directly without Report, so the single Item report below hands status, item and message
    // to the callback in one call.
    fStatus = QStringLiteral("Album [%1]: Processing images").arg(name);
    fMessage = QStringLiteral("  processing images ...");
    // A stop from the callback ends the picture loop at once.
    if (Report(TReportKind::Item, QStringLiteral("Image: ") + fileName)) break;
    if (web) {
      QString error;
      if (!fWebExporter->AddImage(album, item, file, files, &error)) {
        ++fAlbum.Invalid;
        Report(TReportKind::Message, QStringLiteral("  image [%1] is invalid - skipped").arg(item.File), 2);
      }
    } else if (!run.Xml) {
      // Each queued picture gets its own group number, which its extra RAW or PSD files share.
      QueueImage(run, album, item, file, directory, files, ++group);
    }
  }

  Report(TReportKind::Message, QStringLiteral("  %1 images selected").arg(fAlbum.Selected), 2);
  Report(TReportKind::Message, QStringLiteral("  %1 images not found").arg(fAlbum.NotFound), 2);
  Report(TReportKind::Message, QStringLiteral("  %1 images with errors").arg(fAlbum.Invalid), 2);
  if (web) {
    // Failures the exporter finds while finishing the album count as invalid and are logged with
    // their reason.
    for (const TWebImageError& failed : fWebExporter->EndAlbum(album, files)) {
      ++fAlbum.Invalid;
      Report(TReportKind::Message, QStringLiteral("  image [%1] is invalid - skipped").arg(failed.Source), 2);
      ::Log(QStringLiteral("TExportController.Run"), failed.Source + QStringLiteral(": ") + failed.Reason);
    }
  }
  bool listed = false;  // files for the upload list
  if (run.Xml && fXmlWriter) {
    // The writer reports through Report, so a stop answered there also cancels the run.
    fXmlWriter->AddAlbum(album, directory, files,
                         [this](const QString& item) { return Report(TReportKind::Item, item); });
    if (v.XmlPerAlbum) {
      const QString title = album.Album().PageTitle().trimmed();
      // With XmlUseAlbumName the file takes the page title, or the display text when the title is
      // blank; the title 'Summer' gives 'Summer.xml'.
      const QString xmlName = v.XmlUseAlbumName
                                  ? (title.isEmpty() ? album.Album().DisplayText() : title) + QStringLiteral(".xml")
                                  : (v.XmlFileName.isEmpty() ? QStringLiteral("album.xml") : v.XmlFileName);
      const QString path = WithSeparator(directory) + xmlName;
      QString error;
      if (QDir().mkpath(directory) && fXmlWriter->Save(path, &error)) {
        fWritten << path;
        run.BurnList.Add(path, directory, {}, true, true, -1, {});
        // Queued for upload only for the web destination; listed makes the upload list run after
        // the album.
        if (web && run.Web) {
          fWebExporter->QueueUpload(album, path);
          listed = true;
        }
      } else {
        Report(TReportKind::Message, QStringLiteral("  [%1] could not be written: %2").arg(path, error), 2);
      }
    }
  }

  // Nothing is copied once the run is cancelled.
  if (files.Count() > 0 && !fCancelled) {
    const int copied = CopyFiles(run, files);
    fAlbum.Copied = copied;
    Report(TReportKind::Message, QStringLiteral("  %1 files copied").arg(copied), 2);
  }
  // One upload per album, once its pages, pictures and copied files are all there.
  if (web && run.Web && !fCancelled) {
    Report(TReportKind::Status, QStringLiteral("Album [%1]: Upload images").arg(name));
    Upload(fWebExporter->UploadAlbum(album, files,
                                     [this](const QString& item) { return Report(TReportKind::Item, item); }),
           fAlbum, 2);
    if (listed) {
      Report(TReportKind::Status, QStringLiteral("Upload files"));
      Upload(fWebExporter->UploadList([this](const QString& item) { return Report(TReportKind::Item, item); }), fAlbum,
             2);
    }
  }
  // Appended to the run's disc list before files is cleared below.
  if (run.Disc) run.BurnList.Append(files);
  files.Clear();
  album.FreeItems();

  // The album's counts reach the run's totals only here, after copies and uploads.
  fTotals.Selected += fAlbum.Selected;
  fTotals.NotFound += fAlbum.NotFound;
  fTotals.Invalid += fAlbum.Invalid;
  fTotals.Copied += fAlbum.Copied;
  fTotals.Uploaded += fAlbum.Uploaded;
  fTotals.KbUploaded += fAlbum.KbUploaded;
}

// Adds one picture's files to the album's list, all in the same group and all carrying the photo's
// id.
void TExportController::QueueImage(TRun& run, TAlbumImages& album, const TAlbumImageItem& item, const QString& file,
                                   const QString& directory, TExportFileList& files, int group) {
  const TExportValues& v = run.Settings;
  const TGraphicsFormatCollection& formats = TGraphicsFormatCollection::Instance();
  auto add = [&](const QString& source, const QString& ext, bool auxiliary) {
    files.Add(source, directory, ext, auxiliary, false, group, album.Album().DisplayText()).SetPhotoId(item.PhotoId);
  };
  const QString& original = item.Original;
  QString label;
  // A movie's album picture is its still; the movie itself is what goes out.
  if (formats.IsMovie(original) || formats.IsMovie(file)) {
    const QString movie = formats.IsMovie(file) ? file : TFileLocator::Instance().Locate(original, label);
    if (!movie.isEmpty()) {
      add(movie, {}, false);
      return;
    }
  }
  // A PSD is queued to be written as JPEG; with IncludePsd the PSD itself follows as an auxiliary
  // file.
  if (TGraphicsFormatCollection::IsPSD(file)) {
    add(file, QStringLiteral(".jpg"), false);
    if (v.IncludePsd) add(file, {}, true);
    return;
  }
  add(file, {}, false);
  // A RAW original is added only when it is not the file already queued, so the same file is not
  // sent twice.
  if (v.IncludeRAW && formats.IsRaw(original) && !vx_files::SamePath(original, file)) {
    const QString raw = TFileLocator::Instance().Locate(original, label);
    if (!raw.isEmpty()) add(raw, {}, true);
  }
  // Reached when the album picture is not a PSD but its original is.
  if (v.IncludePsd && TGraphicsFormatCollection::IsPSD(original)) {
    const QString psd = TFileLocator::Instance().Locate(original, label);
    if (!psd.isEmpty()) add(psd, {}, true);
  }
}

// Runs the album's list through Process, which writes or copies each file with the image writer,
// and reports each result. Returns how many files this step produced, leaving out those the web or
// XML writer had already written.
int TExportController::CopyFiles(TRun& run, TExportFileList& files) {
  // Files the web album or the XML writer wrote themselves are theirs, not copies.
  std::set<const TExportFileInfo*> written;
  for (int i = 0; i < files.Count(); ++i)
    if (files.Entry(i)->Done()) written.insert(files.Entry(i));
  int copied = 0;
  files.Process(run.List, fImageWriter, [&](TExportFileInfo& file) {
    const QString target = file.TargetPath();
    const QString folder = QFileInfo(target).path();
    fStatus = QStringLiteral("Copy files");
    // LastCopyDirectory belongs to the run, so a folder shared by consecutive albums is announced
    // only once.
    if (folder != run.LastCopyDirectory) {
      run.LastCopyDirectory = folder;
      Report(TReportKind::Message, QStringLiteral("  copy files to directory: ") + folder, 2);
    }
    if (file.Done()) {
      if (!written.count(&file)) ++copied;
      // Every written file goes into fWritten, the list that ClearAfter deletes from.
      fWritten << target;
    } else {
      ++fAlbum.Invalid;
      Report(TReportKind::Message,
             QStringLiteral("  file [%1] is not written - %2").arg(QFileInfo(target).fileName(), file.Error()), 2);
    }
    // Report's answer, true once the run is cancelled, goes back to Process.
    return Report(TReportKind::Item, QStringLiteral("File: ") + QFileInfo(target).fileName());
  });
  return copied;
}

// Writes the presentation settings package into the export folder and copies the presenter files
// beside it, adding all of them to the disc list.
void TExportController::ExportPresentation(TRun& run) {
  Report(TReportKind::Status, QStringLiteral("Presentation"));
  QDir().mkpath(fExportDirectory);
  const QString settingsFile = fExportDirectory + TPresentationState::kPackageFileName;
  QString error;
  if (AppSettings().PresentationState().WritePackageFile(settingsFile, &error)) {
    fWritten << settingsFile;
    run.BurnList.Add(settingsFile, fExportDirectory, {}, true, true, -1, {});
  } else {
    Report(TReportKind::Message, QStringLiteral("  [%1] could not be written: %2").arg(settingsFile, error));
  }
  TExportFileList package;
  QHash<QString, QString> sources;  // file name -> where it came from
  // The presenter, its launcher for a Linux machine and the autorun file: from the program folder,
  // else from beside the running program (a program folder moved by QUILLORA_HOME holds settings,
  // not the installed programs).
  for (const QString& name : {QStringLiteral("quillshow4"), QStringLiteral("quillshow4.exe"),
                              QStringLiteral("quillshow4.sh"), QStringLiteral("autorun.inf")}) {
    // The program folder is tried first, then the running program's own folder; a name found in
    // neither is skipped without a message.
    QString source = ProgramFile(name);
    if (!QFileInfo(source).isFile()) source = QDir(QCoreApplication::applicationDirPath()).filePath(name);
    if (!QFileInfo(source).isFile()) continue;
    package.Add(source, fExportDirectory, {}, true, false, -1, {});
    sources.insert(name, source);
  }
  if (package.Count() > 0) {
    TExportListSettings plain;  // copied unchanged, over an older copy
    plain.ForceImages = true;
    package.Process(plain, {}, [&](TExportFileInfo& file) {
      if (file.Done()) {
        fWritten << file.TargetPath();
        // The copy is a new file: the presenter and its launcher must stay programs.
        const QString target = file.TargetPath();
        // Takes the permissions of the source, found by file name, so an executable bit survives
        // the copy.
        QFile::setPermissions(target, QFileInfo(sources.value(QFileInfo(target).fileName())).permissions());
      } else
        Report(TReportKind::Message,
               QStringLiteral("  [%1] could not be copied: %2").arg(file.TargetPath(), file.Error()));
      // Always answers false, so copying the package is never stopped part-way.
      return false;
    });
    run.BurnList.Append(package);
  }
  Step();
}

// Burns every file of the disc list that was written, then clears the export files only when the
// burn succeeded. Its four Step calls match the four disc steps counted in Run.
void TExportController::Burn(TRun& run) {
  const TExportValues& v = run.Settings;
  fBurning = true;
  Report(TReportKind::Status, QStringLiteral("Adding files to burn..."));
  TBurnJob job;
  job.Label = TdmBurner::VolumeLabel(v.DvdMediaName, QDate::currentDate());
  job.Target = fBurnTarget;
  // A target set by SetBurnTarget wins. Otherwise the writer at WriterIndex is used, and an index
  // out of range falls back to the first writer found.
  if (job.Target.isEmpty()) {
    const std::vector<TBurnWriter> writers = TdmBurner::Writers();
    if (v.WriterIndex >= 0 && v.WriterIndex < int(writers.size()))
      job.Target = writers[size_t(v.WriterIndex)].Device;
    else if (!writers.empty())
      job.Target = writers.front().Device;
  }
  for (int i = 0; i < run.BurnList.Count(); ++i) {
    const TExportFileInfo& file = *run.BurnList.Entry(i);
    if (!file.Done()) continue;  // never written: nothing to burn
    // DiscPath gives each file its place on the disc, relative to the export folder.
    job.Files.push_back({file.TargetPath(), TdmBurner::DiscPath(file.TargetPath(), fExportDirectory)});
  }
  Step();
  Report(TReportKind::Status, QStringLiteral("Initializing burner"));
  Step();
  Report(TReportKind::Status, QStringLiteral("Burning ..."));
  QString error;
  bool ok = false;
  // No target at all fails before burning begins: ok stays false, so BurnFailed is set below.
  if (job.Target.isEmpty()) {
    error = QStringLiteral("no CD/DVD writer");
    Report(TReportKind::Message, QStringLiteral("Error while starting to burn"));
  } else {
    bool finalizing = false;
    ok = fBurner.Burn(
        job,
        [&](const TBurnStatus& status) {
          // finalizing makes the 'Finalizing' line appear only once, however often the status
          // reports that phase.
          if (status.Phase == TBurnPhase::Finalizing && !finalizing) {
            finalizing = true;
            Report(TReportKind::Message, QStringLiteral("  Finalizing ..."));
          }
          fMessage = QStringLiteral("  burning ...") + TdmBurner::ProgressText(status);
          return Report(TReportKind::Item, fMessage);
        },
        &error);
    // Only a burn that never started gets the starting error line; the detailed error is logged
    // below in every failure.
    if (!ok && fBurner.Failure() == TBurnFailure::NotStarted)
      Report(TReportKind::Message, QStringLiteral("Error while starting to burn"));
  }
  Step();
  Step();
  if (ok) {
    Report(TReportKind::Message, QStringLiteral("  burning complete"));
    // Only a disc that holds the files may take their place.
    if (v.ClearExportAfter) {
      Report(TReportKind::Message, QStringLiteral("  clear export directory ..."));
      ClearAfter(run);
    }
  } else {
    fBurnFailed = true;
    Report(TReportKind::Message, QStringLiteral("  error while burning: ") + error);
  }
  fBurning = false;
  Report(TReportKind::Message, QStringLiteral("  Ready"));
  // Sets the position to the end, whatever steps were counted.
  fPosition = fTotal;
}

void TExportController::ClearAfter(TRun& run) {
  Report(TReportKind::Status, QStringLiteral("Clear export directory"));
  // The files this run wrote, and nothing else: a folder that held other files before keeps them.
  int deleted = 0;
  // A file that is already gone is simply not counted; folders the run created stay in place.
  for (const QString& file : std::as_const(fWritten))
    if (QFile::remove(file)) ++deleted;
  Report(TReportKind::Message, QStringLiteral("  %1 files deleted").arg(deleted));
  Step();
}

// Adds one upload's file and byte counts to the given counters, either the album's or the totals,
// and logs them at the given level. Bytes are cut to whole kilobytes per upload, so 1500 bytes
// adds 1 Kb.
void TExportController::Upload(const TUploadCount& count, TExportCounters& into, int level) {
  into.Uploaded += count.Files;
  into.KbUploaded += count.Bytes / 1024;
  if (!count.Error.isEmpty()) Report(TReportKind::Message, QStringLiteral("  ") + count.Error, level);
  Report(TReportKind::Message, QStringLiteral("  %1 files uploaded").arg(count.Files), level);
  // When Bytes and RemovedBytes differ, the Kb and file differences are logged; 10240 against 4096
  // bytes logs 6 Kb.
  if (count.Bytes != count.RemovedBytes) {
    Report(TReportKind::Message, QStringLiteral("  %1 Kb difference").arg((count.Bytes - count.RemovedBytes) / 1024),
           level);
    Report(TReportKind::Message, QStringLiteral("  %1 files difference").arg(count.Files - count.RemovedFiles), level);
  }
}
