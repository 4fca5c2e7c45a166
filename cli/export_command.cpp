/*
 * Parses the arguments of the export and webalbum commands into a TExportValues, turns the named
 * photos, albums or category into a list of TAlbumImages through Selection, and hands both to a
 * TExportController through Execute. Each Run function works on a copy of the argument list: the
 * option readers are given that copy, and whatever they leave in it is refused as unknown or
 * unexpected. Execute installs a SIGINT handler that sets gInterrupted. The controller's report
 * callback returns that flag, so the run stops between pictures, and the default handler is put
 * back afterwards. The run ends with a JSON object or a one-line summary, and its exit status
 * reflects missing or failed pictures.
 */
#include "cli/export_command.h"

#include "catalogue/album.h"
#include "catalogue/album_category.h"
#include "catalogue/catalogue.h"
#include "catalogue/dm_album.h"
#include "cli/import_command.h"
#include "cli/model_commands.h"
#include "cli/options.h"
#include "cli/output.h"
#include "export/dm_album_xml.h"
#include "export/dm_web_export.h"
#include "export/export_controller.h"
#include "store/application_settings.h"
#include "store/dm_main.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <atomic>
#include <climits>
#include <csignal>
#include <cstdio>

#include <unistd.h>

namespace quill::cli {

const char* const kWebAlbumUsage =
    "webalbum (--album ID... | --category ID) --to DIR [--layout 0-5] [--large N] [--thumbnail N] [--upload] [--force]";

const char* const kExportUsage =
    "export (--album ID... | --category ID | --photos ID,...) (--to DIR | --iso FILE) [--size N] [--quality Q] "
    "[--full-size] [--text T] [--watermark-text T] [--watermark-image FILE] [--rename PREFIX [--digits N]] "
    "[--case upper|lower] [--flat] [--force] [--presentation] [--xml [FILE]]";

namespace {

// Ctrl+C stops the picture work between pictures; the run then ends with its summary.
std::atomic<bool> gInterrupted{false};

}  // namespace

// Every text is split on runs of commas and whitespace, and empty parts are dropped. A repeated
// option and a joined list therefore feed one list. For example, {"4, 5", "7"} gives 4, 5, 7.
// Order and duplicates are kept as given.
std::vector<int> Ids(const QStringList& texts, const QString& option) {
  std::vector<int> ids;
  for (const QString& text : texts)
    for (const QString& part : text.split(QRegularExpression(QStringLiteral("[,\\s]+")), Qt::SkipEmptyParts)) {
      bool ok = false;
      const int id = part.toInt(&ok);
      // A part that overflows int also fails toInt, so it is refused like any other non-number.
      // Zero and negatives are refused too.
      if (!ok || id <= 0) throw TUsageError(QStringLiteral("%1 takes ids: %2").arg(option, part));
      ids.push_back(id);
    }
  return ids;
}

namespace {

// The albums of a category and of every category below it, by name within each.
void CategoryAlbums(TdmAlbum& albums, int categoryId, std::vector<int>& ids, int depth = 0) {
  // The return is silent. Categories nested more than 64 levels below the named one are left out
  // without any message rather than raising an error.
  if (depth > 64) return;  // a loop in damaged data
  // A category's own albums come before those of its children, so the list is depth-first: the
  // parent's albums, then each child's whole subtree in turn.
  for (const TIdName& album : albums.AlbumNames(categoryId)) ids.push_back(album.Id);
  for (int child : albums.CategoryIds(categoryId)) CategoryAlbums(albums, child, ids, depth + 1);
}

}  // namespace

std::vector<std::unique_ptr<TAlbumImages>> Selection(TCatalogue& catalogue, const std::vector<int>& albumIds,
                                                     int categoryId, const std::vector<int>& photoIds, TExportValues& v,
                                                     QString& caption) {
  TdmAlbum albumData(catalogue.Main());
  std::vector<std::unique_ptr<TAlbumImages>> albums;
  // Photo ids take precedence over albums and a category. The callers accept only one kind, so
  // albumIds and categoryId go unused on this path.
  if (!photoIds.empty()) {
    albums.push_back(std::make_unique<TAlbumImages>(QStringLiteral("Selection"), photoIds));
  } else {
    std::vector<int> ids = albumIds;
    if (categoryId > 0) {
      // A missing category is detected when the loaded object's id differs from the one asked for.
      const auto category = TPersObj::CreateLoaded<TAlbumCategory>(categoryId);
      if (category->Id() != categoryId)
        throw std::runtime_error(QStringLiteral("no album category with id %1").arg(categoryId).toStdString());
      caption = category->DisplayText();
      v.CategoryId = categoryId;
      CategoryAlbums(albumData, categoryId, ids);
      // This test runs after the category's albums are appended. Because the callers never pass
      // album ids together with a category, an empty list here means the whole subtree holds no
      // albums.
      if (ids.empty())
        throw std::runtime_error(QStringLiteral("album category %1 holds no albums").arg(categoryId).toStdString());
    }
    // The album ids are not checked against the catalogue here. Each id becomes its own
    // TAlbumImages in list order.
    for (int id : ids) albums.push_back(std::make_unique<TAlbumImages>(id));
  }

  return albums;
}

namespace {

// Runs the export and prints its lines, a progress line on a terminal and the summary.
int Execute(TCatalogue& catalogue, const TExportValues& v, std::vector<std::unique_ptr<TAlbumImages>> albums,
            const QString& caption, bool json, const QString& iso, IWebExporter* web, IAlbumXmlWriter* xml = nullptr) {
  // For a staged disc-image run the folder is reported as empty in the JSON. The temporary folder
  // is gone once the command returns.
  const QString to = v.ClearExportAfter ? QString() : v.Directory;
  TExportController controller(catalogue.Main());
  controller.SetWebExporter(web);
  controller.SetXmlWriter(xml);
  if (!iso.isEmpty()) controller.SetBurnTarget(QFileInfo(iso).absoluteFilePath());
  // The overwritten progress line goes only to a terminal and never in JSON mode. Piped or logged
  // stderr therefore gets no carriage returns.
  const bool counter = !json && isatty(fileno(stderr));
  QString album;
  // The flag is reset first, so a Ctrl+C from an earlier run in the same process does not cancel
  // this one. A lambda without captures converts to the plain function pointer that std::signal
  // needs.
  gInterrupted = false;
  std::signal(SIGINT, [](int) { gInterrupted = true; });
  QElapsedTimer clock;
  clock.start();
  // The callback returns true to ask the controller to stop. It does so once Ctrl+C has set the
  // flag.
  controller.Run(v, std::move(albums), caption, [&](const TExportController& c) {
    if (c.LastReport() == TExportController::TReportKind::Message) {
      // The progress line is wiped before a message so that the message is not printed on top of
      // it.
      if (counter) std::fprintf(stderr, "\r\033[K");
      if (!json) Out(c.Message());
    } else if (counter && c.LastReport() == TExportController::TReportKind::Item) {
      std::fprintf(stderr, "\r\033[K%d/%d %s %s", c.Position(), c.Total(), qPrintable(Printable(c.StatusText())),
                   qPrintable(Printable(c.ItemText())));
    }
    return gInterrupted.load();
  });
  // The default handler is restored, so a Ctrl+C after the run ends the process as usual.
  std::signal(SIGINT, SIG_DFL);
  if (counter) std::fprintf(stderr, "\r\033[K");
  const double seconds = clock.elapsed() / 1000.0;
  const TExportCounters& totals = controller.Totals();
  // A stop on request alone does not make the status nonzero. Only missing or invalid pictures or
  // a failed disc image do.
  const bool incomplete = totals.NotFound > 0 || totals.Invalid > 0 || controller.BurnFailed();
  if (json) {
    QJsonArray files;
    for (const QString& file : controller.WrittenFiles()) files.append(file);
    QJsonObject o{{QStringLiteral("directory"), to.isEmpty() ? QString() : controller.ExportDirectory()},
                  {QStringLiteral("iso"), iso.isEmpty() ? QString() : QFileInfo(iso).absoluteFilePath()},
                  {QStringLiteral("selected"), totals.Selected},
                  {QStringLiteral("notFound"), totals.NotFound},
                  {QStringLiteral("invalid"), totals.Invalid},
                  {QStringLiteral("copied"), totals.Copied},
                  {QStringLiteral("burnFailed"), controller.BurnFailed()},
                  {QStringLiteral("cancelled"), controller.Cancelled()},
                  {QStringLiteral("files"), files},
                  {QStringLiteral("log"), QJsonArray::fromStringList(controller.Log())},
                  {QStringLiteral("seconds"), seconds}};
    Out(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Indented)).trimmed());
  } else {
    // The exported count is the selected count minus those not found and those invalid, clamped at
    // zero. For example, 10 selected, 2 not found and 1 invalid print "Exported 7 of 10". Files
    // written are counted separately and can differ.
    Out(QStringLiteral("Exported %1 of %2 pictures (%3 not found, %4 with errors, %5 files written) in %6 s%7")
            .arg(std::max(0, totals.Selected - totals.NotFound - totals.Invalid))
            .arg(totals.Selected)
            .arg(totals.NotFound)
            .arg(totals.Invalid)
            .arg(controller.WrittenFiles().size())
            .arg(seconds, 0, 'f', 1)
            .arg(iso.isEmpty()             ? QString()
                 : controller.BurnFailed() ? QStringLiteral("; the disc image was not written")
                                           : QStringLiteral("; disc image ") + QFileInfo(iso).absoluteFilePath()));
    if (controller.Cancelled()) Out(QStringLiteral("Stopped on request: the remaining pictures were not exported."));
  }
  return incomplete ? kFinishedWithFailures : 0;
}

}  // namespace

int RunExport(TCatalogue& catalogue, const QStringList& arguments, bool json) {
  QStringList args = arguments;
  TExportValues v;
  // Quality 85 is set before --quality is read, so it becomes the fallback. Size and digits fall
  // back to the TExportValues defaults.
  v.Quality = 85;
  const std::vector<int> albumIds = Ids(TextOptions(args, QStringLiteral("--album")), QStringLiteral("--album"));
  // -1 means no category. The tests below check categoryId > 0.
  const int categoryId = NumberOption(args, QStringLiteral("--category"), 1, INT_MAX, -1);
  const std::vector<int> photoIds = Ids(TextOptions(args, QStringLiteral("--photos")), QStringLiteral("--photos"));
  const QString to = TextOption(args, QStringLiteral("--to"), {});
  const QString iso = TextOption(args, QStringLiteral("--iso"), {});
  v.Size = NumberOption(args, QStringLiteral("--size"), 1, 100000, v.Size);
  v.Quality = NumberOption(args, QStringLiteral("--quality"), 1, 100, v.Quality);
  v.FullSize = FlagOption(args, QStringLiteral("--full-size"));
  v.ImageText = TextOption(args, QStringLiteral("--text"), {});
  v.UseImageText = !v.ImageText.isEmpty();
  const QString watermarkText = TextOption(args, QStringLiteral("--watermark-text"), {});
  const QString watermarkImage = TextOption(args, QStringLiteral("--watermark-image"), {});
  v.ExportFilePrefix = TextOption(args, QStringLiteral("--rename"), {});
  v.RenameFile = args.contains(QStringLiteral("--rename")) || !v.ExportFilePrefix.isEmpty();
  v.ExportFileNrDigits = NumberOption(args, QStringLiteral("--digits"), 1, 9, v.ExportFileNrDigits);
  const QString letterCase = TextOption(args, QStringLiteral("--case"), {}).toLower();
  if (!letterCase.isEmpty() && letterCase != QLatin1String("upper") && letterCase != QLatin1String("lower"))
    throw TUsageError(QStringLiteral("--case takes upper or lower"));
  // ExportCase is 1 for upper, 2 for lower and 0 when --case is absent.
  v.ExportCase = letterCase == QLatin1String("upper") ? 1 : letterCase == QLatin1String("lower") ? 2 : 0;
  // Pictures go into folders per category unless --flat is given.
  v.UseCatDirectories = !FlagOption(args, QStringLiteral("--flat"));
  v.ForceImages = FlagOption(args, QStringLiteral("--force"));
  const bool presentation = FlagOption(args, QStringLiteral("--presentation"));
  // "--xml" alone: the album XML as "album.xml" in the export folder.
  const qsizetype xmlAt = args.indexOf(QStringLiteral("--xml"));
  const bool xml = xmlAt >= 0;
  if (xml) {
    // A following word is taken as the file name only if it does not start with "--". This way
    // "--xml --force" leaves --force to be read as an option.
    if (xmlAt + 1 < args.size() && !args[xmlAt + 1].startsWith(QLatin1String("--"))) {
      v.XmlFileName = args.takeAt(xmlAt + 1);
      // A name with any folder part, such as "sub/out.xml", differs from its own file name and is
      // refused.
      if (v.XmlFileName != QFileInfo(v.XmlFileName).fileName())
        throw TUsageError(QStringLiteral("--xml takes a file name, written into the export folder"));
    }
    // The flag is removed after its value. Taking the element at xmlAt + 1 first leaves xmlAt
    // still pointing at --xml.
    args.removeAt(xmlAt);
  }
  RefuseUnknownOptions(args);
  if (!args.isEmpty()) throw TUsageError(QStringLiteral("unexpected argument %1").arg(args.first()));
  // Exactly one of the three selections must be given. Two or none are usage errors.
  if (int(!albumIds.empty()) + int(categoryId > 0) + int(!photoIds.empty()) != 1)
    throw TUsageError(QStringLiteral("give one of --album, --category or --photos"));
  if (to.isEmpty() && iso.isEmpty()) throw TUsageError(QStringLiteral("give --to DIR or --iso FILE"));

  // A disc image alone is staged in a folder of its own that goes when the image is written.
  QTemporaryDir staging;
  // With --iso alone the pictures are written into the temporary folder. It is removed when
  // staging goes out of scope at the end of RunExport, after Execute has returned.
  v.Directory = to.isEmpty() ? staging.path() : QDir(to).absolutePath();
  // Local disk is always a destination, even for a disc image alone, because the image is built
  // from the staged folder.
  v.ExportDestinations.set(edLocalDisk);
  if (!iso.isEmpty()) v.ExportDestinations.set(edDisc);
  if (presentation) v.ExportDestinations.set(edPresentation);
  // With the album XML the pictures are the ones it names, copied by the run as always.
  if (xml) v.ExportDestinations.set(edXml);
  // Pictures are included in the XML only when --xml is given.
  v.IncludeImages = xml;
  v.ClearExportAfter = to.isEmpty();

  // The watermarks of this run; the settings file keeps its own.
  TWatermarkValues marks = AppSettings().WatermarkSettings().Values();
  if (!watermarkText.isEmpty()) {
    marks.TextWatermark = watermarkText;
    v.UseWatermarkText = true;
  }
  if (!watermarkImage.isEmpty()) {
    if (!QFileInfo(watermarkImage).isFile())
      throw std::runtime_error(QStringLiteral("%1 does not exist").arg(watermarkImage).toStdString());
    marks.ImageWatermark = QFileInfo(watermarkImage).absoluteFilePath();
    v.UseWatermarkImage = true;
  }
  // The values are set before Selection and Execute, so the run's watermark text and image are in
  // place when the export starts.
  AppSettings().WatermarkSettings().SetValues(marks);

  QString caption;
  std::vector<std::unique_ptr<TAlbumImages>> albums = Selection(catalogue, albumIds, categoryId, photoIds, v, caption);
  // The writer lives in this frame for the whole of Execute and is passed only when --xml is
  // given.
  TdmAlbumXml writer;
  return Execute(catalogue, v, std::move(albums), caption, json, iso, {}, xml ? &writer : nullptr);
}

// Unlike export, there is no --photos, no disc image and no quality or size option. The web
// album's layout and sizes come from --layout, --large and --thumbnail.
int RunWebAlbum(TCatalogue& catalogue, const QStringList& arguments, bool json) {
  QStringList args = arguments;
  TExportValues v;
  const std::vector<int> albumIds = Ids(TextOptions(args, QStringLiteral("--album")), QStringLiteral("--album"));
  const int categoryId = NumberOption(args, QStringLiteral("--category"), 1, INT_MAX, -1);
  const QString to = TextOption(args, QStringLiteral("--to"), {});
  // -1 for layout and 0 for the sizes mean the option was not given. These values go to the web
  // exporter unchanged.
  const int layout = NumberOption(args, QStringLiteral("--layout"), 0, 5, -1);
  const int large = NumberOption(args, QStringLiteral("--large"), 1, 10000, 0);
  const int thumbnail = NumberOption(args, QStringLiteral("--thumbnail"), 1, 10000, 0);
  const bool upload = FlagOption(args, QStringLiteral("--upload"));
  // A single --force forces both the pictures and the HTML pages to be written again.
  v.ForceImages = v.ForceHtml = FlagOption(args, QStringLiteral("--force"));
  RefuseUnknownOptions(args);
  if (!args.isEmpty()) throw TUsageError(QStringLiteral("unexpected argument %1").arg(args.first()));
  if (int(!albumIds.empty()) + int(categoryId > 0) != 1)
    throw TUsageError(QStringLiteral("give one of --album or --category"));
  if (to.isEmpty()) throw TUsageError(QStringLiteral("give --to DIR"));
  v.Directory = QDir(to).absolutePath();
  // HTML pages are always made. Uploading to the websites is added only with --upload.
  v.ExportDestinations.set(edLocalDisk).set(edHtml);
  if (upload) v.ExportDestinations.set(edWebSite);
  // The web pages need both the large pictures and the thumbnails, so both are always included.
  v.IncludeImages = v.IncludeThumbnails = true;
  QString caption;
  std::vector<std::unique_ptr<TAlbumImages>> albums = Selection(catalogue, albumIds, categoryId, {}, v, caption);
  TdmWebExport web;
  web.SetLayoutType(layout);
  web.SetSizes(large, thumbnail);
  return Execute(catalogue, v, std::move(albums), caption, json, {}, &web);
}

}  // namespace quill::cli
