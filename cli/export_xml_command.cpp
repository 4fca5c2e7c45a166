/*
 * Parses the export-xml arguments, resolves the albums through Selection, and runs TAlbumXmlExport
 * to write a single XML file. Missing and failed pictures are gathered into problem lines that are
 * printed, or returned in the JSON, alongside a summary. The target's folder is made before
 * Selection, so a path error shows before any picture work. The progress callback always returns
 * false: the run cannot be stopped from here. Only a failure of the whole run throws, and it
 * carries the export's own error text.
 */
#include "cli/export_xml_command.h"

#include "catalogue/catalogue.h"
#include "cli/export_command.h"
#include "cli/import_command.h"
#include "cli/model_commands.h"
#include "cli/options.h"
#include "cli/output.h"
#include "export/album_xml_export.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <climits>
#include <cstdio>
#include <stdexcept>

#include <unistd.h>

namespace quill::cli {

const char* const kExportXmlUsage = "export-xml (--album ID... | --category ID) --to FILE [--images] [--force]";

int RunExportXml(TCatalogue& catalogue, const QStringList& arguments, bool json) {
  QStringList args = arguments;
  const std::vector<int> albumIds = Ids(TextOptions(args, QStringLiteral("--album")), QStringLiteral("--album"));
  const int categoryId = NumberOption(args, QStringLiteral("--category"), 1, INT_MAX, -1);
  const QString to = TextOption(args, QStringLiteral("--to"), {});
  TExportValues v;
  // Pictures are written only with --images. Without it only the XML file is produced.
  v.IncludeImages = FlagOption(args, QStringLiteral("--images"));
  v.ForceImages = FlagOption(args, QStringLiteral("--force"));
  // The names of the web album's thumbnails, written with the large pictures when asked.
  v.IncludeThumbnails = true;
  RefuseUnknownOptions(args);
  if (!args.isEmpty()) throw TUsageError(QStringLiteral("unexpected argument %1").arg(args.first()));
  if (int(!albumIds.empty()) + int(categoryId > 0) != 1)
    throw TUsageError(QStringLiteral("give one of --album or --category"));
  if (to.isEmpty()) throw TUsageError(QStringLiteral("give --to FILE"));
  // A relative --to is resolved against the current folder.
  const QString file = QFileInfo(to).absoluteFilePath();
  // An existing folder at that path is refused rather than written into.
  if (QFileInfo(file).isDir()) throw std::runtime_error(QStringLiteral("%1 is a folder").arg(file).toStdString());
  // Before any picture is written: a file that cannot go anywhere is reported at once.
  if (!QDir().mkpath(QFileInfo(file).absolutePath()))
    throw std::runtime_error(QStringLiteral("the folder of %1 cannot be made").arg(file).toStdString());

  QString caption;
  std::vector<std::unique_ptr<TAlbumImages>> albums = Selection(catalogue, albumIds, categoryId, {}, v, caption);
  TAlbumXmlExport run(catalogue.Main());
  const bool counter = !json && isatty(fileno(stderr));
  // Nobody can answer here: an album without a folder for its pictures ends the run.
  const bool written = run.Run(v, albums, file,
                               [&](const TAlbumXmlExport& r) {
                                 if (r.LastWasMessage()) {
                                   if (counter) std::fprintf(stderr, "\r\033[K");
                                   if (!json) Out(r.Message());
                                 } else if (counter) {
                                   std::fprintf(stderr, "\r\033[K%d/%d %s", r.ItemPosition(), r.ItemTotal(),
                                                qPrintable(Printable(r.ItemText())));
                                 }
                                 return false;
                               },
                               {});
  // The last progress line is wiped so the summary starts on a clean line.
  if (counter) std::fprintf(stderr, "\r\033[K");
  QStringList problems;
  // The problem lines are built in both modes. The JSON "problems" array therefore holds the same
  // indented text that is printed otherwise.
  for (const QString& missing : run.NotFound())
    problems << QStringLiteral("  image [%1] is not found - skipped").arg(missing);
  for (const TWebImageError& failed : run.Failed())
    problems << QStringLiteral("  image [%1] is not written - %2").arg(failed.Source, failed.Reason);
  if (!json)
    for (const QString& line : problems) Out(line);
  // The throw comes after the problem lines are printed. In text mode the missing pictures are
  // therefore listed even when the file itself could not be written.
  if (!written) throw std::runtime_error(run.Error().toStdString());

  if (json) {
    const QJsonObject o{{QStringLiteral("file"), file},
                        {QStringLiteral("albums"), int(albums.size())},
                        {QStringLiteral("photos"), run.Photos()},
                        {QStringLiteral("notFound"), QJsonArray::fromStringList(run.NotFound())},
                        {QStringLiteral("problems"), QJsonArray::fromStringList(problems)},
                        {QStringLiteral("log"), QJsonArray::fromStringList(run.Log())}};
    Out(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Indented)).trimmed());
  } else {
    Out(QStringLiteral("Wrote %1: %2 album(s), %3 photo(s), %4 not found, %5 picture(s) not written")
            .arg(file)
            .arg(albums.size())
            .arg(run.Photos())
            .arg(run.NotFound().size())
            .arg(run.Failed().size()));
  }
  // Any picture not found or not written gives the failure status, even though the file was
  // written.
  return problems.isEmpty() ? 0 : kFinishedWithFailures;
}

}  // namespace quill::cli
