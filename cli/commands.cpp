/*
 * Dispatches the quillctl command line: Run matches the first argument against a table of
 * commands, calls its handler with the remaining arguments, and turns thrown errors into exit
 * statuses (2 for usage errors, 1 for the rest). Handlers that work on an archive resolve it with
 * ArchiveOf, open it through a TdmMain built with Credentials, and in most cases put a TCatalogue
 * on it before running and disconnecting. The table holds the built-in commands followed by the
 * model commands, and help reads the same table. info, create, demo, new-archive and add-archive
 * end by printing the archive summary of PrintInfo, as text or as one JSON object.
 */
#include "cli/commands.h"
#include "cli/output.h"

#include "catalogue/catalogue.h"
#include "catalogue/categorie.h"
#include "catalogue/dm_film.h"
#include "catalogue/dm_foto.h"
#include "catalogue/film.h"
#include "catalogue/foto.h"
#include "catalogue/reportage.h"
#include "cli/backup_command.h"
#include "cli/export_command.h"
#include "cli/export_xml_command.h"
#include "cli/import_command.h"
#include "cli/model_commands.h"

#include "common/log.h"
#include "common/program_folder.h"
#include "store/application_settings.h"
#include "store/archive_factory.h"
#include "store/archive_list.h"
#include "store/archive_registration.h"
#include "store/dm_main.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLinearGradient>
#include <QPainter>
#include <QTextStream>

#include <cstdio>
#include <functional>
#include <stdexcept>

namespace quill::cli {
namespace {

// A usage error: exit status 2.
struct EUsage : TUsageError {
  // Converts the message to a QString, from a UTF-8 C string here or from a std::string below, so
  // that usage errors can be thrown straight from literals or composed strings.
  explicit EUsage(const char* message) : TUsageError(QString::fromUtf8(message)) {}
  explicit EUsage(const std::string& message) : TUsageError(QString::fromStdString(message)) {}
};

// One entry of the command table: Name must equal the first command-line argument exactly, Usage
// and Summary are only shown by help, and Handler receives the global options plus the arguments
// after the name and returns the exit status.
struct TCommand {
  const char* Name;
  const char* Usage;
  const char* Summary;
  std::function<int(const TGlobalOptions&, const QStringList&)> Handler;
};

// QJsonDocument::toJson ends its indented text with a newline; trimming drops it, so Out prints no
// empty line after the object.
void PrintJson(const QJsonObject& object) {
  Out(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented)).trimmed());
}

// Prefers new.adb in the program folder over the copy beside the executable. The second path is
// returned even when no file is there, and what happens then is left to the caller's copy step.
QString TemplatePath() {
  const QString inHome = ProgramFile(QLatin1String(quill::store::TemplateFileName));
  if (QFileInfo::exists(inHome)) return inHome;
  return QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(quill::store::TemplateFileName));
}

// The database login of the settings; QUILLORA_DB_USER / QUILLORA_DB_PASSWORD
// override it for scripts.
TDbCredentials Credentials() {
  // Each variable overrides only its own field. The test is whether the variable is set, not
  // whether it is empty, so a set but empty QUILLORA_DB_PASSWORD replaces the stored password with
  // an empty one.
  TDbCredentials c = AppSettings().DbCredentials();
  const TDbCredentials env = TDbCredentials::FromEnvironment();
  if (qEnvironmentVariableIsSet("QUILLORA_DB_USER")) c.User = env.User;
  if (qEnvironmentVariableIsSet("QUILLORA_DB_PASSWORD")) c.Password = env.Password;
  return c;
}

// --archive, else the registry's current archive.
TArchiveLocation ArchiveOf(const TGlobalOptions& options) {
  // An explicit --archive is parsed as PATH or SERVER:PATH and is never checked against the
  // registry.
  if (!options.Archive.isEmpty()) return TArchiveLocation::Parse(options.Archive);
  const TArchiveObj* current = AppSettings().ArchiveList().Current();
  // Thrown as a std::runtime_error, which Run reports with exit status 1 rather than as a usage
  // error.
  if (!current)
    throw std::runtime_error(
        "no current archive: give --archive PATH, or register one with new-archive or add-archive");
  return TArchiveLocation{current->Path, current->Server};
}

// Opens the archive as the main program does (upgrade, GUID on first open).
bool OpenArchive(TdmMain& dm, const TArchiveLocation& location) {
  // The hooks must be set before OpenCurrentArchive is called. The location is captured by value,
  // so the hook still answers after this function returns.
  dm.Callbacks().CurrentArchive = [location] { return std::optional<TArchiveLocation>(location); };
  dm.Callbacks().ShowMessage = [](const QString& text) {
    // Newlines are flattened so that each message from the open stays on a single error line.
    Err(QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')));
  };
  return dm.OpenCurrentArchive();
}

// The order here is the order of the text listing. The JSON output follows QJsonObject, which
// keeps its keys sorted.
const char* const kMainTables[] = {"FOTO",   "FILM",     "REPORTAGE", "CATEGORIE", "FAVORIETEN",
                                   "FAVCAT", "KEYWORDS", "DOCUMENT",  "WEBSITE",   "REPRODUCTIES",
                                   "KLANT",  "BACKUP",   "LOCATION"};

// Opens its own TdmMain, so it can run after a command has already closed its connection. Each
// table is counted with a separate select count(*), and a failed open gives exit status 1 with no
// output.
int PrintInfo(const TGlobalOptions& options, const TArchiveLocation& location) {
  TdmMain dm(Credentials());
  if (!OpenArchive(dm, location)) return 1;
  QJsonObject rows;
  for (const char* table : kMainTables)
    rows.insert(
        QLatin1String(table),
        TFbQuery::SingleValue(dm.Database(), QStringLiteral("select count(*) from %1").arg(QLatin1String(table)))
            .toInt());
  const QString version = dm.DbVersion();
  const QString guid = dm.GetDbGuid();
  if (options.Json) {
    QJsonObject o{{QStringLiteral("archive"), location.Path},
                  {QStringLiteral("server"), location.Server},
                  {QStringLiteral("version"), version},
                  {QStringLiteral("guid"), guid},
                  {QStringLiteral("rows"), rows}};
    PrintJson(o);
  } else {
    Out(QStringLiteral("Archive:  %1").arg(location.Path));
    Out(QStringLiteral("Server:   %1")
            .arg(location.IsLocal() ? QStringLiteral("local (embedded engine)") : location.Server));
    Out(QStringLiteral("Version:  %1").arg(version));
    Out(QStringLiteral("GUID:     %1").arg(guid));
    Out(QStringLiteral("Rows:"));
    for (const char* table : kMainTables)
      Out(QStringLiteral("  %1 %2").arg(QLatin1String(table), -14).arg(rows.value(QLatin1String(table)).toInt(), 8));
  }
  return 0;
}

int CmdInfo(const TGlobalOptions& options, const QStringList& args) {
  if (!args.isEmpty()) throw EUsage("info takes no arguments");
  return PrintInfo(options, ArchiveOf(options));
}

int CmdCreate(const TGlobalOptions& options, const QStringList& args) {
  if (args.size() != 1) throw EUsage("usage: quillctl create PATH");
  // A relative PATH is resolved against the current working directory before the template is
  // copied there.
  const QString path = QFileInfo(args[0]).absoluteFilePath();
  quill::store::CopyTemplate(TemplatePath(), path);
  TdmMain dm(Credentials());
  // Opening the copy right away performs the first-open work, so the GUID printed below is the new
  // archive's own.
  if (!OpenArchive(dm, TArchiveLocation{path})) return 1;
  if (options.Json)
    PrintJson({{QStringLiteral("archive"), path}, {QStringLiteral("guid"), dm.GetDbGuid()}});
  else
    Out(QStringLiteral("Created %1 (version %2, GUID %3)").arg(path, dm.DbVersion(), dm.GetDbGuid()));
  return 0;
}

// Builds the archive from code instead of copying a template, and never opens it afterwards; the
// --json option is ignored.
int CmdMakeTemplate(const TGlobalOptions&, const QStringList& args) {
  if (args.size() != 1) throw EUsage("usage: quillctl make-template PATH");
  const QString path = QFileInfo(args[0]).absoluteFilePath();
  quill::store::BuildArchive(path, Credentials());
  Out(QStringLiteral("Template %1 written").arg(path));
  return 0;
}

// Pictures with some structure (gradients, shapes) so that later thumbnails
// and imports have something real to chew on.
int WriteDemoPictures(const QString& folder, int count) {
  QDir().mkpath(folder);
  int written = 0;
  for (int i = 1; i <= count; ++i) {
    const QString file = QDir(folder).filePath(QStringLiteral("demo_%1.jpg").arg(i, 3, 10, QLatin1Char('0')));
    // An existing file counts as written and is not redrawn, so a repeated run keeps the earlier
    // pictures and reaches count without failing.
    if (QFileInfo::exists(file)) {
      ++written;
      continue;
    }
    QImage image(1200, 800, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 0, 800);
    // The hues spread the pictures apart: for i = 1 the sky runs from hue 37 at the top to hue 217
    // at the bottom, and the % 360 wraps large values.
    sky.setColorAt(0, QColor::fromHsv((i * 37) % 360, 120, 230));
    sky.setColorAt(1, QColor::fromHsv((i * 37 + 180) % 360, 160, 90));
    p.fillRect(image.rect(), sky);
    p.setPen(Qt::NoPen);
    for (int k = 0; k < 6; ++k) {
      p.setBrush(QColor::fromHsv((i * 53 + k * 41) % 360, 200, 220, 180));
      // For k = 0..5 the centres lie at x = 150..1050 and y = 250..520, and both radii stay
      // between 60 and 120, so every ellipse remains inside the 1200 x 800 image.
      p.drawEllipse(QPoint(150 + k * 180, 250 + ((i + k) % 4) * 90), 60 + k * 12, 60 + (i % 5) * 15);
    }
    p.end();
    // Only a successful JPEG save at quality 90 counts, so the caller can compare the result with
    // the number requested.
    if (image.save(file, "JPG", 90)) ++written;
  }
  return written;
}

// A first run files the pictures under a demo category, series and batch, each
// photo with its thumbnail; later runs find them catalogued and leave them.
int CatalogueDemoPictures(const QString& archive, const QString& pictures) {
  TdmMain dm(Credentials());
  TCatalogue catalogue(dm);
  // The results mean: -1 when the archive could not be opened, 0 when it already held photos,
  // otherwise the number of photos filed.
  if (!OpenArchive(dm, TArchiveLocation{archive})) return -1;
  // The check counts every photo in the archive, not just demo photos, so any catalogued photo
  // stops a new demo batch.
  if (catalogue.Foto().PhotoCount() > 0) return 0;
  auto category = TPersObj::CreateNew<TCategorie>();
  category->SetName(QStringLiteral("Demo"));
  auto series = TPersObj::CreateNew<TReportage>();
  series->SetName(QStringLiteral("Generated pictures"));
  series->SetCategory(category->Id());
  const QString year = QString::number(QDate::currentDate().year());
  auto batch = TPersObj::CreateNew<TFilm>();
  batch->SetReportageId(series->Id());
  batch->SetYear(year);
  batch->SetNumber(catalogue.Film().NextBatchNumber(year));
  batch->SetMonth(QString::number(QDate::currentDate().month()));
  batch->SetDate(QDateTime::currentDateTime());
  batch->SetFileDirectory(pictures);
  catalogue.Film().SetDefaultLookups(*batch);
  // The saves short-circuit in order: the category, then the series, then the batch. If one fails,
  // the later ones are not attempted and the command ends with exit status 1.
  if (!category->Save() || !series->Save() || !batch->Save())
    throw std::runtime_error("the demo batch could not be saved");
  int count = 0;
  // Every .jpg in the folder is filed, sorted by name, including files not written by this run.
  for (const QFileInfo& file : QDir(pictures).entryInfoList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name)) {
    auto photo = TPersObj::CreateNew<TFoto>();
    photo->SetFilmId(batch->Id());
    photo->SetReportageId(series->Id());
    // The next number is asked for before each save, so successive photos in the batch get
    // successive numbers.
    photo->SetFotoNr(catalogue.Foto().NextPhotoNumber(batch->Id()));
    photo->SetQuality(4);  // "Good", as imports give; the viewer lists photos by their quality
    photo->SetFileName(file.absoluteFilePath());
    photo->AddKeyword(QStringLiteral("demo"));
    if (!photo->Save()) throw std::runtime_error("a demo photo could not be saved");
    ++count;
  }
  dm.Disconnect();
  return count;
}

int CmdDemo(const TGlobalOptions& options, const QStringList& args) {
  int count = 12;
  // With no arguments the count stays 12. Any argument other than --pictures N, including a
  // trailing --pictures, leaves ok false and raises the usage error. A repeated --pictures keeps
  // the last value.
  for (int k = 0; k < args.size(); ++k) {
    bool ok = false;
    if (args[k] == QLatin1String("--pictures") && k + 1 < args.size()) count = args[++k].toInt(&ok);
    if (!ok || count < 1 || count > 1000) throw EUsage("usage: quillctl demo [--pictures N] (N from 1 to 1000)");
  }
  const QString folder = WritableProgramFolder();
  const QString archive = QDir(folder).filePath(QStringLiteral("demo.adb"));
  const QString pictures = QDir(folder).filePath(QStringLiteral("demo-pictures"));
  // The template is copied only when demo.adb is absent, so a later run reuses the existing demo
  // archive and its entries.
  if (!QFileInfo::exists(archive)) quill::store::CopyTemplate(TemplatePath(), archive);
  TArchiveList& archives = AppSettings().ArchiveList();
  // The demo archive is registered only once; FindByPath keeps repeated runs from adding it again.
  if (!archives.FindByPath(archive)) archives.Add(QStringLiteral("localhost"), TArchiveList::kDemoName, archive);
  const int written = WriteDemoPictures(pictures, count);
  // Any shortfall stops the run before the archive is touched, with exit status 1.
  if (written != count) {
    Err(QStringLiteral("only %1 of %2 demo pictures could be written to %3").arg(written).arg(count).arg(pictures));
    return 1;
  }
  if (!options.Json) Out(QStringLiteral("Demo pictures: %1 in %2").arg(written).arg(pictures));
  const int catalogued = CatalogueDemoPictures(archive, pictures);
  if (catalogued < 0) return 1;
  // A run that found photos already catalogued (result 0) prints nothing here, only the summary.
  if (!options.Json && catalogued > 0) Out(QStringLiteral("Catalogued: %1 photos with thumbnails").arg(catalogued));
  return PrintInfo(options, TArchiveLocation{archive});
}

int CmdNewArchive(const TGlobalOptions& options, const QStringList& args) {
  if (args.size() != 2) throw EUsage("usage: quillctl new-archive NAME DIR");
  TApplicationSettings& settings = AppSettings();
  const TArchiveObj* entry = quill::store::CreateEmptyArchive(settings.ArchiveList(), args[0],
                                                              QFileInfo(args[1]).absoluteFilePath(), TemplatePath());
  // The settings are saved before the summary is printed, so the registration is kept even if
  // PrintInfo cannot open the archive afterwards.
  settings.Save();
  if (!options.Json) Out(QStringLiteral("New archive created: %1 (%2)").arg(entry->Name, entry->Path));
  return PrintInfo(options, TArchiveLocation{entry->Path, entry->Server});
}

int CmdAddArchive(const TGlobalOptions& options, const QStringList& args) {
  if (args.size() != 1) throw EUsage("usage: quillctl add-archive [SERVER:]PATH");
  const TArchiveLocation location = TArchiveLocation::Parse(args[0]);
  TApplicationSettings& settings = AppSettings();
  TdmMain dm(Credentials());
  const TArchiveObj* entry =
      quill::store::AddExistingArchive(settings.ArchiveList(), dm, location.Server, location.Path);
  // This connection is closed before PrintInfo opens a connection of its own to the same archive.
  dm.Disconnect();
  settings.Save();
  if (!options.Json) Out(QStringLiteral("Archive added: %1 (%2)").arg(entry->Name, entry->Path));
  return PrintInfo(options, TArchiveLocation{entry->Path, entry->Server});
}

int CmdArchives(const TGlobalOptions& options, const QStringList& args) {
  if (!args.isEmpty()) throw EUsage("archives takes no arguments");
  const TArchiveList& archives = AppSettings().ArchiveList();
  QJsonArray list;
  for (int i = 0; i < archives.Count(); ++i) {
    const TArchiveObj* a = archives.Item(i);
    // Entries are compared by pointer against the registry's current entry.
    const bool current = a == archives.Current();
    if (options.Json) {
      list.append(QJsonObject{{QStringLiteral("name"), a->Name},
                              {QStringLiteral("server"), a->Server},
                              {QStringLiteral("path"), a->Path},
                              {QStringLiteral("current"), current}});
    } else {
      // Only local entries are checked against the file system; server entries are never marked as
      // missing.
      const bool missing = a->IsLocal() && !QFileInfo::exists(a->Path);
      // The line consists of "*" or a space, the name padded to 24 characters, a "SERVER:" prefix
      // for server archives only, the path, and the missing marker.
      Out(QStringLiteral("%1 %2  %3%4%5")
              .arg(current ? QLatin1Char('*') : QLatin1Char(' '))
              .arg(a->Name, -24)
              .arg(a->IsLocal() ? QString() : a->Server + QLatin1Char(':'), a->Path,
                   missing ? QStringLiteral("  (file missing)") : QString()));
    }
  }
  // The JSON output is an array, so PrintJson, which takes an object, is not used here.
  if (options.Json)
    Out(QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Indented)).trimmed());
  else if (archives.Count() == 0)
    Out(QStringLiteral("No archives registered."));
  return 0;
}

// Opens the archive with the catalogue on it, runs one model command and
// closes the archive again (which saves the archive-wide collections).
int RunModelCommand(const TModelCommand& command, const TGlobalOptions& options, const QStringList& args) {
  // A model command needs at least one argument. The usage error is raised before any archive is
  // opened.
  if (args.isEmpty()) throw EUsage(std::string("usage: quillctl ") + command.Usage);
  TdmMain dm(Credentials());
  TCatalogue catalogue(dm);
  if (!OpenArchive(dm, ArchiveOf(options))) return 1;
  TModelContext context{catalogue, options.Json};
  // The first argument goes to the handler on its own and the rest follow as a list.
  const int status = command.Handler(context, args[0], args.mid(1));
  dm.Disconnect();
  return status;
}

int CmdImport(const TGlobalOptions& options, const QStringList& args) {
  TdmMain dm(Credentials());
  // dm is declared before catalogue because the catalogue is built on it. Objects are destroyed in
  // reverse order, so the catalogue goes first.
  TCatalogue catalogue(dm);
  const TArchiveLocation location = ArchiveOf(options);
  if (!OpenArchive(dm, location)) return 1;
  const int status = RunImport(catalogue, args, options.Json);
  dm.Disconnect();
  return status;
}

// Opens the archive with the catalogue on it, runs the command and closes the archive again.
int OnCatalogue(const TGlobalOptions& options, const QStringList& args,
                int (*run)(TCatalogue&, const QStringList&, bool)) {
  TdmMain dm(Credentials());
  TCatalogue catalogue(dm);
  if (!OpenArchive(dm, ArchiveOf(options))) return 1;
  const int status = run(catalogue, args, options.Json);
  dm.Disconnect();
  return status;
}

int CmdExport(const TGlobalOptions& options, const QStringList& args) {
  return OnCatalogue(options, args, RunExport);
}

int CmdWebAlbum(const TGlobalOptions& options, const QStringList& args) {
  return OnCatalogue(options, args, RunWebAlbum);
}

int CmdExportXml(const TGlobalOptions& options, const QStringList& args) {
  return OnCatalogue(options, args, RunExportXml);
}

// Declared ahead because the command table names CmdHelp, while CmdHelp itself reads that table.
int CmdHelp(const TGlobalOptions&, const QStringList& args);

const std::vector<TCommand>& Commands() {
  // A function-local static is built once, on the first call.
  static const std::vector<TCommand> commands = {
      {"help", "help [COMMAND]", "list the commands, or describe one", CmdHelp},
      {"create", "create PATH", "create a new archive at PATH from the template \"new.adb\"", CmdCreate},
      {"info", "info", "schema version, GUID and row counts of the archive (--archive, else the current one)", CmdInfo},
      {"new-archive", "new-archive NAME DIR", "create an empty archive DIR/NAME.adb and make it the current one",
       CmdNewArchive},
      {"add-archive", "add-archive [SERVER:]PATH", "register an existing archive (upgrading it) as the current one",
       CmdAddArchive},
      {"archives", "archives", "list the registered archives; * marks the current one", CmdArchives},
      {"demo", "demo [--pictures N]", "make the demo archive \"demo.adb\" with N generated pictures catalogued in it",
       CmdDemo},
      {"import", kImportUsage,
       "copy pictures, RAW files and movies into the archive's image folder and catalogue them in new batches; "
       "exit status 3 when the run finished but some files were not imported (each is listed)",
       CmdImport},
      {"export", kExportUsage,
       "write albums, an album category (with the categories below it) or chosen photos as pictures into a "
       "folder, scaled, captioned and watermarked, with their EXIF, description and keywords; --iso writes a disc "
       "image, --xml the album XML of the copies; exit status 3 when pictures were missing or could not be written",
       CmdExport},
      {"webalbum", kWebAlbumUsage,
       "write albums as web pages (thumbnail page, a page per photo, frame set for the banner layouts) with "
       "their pictures; --upload sends them to the website of the album's category by FTP",
       CmdWebAlbum},
      {"export-xml", kExportXmlUsage,
       "describe albums, or the albums of an album category, in one album XML file (checked by \"album.xsd\"), "
       "their pictures named as the web album names them; --images writes the missing large pictures and "
       "thumbnails into each album's folder",
       CmdExportXml},
      {"backup", kBackupUsage,
       "copy the photos' files (and with --database a Firebird backup of the archive) into numbered folders or a "
       "disc image and record them as a backup set; list, reset the marks of, or delete sets; exit status 3 when "
       "some files could not be written",
       [](const TGlobalOptions& o, const QStringList& a) { return OnCatalogue(o, a, RunBackup); }},
      {"restore", kRestoreUsage,
       "copy the files of a backup set back, and its database (to its original place only with "
       "--database-only); files that are there are left unless --overwrite; exit status 3 when some files were "
       "not restored",
       [](const TGlobalOptions& o, const QStringList& a) { return OnCatalogue(o, a, RunRestore); }},
      {"repair", kRepairUsage,
       "make missing thumbnails and photo information again from the files (at most N photos); --system mends "
       "id counters and link generators; exit status 3 when files were not found",
       [](const TGlobalOptions& o, const QStringList& a) { return OnCatalogue(o, a, RunRepair); }},
      {"make-template", "make-template PATH", "build a new, empty archive from code (how \"new.adb\" is made)",
       CmdMakeTemplate},
  };
  // Model commands are appended after the built-in ones. Run and CmdHelp stop at the first
  // matching name, so a built-in command hides a model command with the same name.
  static const std::vector<TCommand> all = [] {
    std::vector<TCommand> list = commands;
    for (const TModelCommand& m : ModelCommands())
      list.push_back({m.Name, m.Usage, m.Summary, [&m](const TGlobalOptions& options, const QStringList& args) {
                        return RunModelCommand(m, options, args);
                      }});
    return list;
  }();
  return all;
}

int CmdHelp(const TGlobalOptions&, const QStringList& args) {
  if (!args.isEmpty()) {
    for (const TCommand& c : Commands())
      if (args[0] == QLatin1String(c.Name)) {
        Out(QStringLiteral("quillctl [--archive DB] [--home DIR] [--json] %1\n  %2")
                .arg(QLatin1String(c.Usage), QLatin1String(c.Summary)));
        return 0;
      }
    // An unknown name raises a usage error, which gives exit status 2.
    throw EUsage(("unknown command " + args[0]).toStdString());
  }
  Out(
      QStringLiteral("usage: quillctl [--archive DB] [--home DIR] [--json] COMMAND [ARGS...]\n"
                     "  DB is a path (local archive) or SERVER:PATH (a Firebird server)\n\ncommands:"));
  for (const TCommand& c : Commands()) {
    const QString usage = QLatin1String(c.Usage);
    // In both layouts the summary starts at column 31 (2 + 28 + 1): a short usage is padded to 28
    // characters, while a longer one gets its own line and the summary follows under 28 spaces.
    if (usage.size() <= 28)
      Out(QStringLiteral("  %1 %2").arg(usage, -28).arg(QLatin1String(c.Summary)));
    else
      Out(QStringLiteral("  %1\n  %2 %3").arg(usage, QString(28, QLatin1Char(' ')), QLatin1String(c.Summary)));
  }
  return 0;
}

}  // namespace

int Run(const TGlobalOptions& options, const QStringList& args) {
  // With no arguments the name is empty, which matches no command and so gives the unknown-command
  // usage error with exit status 2.
  const QString name = args.value(0);
  // Every command's errors end up here: archive errors and other exceptions are logged under
  // "quillctl." plus the command name and give exit status 1, while usage errors are only printed
  // and give exit status 2.
  try {
    for (const TCommand& c : Commands())
      if (name == QLatin1String(c.Name)) return c.Handler(options, args.mid(1));
    throw EUsage(("unknown command " + name + " (see: quillctl help)").toStdString());
  } catch (const quill::store::EArchiveError& e) {
    Log(QStringLiteral("quillctl.") + name, QStringLiteral("Error: ") + e.Message());
    Err(e.Message().replace(QLatin1Char('\n'), QLatin1Char(' ')));
    return 1;
  } catch (const TUsageError& e) {
    Err(QString::fromUtf8(e.what()));
    return 2;
  } catch (const std::exception& e) {
    Log(QStringLiteral("quillctl.") + name, QStringLiteral("Error: ") + QString::fromUtf8(e.what()));
    Err(QString::fromUtf8(e.what()).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    return 1;
  }
}

}  // namespace quill::cli
